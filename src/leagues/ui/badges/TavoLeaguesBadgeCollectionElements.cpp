/*
 * Fills a year's badge collection and flies a new badge into it. Init must run before LoadYear,
 * because it supplies the month tiles: the full screen instantiates them and the popup copies its
 * fixed list. LoadYear stores the shown year and its neighbours, then hands each tile its month's
 * archive. The arrow buttons later pass those stored neighbours to the year callback. The flight
 * uses the same tiles and the stored year, so it needs a year that is already loaded.
 */
#include "leagues/ui/badges/TavoLeaguesBadgeCollectionElements.h"

#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/TavoLeaguesTravelAnimationBadge.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "leagues/ui/badges/TavoLeaguesSeasonBadgeTile.h"
#include "util/audio/KivoAudioHook.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto LIFETIME_POINTS = LocKey::TavoKey("LEAGUES_BADGE_COLLECTION_LIFETIME_POINTS_TITLE");
constexpr auto NO_BADGES = LocKey::KivoKey("LEAGUES_SEASONS_NO_BADGES_BODY");

// The pointer to member picks which hook to play, so one helper serves the close, left and right
// buttons; with no manager or no hooks it plays nothing.
void PlayHook(KivoAudioHook TavoLeaguesAudioHooks::*hook) {
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (TavoLeaguesAudioHooks* hooks = leagues->GetAudioHooks()) (hooks->*hook).Play();
}

void SetButtonInteractable(const Ref<Button>& button, bool on) {
    if (button) button->setInteractable(on);
}
}  // namespace

REFLECT(TavoLeaguesBadgeCollectionElementsBase) {
    r.OwnNode(false);
    r.Field("yearLabel", &TavoLeaguesBadgeCollectionElementsBase::yearLabel);
}

REFLECT(TavoLeaguesBadgeCollectionElementsInteractable) {
    using E = TavoLeaguesBadgeCollectionElementsInteractable;
    r.Field("tilePrefab", &E::tilePrefab).Required();
    r.Field("closeButton", &E::closeButton);
    r.Field("noBadgeParent", &E::noBadgeParent);
    r.Field("noBadgesLabel", &E::noBadgesLabel);
    r.Field("leftButton", &E::leftButton);
    r.Field("rightButton", &E::rightButton);
    r.Field("tileParent", &E::tileParent).Required();
    r.Field("lifetimeTierPointsEarnedLabel", &E::lifetimeTierPointsEarnedLabel);
}

REFLECT(TavoLeaguesBadgeCollectionElementsNonInteractable) {
    r.Field("fixedTiles", &TavoLeaguesBadgeCollectionElementsNonInteractable::fixedTiles);
}

// ---------------------------------------------------------------- base

TavoLeaguesBadgeCollectionElementsBase::~TavoLeaguesBadgeCollectionElementsBase() = default;

// The timer's callback belongs to this object, so a flight still waiting is stopped when the
// layout goes away.
void TavoLeaguesBadgeCollectionElementsBase::OnDestroyed() {
    if (transitionTimer_) transitionTimer_->Stop();
}

// Stores the three years before filling tiles, since the arrow handlers and the flight read them
// afterwards. A null year changes nothing here.
void TavoLeaguesBadgeCollectionElementsBase::LoadYear(const Shared<TavoLeaguesSeasonsYearArchive>& year,
                                                      const Shared<TavoLeaguesSeasonsYearArchive>& previous,
                                                      const Shared<TavoLeaguesSeasonsYearArchive>& next) {
    if (!year) return;
    previousYear = previous;
    yearToShow = year;
    nextYear = next;
    if (yearLabel) yearLabel->setText(Format("{0}", year->year));
    // The label and the stored neighbours are already updated, so a year with no badges can still
    // be paged away from.
    if (year->badgeCount() == 0) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    for (int month = 1; month <= 12; ++month) {
        // The archive may be null; it still goes to the tile, which then draws its empty state.
        Shared<TavoLeaguesSeasonsMonthArchive> archive = year->GetArchiveForMonth(month, false);
        const size_t index = static_cast<size_t>(month - 1);
        TavoLeaguesSeasonBadgeTile* tile = index < tiles.size() ? tiles[index].get() : nullptr;
        if (!tile) continue;
        // Undoes the hiding that ToggleNoBadges did for an earlier empty year.
        tile->node().SetActive(true);
        tile->SetBadgeInfoForMonth(leagues, month, year->year, archive, this);
    }
}

void TavoLeaguesBadgeCollectionElementsBase::SetupLeaguesBadgeTransitionAnimationForBadgeCollection(
    int year, int month, TavoLeaguesTravelAnimationLeaguesBadge* animatedBadge, Action onCompletion) {
    const size_t index = static_cast<size_t>(month - 1);
    // Month 3 maps to tile 2. Month 0 is rejected by the first test, and month 13 gives index 12,
    // which fails against twelve tiles.
    TavoLeaguesSeasonBadgeTile* tile = month >= 1 && index < tiles.size() ? tiles[index].get() : nullptr;
    if (!animatedBadge || !yearToShow || yearToShow->year != year || !tile) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    // Both the badge and the empty icon are hidden so the slot stays bare until the flying badge
    // lands.
    if (tile->badgeWidget) tile->badgeWidget->node().SetActive(false);
    if (tile->inactiveIcon) tile->inactiveIcon->SetActive(false);
    Ref<TavoLeaguesSeasonBadgeTile> tileRef(tile);
    Ref<TavoLeaguesTravelAnimationLeaguesBadge> badgeRef(animatedBadge);
    // With a pop of 0.5 and a pause of 0.25 the flight starts after 0.75.
    const float wait = animatedBadge->initialScaleAnimationTime + animatedBadge->beforeTransitionDelayTime;
    if (transitionTimer_) transitionTimer_->Stop();
    // The callback holds references and tests them again, because the tile or the flying badge may
    // be gone when the wait ends; completion is still reported then.
    transitionTimer_ = MakeShared<KivoCountdownTimer>(
        wait, KivoTimerBase::OnTimerCompleteCallback{this, [tileRef, badgeRef, onCompletion](KivoTimerBase&) {
                                                         if (!tileRef || !badgeRef) {
                                                             DelegateExtensions::InvokeNullCheck(onCompletion);
                                                             return;
                                                         }
                                                         badgeRef->SetBadgeToTravelToDestinationBadge(
                                                             tileRef->badgeWidget.get(), [tileRef, onCompletion] {
                                                                 // The tile's own badge returns at the end of the
                                                                 // flight, taking the place of the one that
                                                                 // travelled.
                                                                 if (tileRef && tileRef->badgeWidget)
                                                                     tileRef->badgeWidget->node().SetActive(true);
                                                                 DelegateExtensions::InvokeNullCheck(onCompletion);
                                                             });
                                                     }});
    transitionTimer_->Start();
}

// ---------------------------------------------------------------- full screen

void TavoLeaguesBadgeCollectionElementsInteractable::Init(YearToggle callback) {
    yearToggleCallback = std::move(callback);
    auto wire = [this](const Ref<Button>& button, void (TavoLeaguesBadgeCollectionElementsInteractable::*handler)()) {
        if (!button) return;
        // Clearing first lets Init run again without a press firing its handler twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener({this, handler});
    };
    wire(closeButton, &TavoLeaguesBadgeCollectionElementsInteractable::OnCloseButtonPressed);
    wire(leftButton, &TavoLeaguesBadgeCollectionElementsInteractable::OnLeftButtonPressed);
    wire(rightButton, &TavoLeaguesBadgeCollectionElementsInteractable::OnRightButtonPressed);
    RefreshLifetimePoints();
    tiles.clear();
    Node* parent = tileParent ? &tileParent->node() : &node();
    for (int i = 0; i < MONTHS; ++i) {
        Node* copy = tilePrefab ? Instantiate(tilePrefab, parent) : nullptr;
        // A missing copy or component still adds an empty entry, so index month - 1 keeps matching
        // the month.
        tiles.emplace_back(copy ? copy->GetComponent<TavoLeaguesSeasonBadgeTile>() : nullptr);
    }
}

void TavoLeaguesBadgeCollectionElementsInteractable::RefreshLifetimePoints() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (lifetimeTierPointsEarnedLabel && leagues)
        lifetimeTierPointsEarnedLabel->setText(
            KivoLocalization::Get(LIFETIME_POINTS, Format("{0:N0}", leagues->humanPlayerTotalTierPoints)));
}

void TavoLeaguesBadgeCollectionElementsInteractable::LoadYear(const Shared<TavoLeaguesSeasonsYearArchive>& year,
                                                              const Shared<TavoLeaguesSeasonsYearArchive>& previous,
                                                              const Shared<TavoLeaguesSeasonsYearArchive>& next) {
    // The base runs first: it may switch tiles on, and ToggleNoBadges must have the last word on
    // hiding them.
    TavoLeaguesBadgeCollectionElementsBase::LoadYear(year, previous, next);
    // With a null year the base kept its old stored years, so both arrows are switched off to stop
    // paging from them.
    if (!year) {
        ToggleNoBadges(true);
        SetButtonInteractable(leftButton, false);
        SetButtonInteractable(rightButton, false);
        return;
    }
    ToggleNoBadges(year->badgeCount() == 0);
    // An arrow is enabled only if there is a neighbour for its callback to receive.
    SetButtonInteractable(leftButton, static_cast<bool>(previous));
    SetButtonInteractable(rightButton, static_cast<bool>(next));
    RefreshLifetimePoints();
}

void TavoLeaguesBadgeCollectionElementsInteractable::ToggleNoBadges(bool show) {
    // If either widget is missing nothing happens, tile hiding included.
    if (!noBadgeParent || !noBadgesLabel) return;
    noBadgeParent->SetActive(show);
    noBadgesLabel->setText(KivoLocalization::GetTranslatedValue(NO_BADGES));
    if (!show) return;
    // They come back in the base LoadYear when a year with badges is loaded.
    for (const auto& tile : tiles)
        if (tile) tile->node().SetActive(false);
}

void TavoLeaguesBadgeCollectionElementsInteractable::SetCloseButtonVisible(bool visible) {
    if (closeButton) closeButton->node().SetActive(visible);
}

void TavoLeaguesBadgeCollectionElementsInteractable::OnCloseButtonPressed() {
    PlayHook(&TavoLeaguesAudioHooks::seasonsBadgesPopupDone);
    DelegateExtensions::InvokeNullCheck(onCloseButtonPressed);
}

void TavoLeaguesBadgeCollectionElementsInteractable::OnLeftButtonPressed() {
    PlayHook(&TavoLeaguesAudioHooks::seasonsBadgesPopupLeft);
    // Passes on the neighbour stored by the last LoadYear; loading it is left to the callback.
    if (yearToggleCallback) yearToggleCallback(previousYear);
}

void TavoLeaguesBadgeCollectionElementsInteractable::OnRightButtonPressed() {
    PlayHook(&TavoLeaguesAudioHooks::seasonsBadgesPopupRight);
    if (yearToggleCallback) yearToggleCallback(nextYear);
}
