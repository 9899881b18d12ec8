/*
 * Builds the rows of the achievements page from the manager's sorted achievements and feeds them
 * to a recycling scroller as its data source. A refresh turns the cached order into listData and
 * reloads the scroller, which asks back for count, sizes and cells by index into listData. Init
 * has to come first, since it sets the page that claim events go to and makes this object the
 * scroller's source. A plain refresh keeps the cached order, so rows stay in place while their
 * state changes, until ResortAndRefreshList takes a new one.
 */
#include "goals/achievements/TavoAchievementsListView.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "goals/achievements/TavoAchievement.h"
#include "goals/achievements/TavoAchievementView.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/achievements/TavoAchievementsScreenPageView.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
using State = TavoAchievement::AchievementState;
}  // namespace

REFLECT(TavoAchievementsListView) {
    using L = TavoAchievementsListView;
    r.OwnNode(false);
    r.Field("scroller", &L::scroller).Required();
    r.Field("achievementViewPrefab", &L::achievementViewPrefab).Required();
    r.Field("claimAllViewPrefab", &L::claimAllViewPrefab).Required();
    r.Field("dummyViewPrefab", &L::dummyViewPrefab).Required();
    r.Field("animationContainer", &L::animationContainer).Required();
}

void TavoAchievementsListView::Init(TavoAchievementsScreenPageView* page) {
    // Stored before the refresh because GetCellView hooks up claim listeners only when the page is
    // set.
    menu = Ref<TavoAchievementsScreenPageView>(page);
    if (scroller) scroller->setSource(this);
    RefreshCurrentListAndResize();
}

void TavoAchievementsListView::OnStart() {
    // Without the page there is nothing to connect the rows to, so a start before Init leaves the
    // refresh to Init.
    if (menu) RefreshCurrentListAndResize();
}

void TavoAchievementsListView::OnEnabled() {
    if (menu) RefreshCurrentListAndResize();
}

float TavoAchievementsListView::ScrollPosition() const { return scroller ? scroller->scrollPosition() : 0; }

void TavoAchievementsListView::SetScrollPosition(float position) {
    if (scroller) scroller->setScrollPosition(position);
}

float TavoAchievementsListView::ScrollPercentage() const {
    if (!scroller || listData.empty()) return 0;
    // The start of the last cell is the sum of the heights and gaps before it. Four cells of
    // height 100 with spacing 10 give 330, so a scroll position of 165 yields 0.5. A single cell
    // sums to 0 and yields 0. The result is not clamped.
    float lastStart = 0;
    for (size_t i = 0; i + 1 < listData.size(); ++i)
        lastStart += const_cast<TavoAchievementsListView*>(this)->GetCellViewSize(*scroller, static_cast<int>(i)) +
                     scroller->spacing;
    return lastStart > 0 ? ScrollPosition() / lastStart : 0;
}

void TavoAchievementsListView::Reload() {
    // While another source is set, or none yet, the scroller is left alone; listData has still
    // been rebuilt by then.
    if (scroller && scroller->source() == this) scroller->ReloadData();
}

void TavoAchievementsListView::RefreshCurrentList(bool disableClaim) {
    listData = MakeListOfCellData(disableClaim, nullptr, {}, {});
    Reload();
}

void TavoAchievementsListView::RefreshCurrentListAndResize() {
    RefreshCurrentList(false);
    Reload();
}

void TavoAchievementsListView::ResortAndRefreshList(bool disableClaim, const std::vector<int>& replacedDummyIndexes,
                                                    const std::vector<int>& insertDummyIndexes) {
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    std::vector<Shared<TavoAchievement>> sorted;
    if (achievements) sorted = achievements->SortAchievements(true);
    // Without a manager the empty order is passed on all the same: it clears the cached order, and
    // a later plain refresh sorts afresh.
    listData = MakeListOfCellData(disableClaim, &sorted, replacedDummyIndexes, insertDummyIndexes);
    Reload();
}

std::vector<std::shared_ptr<TavoAchievementsListView::CellData>> TavoAchievementsListView::MakeListOfCellData(
    bool disableClaim, const std::vector<Shared<TavoAchievement>>* ordered,
    const std::vector<int>& replacedDummyIndexes, const std::vector<int>& insertDummyIndexes) {
    std::vector<std::shared_ptr<CellData>> cells;
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    // When shown, the claim-all row takes index 0 and moves the achievement rows down by one, so
    // dummy indexes have to count it.
    isClaimButtonShowing = !disableClaim && achievements && achievements->GetNumberOfUnclaimedAchievements() >= 2;
    if (isClaimButtonShowing) cells.push_back(std::make_shared<CellDataClaimAll>());
    if (ordered)
        cachedOrderedAchievements = *ordered;
    else if (cachedOrderedAchievements.empty() && achievements)
        cachedOrderedAchievements = achievements->SortAchievements(true);
    // The order is the backward sort: read from its end it is the display order.
    for (auto it = cachedOrderedAchievements.rbegin(); it != cachedOrderedAchievements.rend(); ++it)
        if (*it) cells.push_back(std::make_shared<CellDataAchievement>(*it));
    // Replacing comes before inserting, so these indexes refer to the list without inserted rows.
    // Those out of range are skipped.
    for (int index : replacedDummyIndexes)
        if (index >= 0 && index < static_cast<int>(cells.size()))
            cells[static_cast<size_t>(index)] = std::make_shared<CellDataDummy>();
    // Each index refers to the list as already grown by the inserts before it. For cells A, B, C
    // the indexes 0 and 2 give dummy, A, dummy, B, C. Out-of-range values are clamped, so 9
    // appends at the end.
    for (int index : insertDummyIndexes) {
        const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(cells.size())));
        cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), std::make_shared<CellDataDummy>());
    }
    return cells;
}

// ---- data source

int TavoAchievementsListView::GetNumberOfCells(RecyclingList&) { return static_cast<int>(listData.size()); }

float TavoAchievementsListView::HeightOf(const RecyclingListCell* cell) {
    const auto* rect = cell ? cell->node().transformAs<RectTransform>() : nullptr;
    return rect ? rect->rect().height : 0;
}

float TavoAchievementsListView::GetAchievementHeight() const { return HeightOf(achievementViewPrefab.get()); }

float TavoAchievementsListView::GetCellViewSize(RecyclingList&, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(listData.size())) return 0;
    const CellData& cell = *listData[static_cast<size_t>(dataIndex)];
    // Dummies share the achievement height, so putting one in place of a row does not shift the
    // rows below it.
    return dynamic_cast<const CellDataClaimAll*>(&cell) ? HeightOf(claimAllViewPrefab.get()) : GetAchievementHeight();
}

RecyclingListCell* TavoAchievementsListView::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(listData.size())) return nullptr;
    CellData* data = listData[static_cast<size_t>(dataIndex)].get();
    if (dynamic_cast<CellDataClaimAll*>(data)) {
        RecyclingListCell* cell = list.GetCellView(claimAllViewPrefab.get());
        cell->node().SetActive(true);
        if (auto* button = cell->node().GetComponentInChildren<Button>(true)) {
            // Cells are reused, so listeners from an earlier use go first; otherwise one click
            // would run the handler several times.
            button->onClick.RemoveAllListeners();
            if (menu)
                button->onClick.AddListener(
                    {menu.get(), &TavoAchievementsScreenPageView::HandleClaimAllButtonClickedNotEndGameFlow});
            button->setInteractable(isCurrentlyInteractable);
        }
        return cell;
    }
    if (dynamic_cast<CellDataDummy*>(data)) {
        RecyclingListCell* cell = list.GetCellView(dummyViewPrefab.get());
        cell->node().SetActive(true);
        return cell;
    }
    // Claim-all and dummy cells have returned above, so this cast relies on achievements being the
    // one kind left. A new kind of CellData needs its own branch before this line.
    auto* achievement = static_cast<CellDataAchievement*>(data);
    auto* row = dynamic_cast<TavoAchievementView*>(list.GetCellView(achievementViewPrefab.get()));
    if (!row) return nullptr;
    row->node().SetActive(true);
    row->LoadModelImmediate(achievement->model);
    row->onClaimClicked.ClearAll();
    if (menu) row->onClaimClicked.Subscribe({menu.get(), &TavoAchievementsScreenPageView::HandleClaimButtonClicked});
    row->SetClaimButtonInteractable(isCurrentlyInteractable);
    // A reused row may still be wiggling for the achievement it showed before, so it is stopped
    // before the new model decides.
    row->StopWiggleAnimation();
    if (row->CanPlayWiggleAnimation()) row->AnimateSoCloseAchievements();
    return row;
}

// ---- visible cells

std::vector<RecyclingListCell*> TavoAchievementsListView::GetVisibleViews() const {
    std::vector<RecyclingListCell*> views;
    if (!scroller || listData.empty()) return views;
    for (const auto& cell : scroller->activeCellViews()) {
        if (!cell || cell->dataIndex < 0) continue;
        // The active cells may date from a longer listData; the walk ends at the first one past
        // the end.
        if (cell->dataIndex >= static_cast<int>(listData.size())) break;
        views.push_back(cell.get());
    }
    return views;
}

std::vector<TavoAchievementView*> TavoAchievementsListView::GetVisibleAchievementViews() const {
    std::vector<TavoAchievementView*> rows;
    for (RecyclingListCell* cell : GetVisibleViews())
        if (auto* row = dynamic_cast<TavoAchievementView*>(cell)) rows.push_back(row);
    return rows;
}

void TavoAchievementsListView::DetachVisibleViewAndMoveToAnimator(RecyclingListCell* cell) {
    if (!cell || !scroller) return;
    scroller->DetachCell(cell);
    if (animationContainer) cell->node().SetParent(animationContainer.get(), true);
}

void TavoAchievementsListView::SetInteractable(bool interactable) {
    // Kept as well as applied: cells made later by GetCellView read this flag, while the loop
    // below reaches just the visible ones.
    isCurrentlyInteractable = interactable;
    if (scroller)
        if (ScrollView* view = scroller->scrollView()) view->vertical = interactable;
    for (RecyclingListCell* cell : GetVisibleViews()) {
        if (auto* row = dynamic_cast<TavoAchievementView*>(cell)) {
            row->SetClaimButtonInteractable(interactable);
        } else if (cell->cellIdentifier == CLAIM_ALL_CELL_IDENTIFIER) {
            if (auto* button = cell->node().GetComponentInChildren<Button>(true)) button->setInteractable(interactable);
        }
    }
}

void TavoAchievementsListView::TryClaimAllAchievements(bool shouldClose) {
    if (menu) menu->HandleClaimAllButtonClicked(shouldClose);
}
