/*
 * Shows the season badge just earned with the title of the tier reached, and goes on when the
 * player presses next or taps the dimmer. The controller hands the month's archive and the
 * completion to every layout; each layout sets its own badge, button text and tier title. Both
 * ways on end in the element's HandleNextButtonClicked, which plays the closing sound and then
 * runs the completion. On dismissal the toolbar's More Games button is enabled, after which the
 * dimmer is cleared and the node destroyed.
 */
#include "leagues/seasons/TavoLeaguesSummaryBadgeController.h"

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

REFLECT(TavoLeaguesSeasonsSummaryBadgeElement) {
    using E = TavoLeaguesSeasonsSummaryBadgeElement;
    r.OwnNode(false);
    r.Field("layoutType", &E::_layoutType);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("badge", &E::badge);
    r.Field("leaguesTierText", &E::leaguesTierText);
    r.Field("nextButton", &E::nextButton);
    // The handler is registered by name as an operation, apart from the data fields, in addition
    // to being called directly for dimmer taps.
    r.Op("HandleNextButtonClicked", &E::HandleNextButtonClicked);
}

REFLECT(TavoLeaguesSummaryBadgeController) {
    using C = TavoLeaguesSummaryBadgeController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    // The single dimmer reference of this view: it is reported through dimmer() and cleared on
    // dismissal.
    r.Field("bgDim", &C::bgDim);
}

// ---------------------------------------------------------------- layout

void TavoLeaguesSeasonsSummaryBadgeElement::Init(const TavoLeaguesSeasonsMonthArchive& archive, Action onCompletion) {
    onNext_ = std::move(onCompletion);
    if (badge) badge->SetUpLeagueBadgeIconForMonth(&archive);
    // The button and its label are tested separately, since a layout may have a button without a
    // label.
    if (nextButton && nextButton->label)
        nextButton->label->setText(KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_BADGE_POPUP_BUTTON")));
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The archive holds an identifier for the tier, so its title must be looked up in the manager.
    // The result is null when there is no manager or no such tier.
    Shared<TavoLeaguesTierDefinition> tier = leagues ? leagues->GetLeagueTier(archive.tierReached) : nullptr;
    // An unknown tier sets an empty text rather than returning early, so the label does not keep
    // what it showed before.
    if (leaguesTierText) leaguesTierText->setText(tier ? tier->tierTitle.Get() : std::string());
}

void TavoLeaguesSeasonsSummaryBadgeElement::HandleNextButtonClicked() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The sound is started before the completion because the completion may dismiss this view. A
    // missing manager or missing hooks costs the sound but not the completion.
    if (TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr) hooks->seasonsEndPopupDone.Play();
    DelegateExtensions::InvokeNullCheck(onNext_);
}

// ---------------------------------------------------------------- controller

void TavoLeaguesSummaryBadgeController::InitSeasonsBadgeEarnedInfo(const TavoLeaguesSeasonsMonthArchive& archive,
                                                                   Action onCompletion) {
    // Every layout gets its own copy of the completion, so the next button still works after a
    // change of layout. Moving it instead would leave it empty for the layouts after the first.
    ForEachLayout([&](TavoLeaguesSeasonsSummaryBadgeElement& element) { element.Init(archive, onCompletion); });
}

TavoLeaguesBadge* TavoLeaguesSummaryBadgeController::GetCurrentBadgeObject() {
    TavoLeaguesSeasonsSummaryBadgeElement* e = currentlyDisplayedElement();
    // Lends the displayed layout's badge without giving up ownership. It is null when no layout is
    // displayed or the layout has no badge, and it goes with the node once the view is dismissed.
    return e ? e->badge.get() : nullptr;
}

void TavoLeaguesSummaryBadgeController::ViewWillBeDismissed() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Enables the button whatever its state was before; a missing UI manager or toolbar is
    // skipped.
    if (ui && ui->toolBar) ui->toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::MoreGames, true);
}

// The seasons chain waits on the popup's completion (the badge's flight, then the hub's next game), so
// a tap on the dimmer goes on as the next button does rather than leaving the chain stalled.
void TavoLeaguesSummaryBadgeController::ViewDismissedByClickingDimmer() {
    // Sound and completion both come from the displayed layout, so with none displayed neither
    // happens.
    if (TavoLeaguesSeasonsSummaryBadgeElement* e = currentlyDisplayedElement()) e->HandleNextButtonClicked();
}

void TavoLeaguesSummaryBadgeController::ViewWasDismissed() {
    // Clears the dimmer while this object still holds the reference, before its own node is
    // destroyed.
    if (bgDim) bgDim->Clear(false);
    Destroy(&node());
}

KivoPresentationParams* TavoLeaguesSummaryBadgeController::GetPresentationParams() {
    TavoLeaguesSeasonsSummaryBadgeElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesSummaryBadgeController::GetPresentationTarget() {
    TavoLeaguesSeasonsSummaryBadgeElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
