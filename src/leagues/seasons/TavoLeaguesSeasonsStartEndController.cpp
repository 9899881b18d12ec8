/*
 * Fills and runs the popup that names the month that ended, the tier reached in it and the tier
 * played now. The archive and the callback go to each layout up front, so a layout that becomes
 * the displayed one later already has its text. The badge and the presentation settings are looked
 * up on the displayed layout at the moment of asking, and are null when there is none. Dismissal
 * happens in two stages: the toolbar button is given back as it begins, and the node is destroyed
 * once it is over.
 */
#include "leagues/seasons/TavoLeaguesSeasonsStartEndController.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

// The quoted names are separate from the member names, as _layoutType, exposed as layoutType,
// shows. When a member is renamed its string should stay, or whatever refers to the old name no
// longer matches.
REFLECT(TavoLeaguesSeasonsStartEndElement) {
    using E = TavoLeaguesSeasonsStartEndElement;
    r.OwnNode(false);
    r.Field("layoutType", &E::_layoutType);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("headerLabel", &E::headerLabel);
    r.Field("titleText", &E::titleText);
    r.Field("bodyText", &E::bodyText);
    r.Field("badge", &E::badge);
    r.Field("closeButton", &E::closeButton);
    r.Field("playButton", &E::playButton);
    r.Op("HandlePlayButtonClicked", &E::HandlePlayButtonClicked);
}

REFLECT(TavoLeaguesSeasonsStartEndController) {
    using C = TavoLeaguesSeasonsStartEndController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

namespace {
// Takes a pointer to a member, so one helper serves both the appear and the done sound. Without a
// manager or its hooks it stays silent.
void PlaySeasonsHook(KivoAudioHook TavoLeaguesAudioHooks::*hook) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr) (hooks->*hook).Play();
}

// Gives an empty string for a missing manager or an unknown tier, so the body text still forms,
// with a gap where the title would be.
std::string TierTitle(const TavoLeaguesManager* leagues, int tier) {
    Shared<TavoLeaguesTierDefinition> definition = leagues ? leagues->GetLeagueTier(tier) : nullptr;
    return definition ? definition->tierTitle.Get() : std::string();
}
}  // namespace

// ---------------------------------------------------------------- layout

void TavoLeaguesSeasonsStartEndElement::Init(const TavoLeaguesSeasonsMonthArchive& badgeMonth, Action onCompletion) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    const std::string reached = TierTitle(leagues, badgeMonth.tierReached);
    // The present tier comes from the live ladder, not from the archive, so it can differ from the
    // tier reached. Without a manager the 0 is never looked up, because TierTitle returns its
    // empty string first.
    const std::string current = TierTitle(leagues, leagues ? leagues->GetHumanPlayerCurrentLeagueTier() : 0);
    const std::string month = KivoLocalization::GetMonthName(static_cast<int>(badgeMonth.month), true);
    if (headerLabel)
        headerLabel->setText(KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_START_END_HEADER"), month));
    if (titleText) titleText->setText(KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_START_END_TITLE"), month));
    if (bodyText)
        bodyText->setText(KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_START_END_BODY_1"), reached) + "\n" +
                          KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_START_END_BODY_2"), current));
    // The pointer is to the caller's archive object and stays valid only as long as that object
    // does.
    if (badge) badge->SetUpLeagueBadgeIconForMonth(&badgeMonth);
    if (playButton && playButton->label) playButton->label->setText(KivoLocalization::Get(LocKey::KivoKey("LETS_GO")));
    // Hidden in each layout, which leaves the play button as the one that carries the callback.
    if (closeButton) closeButton->node().SetActive(false);
    onPlay_ = std::move(onCompletion);
}

// Does not dismiss the popup itself; closing it is up to the callback given to Init.
void TavoLeaguesSeasonsStartEndElement::HandlePlayButtonClicked() {
    PlaySeasonsHook(&TavoLeaguesAudioHooks::seasonsEndPopupDone);
    DelegateExtensions::InvokeNullCheck(onPlay_);
}

// ---------------------------------------------------------------- controller

void TavoLeaguesSeasonsStartEndController::InitSeasonsStartEndInfo(const TavoLeaguesSeasonsMonthArchive& badgeMonth,
                                                                   Action onCompletion) {
    // Each layout needs its own copy of the callback. Moving it into Init here would leave the
    // second layout with an empty one.
    ForEachLayout([&](TavoLeaguesSeasonsStartEndElement& element) { element.Init(badgeMonth, onCompletion); });
}

TavoLeaguesBadge* TavoLeaguesSeasonsStartEndController::GetCurrentBadgeObject() {
    TavoLeaguesSeasonsStartEndElement* e = currentlyDisplayedElement();
    return e ? e->badge.get() : nullptr;
}

void TavoLeaguesSeasonsStartEndController::ViewWillBeShown() {
    PlaySeasonsHook(&TavoLeaguesAudioHooks::seasonsEndPopupAppear);
}

void TavoLeaguesSeasonsStartEndController::ViewWillBeDismissed() {
    ForEachLayout([](TavoLeaguesSeasonsStartEndElement& element) { element.OnViewWillBeDismissed(); });
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Done at dismissal rather than in the play button's handler, so the toolbar button comes back
    // however the popup was closed.
    if (ui && ui->toolBar) ui->toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::MoreGames, true);
}

void TavoLeaguesSeasonsStartEndController::ViewWasDismissed() {
    // The dimmer is cleared first, because after Destroy this object's members should no longer be
    // used.
    if (bgDim) bgDim->Clear(false);
    Destroy(&node());
}

KivoPresentationParams* TavoLeaguesSeasonsStartEndController::GetPresentationParams() {
    TavoLeaguesSeasonsStartEndElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesSeasonsStartEndController::GetPresentationTarget() {
    TavoLeaguesSeasonsStartEndElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
