/*
 * Shows the badges earned in one year of weekly events and lets the player page between years.
 * Configure wires the buttons of every layout, and ViewWillBeShown opens the year of the current
 * event. Each page change goes through the controller's SetBadgePageYearShown, which fills all
 * layouts from the manager's archives and then marks the year viewed. Tiles are pooled per layout,
 * with one pool for viewed badges and one for new ones. Presentation and safe-area fitting work on
 * the displayed layout, while hidden layouts are moved to their end position on each showing.
 */
#include "weekly/events/ui/KivoWeeklyEventsBadgesScreenController.h"

#include <algorithm>

#include "core/time/KivoDateTime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "events/framework/hub/badges/KivoEventBadgeWidget.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPresentation.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "weekly/events/archives/KivoWeeklyEventsWeekArchive.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

REFLECT(KivoWeeklyEventsBadgesScreenElements) {
    using E = KivoWeeklyEventsBadgesScreenElements;
    // Later code uses both containers, and Configure both arrow buttons, without a null check, so
    // they rely on being required. The year text, scroll view, close button and masks may be
    // absent and are checked where used.
    r.Field("badgeScreenEmptyContainer", &E::badgeScreenEmptyContainer).Required();
    r.Field("badgeScreenEmptyText", &E::badgeScreenEmptyText);
    r.Field("badgePageLeftArrowButton", &E::badgePageLeftArrowButton).Required();
    r.Field("badgePageRightArrowButton", &E::badgePageRightArrowButton).Required();
    r.Field("badgeScreenYearText", &E::badgeScreenYearText);
    r.Field("badgeScreenTilesContainer", &E::badgeScreenTilesContainer).Required();
    r.Field("badgeScreenScrollRect", &E::badgeScreenScrollRect);
    r.Field("badgeScreenTile", &E::badgeScreenTile).Required();
    r.Field("badgeScreenNewTile", &E::badgeScreenNewTile).Required();
    r.Field("badgeScreenWithBadgesContainer", &E::badgeScreenWithBadgesContainer).Required();
    r.Field("buttonClose", &E::buttonClose);
    r.Field("topMaskRect", &E::topMaskRect);
    r.Field("bottomMaskRect", &E::bottomMaskRect);
}

REFLECT(KivoWeeklyEventsBadgesScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("dimmer", &KivoWeeklyEventsBadgesScreenController::_dimmer);
    r.Field("layoutPrefabs", &KivoWeeklyEventsBadgesScreenController::layoutPrefabs);
}

// ---------------------------------------------------------------- one layout

KivoEventBadgeTile* KivoWeeklyEventsBadgesScreenElements::TakeTile(std::vector<Ref<KivoEventBadgeTile>>& made,
                                                                   size_t& used,
                                                                   const Ref<KivoEventBadgeTile>& tileTemplate) {
    // Reuses tiles before making new ones. If three exist and a year needs five, two are
    // instantiated; a later year needing two takes the first two again.
    if (used < made.size()) return made[used++].get();
    if (!tileTemplate || !badgeScreenTilesContainer) return nullptr;
    Node* copy = Instantiate(tileTemplate->node(), &badgeScreenTilesContainer->node());
    auto* tile = copy ? copy->GetComponent<KivoEventBadgeTile>() : nullptr;
    if (!tile) return nullptr;
    // Only a copy that has the tile component enters the pool, so a failed one leaves the counter
    // unchanged.
    made.emplace_back(tile);
    ++used;
    return tile;
}

void KivoWeeklyEventsBadgesScreenElements::SetBadgePageYearShown(const DateTime& year,
                                                                 KivoWeeklyEventsManager& eventsManager) {
    if (badgeScreenScrollRect) badgeScreenScrollRect->setVerticalNormalizedPosition(1);
    if (badgeScreenYearText) badgeScreenYearText->setText(std::to_string(year.year()));
    const DateTime now = KivoDateTime::Now();
    // The arrows set the paging limits, as the click handlers check no range. If the oldest
    // viewable year is 2021 and now is 2024, left is off at 2021 and right is off at 2024.
    if (badgePageLeftArrowButton)
        badgePageLeftArrowButton->setInteractable(eventsManager.archives.GetOldestViewableYear(now).year() <
                                                  year.year());
    if (badgePageRightArrowButton) badgePageRightArrowButton->setInteractable(year.year() < now.year());

    std::vector<Shared<KivoWeeklyEventsWeekArchive>> weeks = eventsManager.archives.GetWeekArchivesForYear(year);
    // Newest week first, with null entries at the end. The null case must answer false for two
    // nulls to remain a valid ordering for the sort.
    std::stable_sort(weeks.begin(), weeks.end(), [](const auto& a, const auto& b) {
        if (!a || !b) return static_cast<bool>(a);
        return a->startDate > b->startDate;
    });
    badgeScreenEmptyContainer->node().SetActive(false);
    badgeScreenWithBadgesContainer->node().SetActive(true);
    // Both pools may still show tiles from the last year, and the loop below turns on only those
    // it needs.
    for (auto& tile : badgeScreenTiles)
        if (tile) tile->node().SetActive(false);
    for (auto& tile : badgeScreenNewTiles)
        if (tile) tile->node().SetActive(false);
    // Each pool has its own counter, but placed runs across both, so viewed and new badges mix in
    // date order.
    size_t seen = 0, unseen = 0;
    int placed = 0;
    for (const Shared<KivoWeeklyEventsWeekArchive>& week : weeks) {
        if (!week || week->badgeEarnedStatus == KivoWeeklyEventBadgeStatus::NONE) continue;
        KivoEventBadgeTile* tile = week->viewed ? TakeTile(badgeScreenTiles, seen, badgeScreenTile)
                                                : TakeTile(badgeScreenNewTiles, unseen, badgeScreenNewTile);
        if (!tile) continue;
        tile->SetEvent(*week);
        // The increment comes first, so the badges take sibling indices 1, 2, 3 and index 0 is
        // left to another child.
        tile->node().SetSiblingIndex(++placed);
        tile->node().SetActive(true);
    }
    // Also reached when the year has weeks but none of them earned a badge.
    if (placed == 0) {
        badgeScreenEmptyContainer->node().SetActive(true);
        badgeScreenWithBadgesContainer->node().SetActive(false);
    }
}

void KivoWeeklyEventsBadgesScreenElements::FitToSafeArea() {
    // Only the heights follow the safe area; each mask keeps its width.
    if (topMaskRect) topMaskRect->setSizeDelta({topMaskRect->sizeDelta().x, KivoUIManagerBase::safeAreaTopOffset()});
    if (bottomMaskRect)
        bottomMaskRect->setSizeDelta({bottomMaskRect->sizeDelta().x, KivoUIManagerBase::safeAreaBottomOffset()});
    if (badgeScreenScrollRect) badgeScreenScrollRect->setVerticalNormalizedPosition(1);
}

// ---------------------------------------------------------------- the screen

KivoWeeklyEventsManager* KivoWeeklyEventsBadgesScreenController::eventsManager() const {
    return KivoWeeklyEventsManager::instance().get();
}

void KivoWeeklyEventsBadgesScreenController::Configure() {
    ForEachLayout([this](KivoWeeklyEventsBadgesScreenElements& layout) {
        // The tiles made from each template start from none; the templates themselves stay hidden.
        if (layout.badgeScreenTile) layout.badgeScreenTile->node().SetActive(false);
        if (layout.badgeScreenNewTile) layout.badgeScreenNewTile->node().SetActive(false);
        // The year is read when the button is clicked, not when the listener is added, so each
        // click steps from the page then shown.
        layout.badgePageLeftArrowButton->onClick.AddListener(
            {this, [this] { SetBadgePageYearShown(badgePageYearShown.AddYears(-1)); }});
        layout.badgePageRightArrowButton->onClick.AddListener(
            {this, [this] { SetBadgePageYearShown(badgePageYearShown.AddYears(1)); }});
        if (layout.buttonClose)
            layout.buttonClose->onClick.AddListener(
                {this, &KivoWeeklyEventsBadgesScreenController::HandleCloseButtonClicked});
    });
}

void KivoWeeklyEventsBadgesScreenController::SetBadgePageYearShown(const DateTime& year) {
    badgePageYearShown = year;
    KivoWeeklyEventsManager* weekly = eventsManager();
    if (!weekly) return;
    // Every layout must be filled before the year is marked: the viewed flag picks the tile kind,
    // and marking inside the loop would show new badges as plain ones in the later layouts.
    ForEachLayout([&](KivoWeeklyEventsBadgesScreenElements& layout) { layout.SetBadgePageYearShown(year, *weekly); });
    // Seen once shown: the next showing puts these badges on the plain tiles.
    weekly->archives.SetYearViewed(year);
}

void KivoWeeklyEventsBadgesScreenController::ViewWillBeShown() {
    // Each showing starts again at the current event's year, whatever page was open before.
    if (KivoWeeklyEventsManager* weekly = eventsManager()) SetBadgePageYearShown(weekly->currentEventStartDate());
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    // Comes before the displayed layout is read below, so that the loop leaves out the one chosen
    // for the current screen.
    HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    // The screen is kept between showings: a layout an earlier dismissal moved away would come in
    // there if the device turned now, so the hidden ones stand where their presentation ends.
    KivoWeeklyEventsBadgesScreenElements* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoWeeklyEventsBadgesScreenElements& layout) {
        if (&layout == shown) return;
        Transform* target = layout.GetPresentationTarget();
        KivoPresentationParams* params = layout.GetPresentationParams();
        // A layout without a target or parameters has no presentation to place and stays where it
        // is.
        if (!target || !params) return;
        // Sampling at 1 applies the end of the presenting tween directly instead of playing it.
        if (Shared<KivoTweenerBase> tween = ui->CreateTweener(*target, params->presentParameters, false, {}))
            tween->SampleTween(1, false);
    });
}

void KivoWeeklyEventsBadgesScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base class goes first, so the fitting below applies to the layout displayed after the
    // change.
    KivoMultiLayoutUI<KivoWeeklyEventsBadgesScreenElements>::HandleScreenSizeChanged(currentLayout);
    if (KivoWeeklyEventsBadgesScreenElements* layout = currentlyDisplayedElement()) layout->FitToSafeArea();
}

void KivoWeeklyEventsBadgesScreenController::HandleCloseButtonClicked() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

bool KivoWeeklyEventsBadgesScreenController::HandleBackButtonPressed() {
    HandleCloseButtonClicked();
    // Reports the press as handled even when there was no UI manager to dismiss the view.
    return true;
}

// Parameters and target both come from the displayed layout, so they belong together; both are
// null while none is displayed.
KivoPresentationParams* KivoWeeklyEventsBadgesScreenController::GetPresentationParams() {
    KivoWeeklyEventsBadgesScreenElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoWeeklyEventsBadgesScreenController::GetPresentationTarget() {
    KivoWeeklyEventsBadgesScreenElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
