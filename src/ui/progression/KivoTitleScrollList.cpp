/*
 * Shows the player's titles in a recycling scroll list, with a toggle for the gendered form of
 * each title. GenerateListData builds one data entry per title, and the scroll view asks this
 * class for the count, the size and the cells when it needs them. Entries are shared pointers, so
 * the selected entry and the one in the list are the same object and a status change shows in
 * both. Clicks travel from the cell through viewClicked to HandleCellClicked, which updates the
 * entries, refreshes the visible cells and then tells the listener.
 */
#include "ui/progression/KivoTitleScrollList.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto LOCKED_TITLE_MASK = LocKey::KivoKey("PROGRESSION_LOCKED_TITLE_MASK");
constexpr auto LEVEL_TEXT = LocKey::KivoKey("PROGRESSION_LEVEL");
constexpr auto GENDER_FEMALE = LocKey::KivoKey("PROGRESSION_GENDER_FEMALE");
constexpr auto GENDER_MALE = LocKey::KivoKey("PROGRESSION_GENDER_MALE");

KivoProgressionManager* Model() { return KivoProgressionManager::instance().get(); }

// Gives Unknown when there is no model or no profile; Init replaces that with a fallback, while
// the other callers use it as it is.
KivoGender ProfileGender() {
    KivoProgressionManager* model = Model();
    if (!model || !model->progressionProfile) return KivoGender::Unknown;
    return model->progressionProfile->GetSelectedProgressionTitleGender();
}

/// The first character of a UTF-8 text.
std::string FirstCharacter(const std::string& text) {
    // An empty mask text would make locked names vanish, so an asterisk stands in.
    if (text.empty()) return "*";
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte of a UTF-8 character tells its length: 0xC3, which starts an accented e, falls
    // in the two-byte range. The final min keeps a cut-off character within the text.
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return text.substr(0, std::min(length, text.size()));
}
}  // namespace

REFLECT(KivoTitleScrollListCell) {
    using C = KivoTitleScrollListCell;
    r.OwnNode(false);
    r.Field("selectedCheck", &C::selectedCheck);
    r.Field("newBadge", &C::newBadge);
    r.Field("selectedCellBG", &C::selectedCellBG);
    r.Field("buttonCell", &C::buttonCell);
    r.Field("normalBGColor", &C::normalBGColor);
    r.Field("selectedBGColor", &C::selectedBGColor);
    r.Field("titleName", &C::titleName);
    r.Field("titleLvl", &C::titleLvl);
    r.Field("textColorNormal", &C::textColorNormal);
    r.Field("textColorLocked", &C::textColorLocked);
    r.Op("OnCellClicked", &C::OnCellClicked);
}

REFLECT(KivoTitleScrollList) {
    using L = KivoTitleScrollList;
    r.Field("tabAreaParent", &L::tabAreaParent);
    r.Field("toggleGender", &L::toggleGender);
    r.Field("scrollAreaParent", &L::scrollAreaParent);
    r.Field("enhancedScrollView", &L::enhancedScrollView).Required();
    r.Field("cellPrefab", &L::cellPrefab).Required();
    r.Field("resizeTransform", &L::resizeTransform);
    r.Field("minimumHeight", &L::minimumHeight);
    r.Field("tabAreaHeight", &L::tabAreaHeight);
    r.Field("maxItemsBeforeScrolling", &L::maxItemsBeforeScrolling);
    r.Field("nextItemTeasePercentage", &L::nextItemTeasePercentage);
}

// ---------------------------------------------------------------- cell

void KivoTitleScrollListCell::RefreshCellView() {
    // Cells are recycled between entries, so each part is set for both outcomes. Otherwise a cell
    // that last showed a locked title would keep its level text or its disabled button.
    if (!data_) return;
    const bool locked = data_->cellStatus == TitleState::Locked;
    const bool selected = data_->cellStatus == TitleState::Selected;
    if (titleName) titleName->setText(data_->titleName);
    RefreshTitleLevelTextColor();
    if (titleLvl) {
        titleLvl->node().SetActive(locked);
        if (locked) titleLvl->setText(data_->lvlUnlock);
    }
    if (newBadge) newBadge->SetActive(data_->isNew);
    RefreshSelectedCell();
    if (selectedCheck) selectedCheck->SetActive(selected);
    if (buttonCell) buttonCell->setInteractable(!locked);
}

void KivoTitleScrollListCell::RefreshTitleLevelTextColor() {
    if (!data_ || !titleName) return;
    titleName->setColor(data_->cellStatus == TitleState::Locked ? textColorLocked : textColorNormal);
}

void KivoTitleScrollListCell::RefreshSelectedCell() {
    if (!data_ || !selectedCellBG) return;
    selectedCellBG->setColor(data_->cellStatus == TitleState::Selected ? selectedBGColor : normalBGColor);
}

void KivoTitleScrollListCell::OnCellClicked() {
    // Locked entries are refused here as well as through the disabled button, so HandleCellClicked
    // can treat what it receives as selectable.
    if (!data_ || data_->cellStatus == TitleState::Locked) return;
    if (viewClicked.isSet()) viewClicked(*this);
}

// ---------------------------------------------------------------- list

void KivoTitleScrollList::Init() {
    currentGender = ProfileGender();
    if (currentGender == KivoGender::Unknown) currentGender = Model() ? Model()->fallbackGender() : KivoGender::Female;
    if (toggleGender) {
        // The order of the labels makes index 0 female and 1 male; the starting index here and the
        // one in ReloadListData depend on it.
        toggleGender->Populate({KivoLocalization::Get(GENDER_FEMALE), KivoLocalization::Get(GENDER_MALE)},
                               currentGender == KivoGender::Male ? 1 : 0);
        toggleGender->onSelectionChanged = {this, &KivoTitleScrollList::HandleGenderToggleChanged};
    }
    // The entries exist before the scroll view is given its source, so its first questions about
    // count and cells already have answers.
    GenerateListData();
    if (enhancedScrollView) {
        enhancedScrollView->setSource(this);
        enhancedScrollView->onScrolled += {this, &KivoTitleScrollList::HandleScrollListScrolled};
    }
    RecomputeMinimumHeight();
}

void KivoTitleScrollList::RecomputeMinimumHeight() {
    const bool tabs = tabAreaParent && tabAreaParent->node().activeSelf();
    currMinHeight = tabs ? minimumHeight + tabAreaHeight : minimumHeight;
}

std::string KivoTitleScrollList::ObfuscateLockedTitleName(const std::string& name, const std::string& maskCharacter) {
    std::string masked;
    // Walks whole UTF-8 characters, not bytes, so an accented letter becomes one mask character.
    // Whitespace is kept, which leaves the word lengths visible: with an asterisk as mask, "Old
    // Fox" becomes "*** ***".
    for (size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // Stops a character cut off at the end of the text from pushing the index past it.
        length = std::min(length, name.size() - i);
        if (length == 1 && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'))
            masked += static_cast<char>(c);
        else
            masked += maskCharacter;
        i += length;
    }
    return masked;
}

void KivoTitleScrollList::GenerateListData() {
    listData.clear();
    selectedCellData.reset();
    KivoProgressionManager* model = Model();
    if (model && KivoProgressionManager::IsInitialized()) {
        const std::vector<const KivoTitleData*> available =
            model->GetTitlesAvailableForLevel(model->GetDeltaCurrentLevel());
        const int32_t selectedId = model->GetSelectedTitleID();
        const std::string mask = FirstCharacter(KivoLocalization::Get(LOCKED_TITLE_MASK));
        int locked = 0;
        for (const KivoTitleData& title : model->GetAllTitles()) {
            const std::string text = model->GetPlayerTitleForData(title);
            const bool isNew = model->IsTitleNew(title);
            // Titles are matched by ID, and empty entries in the available list are skipped.
            const bool isAvailable = std::any_of(available.begin(), available.end(), [&](const KivoTitleData* t) {
                return t && t->titleID == title.titleID;
            });
            // Tested before availability, so the selected title counts as selected even if the
            // current level does not make it available.
            if (title.titleID == selectedId) {
                auto cell =
                    std::make_shared<CellViewData>(KivoTitleScrollListCell::TitleState::Selected, title, text, isNew);
                selectedCellData = cell;
                listData.push_back(cell);
            } else if (isAvailable) {
                listData.push_back(
                    std::make_shared<CellViewData>(KivoTitleScrollListCell::TitleState::Unlocked, title, text, isNew));
            } else {
                listData.push_back(std::make_shared<CellViewData>(
                    KivoTitleScrollListCell::TitleState::Locked, title, ObfuscateLockedTitleName(text, mask), isNew,
                    KivoLocalization::Get(LEVEL_TEXT, LocalizationExtensions::ToDelimitedString(title.levelEarned))));
                // Ends the whole loop, not just the locked titles: whatever follows the last
                // locked title shown is left out, so the order of GetAllTitles matters.
                if (++locked >= NUM_LOCKED_TITLES_TO_DISPLAY) break;
            }
        }
    }
    // Runs with an empty list too, so without a usable model the panel shrinks to its minimum
    // height.
    FitHeight();
}

float KivoTitleScrollList::CellHeight() const {
    if (!cellPrefab) return 0;
    auto* rect = cellPrefab->node().transformAs<RectTransform>();
    return rect ? rect->rect().height : 0;
}

void KivoTitleScrollList::FitHeight() {
    if (!resizeTransform) return;
    const float h = CellHeight();
    const auto n = static_cast<float>(listData.size());
    // From the maximum count on, the panel shows that many cells plus part of the next as a hint
    // that more follow. With cells 80 high, a maximum of 5 and a tease of 0.3, 3 titles take 240
    // and 8 titles take 5.3 * 80 = 424, each plus the minimum height.
    const float items = static_cast<int32_t>(listData.size()) < maxItemsBeforeScrolling
                            ? n
                            : nextItemTeasePercentage + static_cast<float>(maxItemsBeforeScrolling);
    Vector2 size = resizeTransform->sizeDelta();
    size.y = items * h + currMinHeight;
    resizeTransform->setSizeDelta(size);
}

void KivoTitleScrollList::ReloadListData() {
    // Only rereads the gender and reloads the views; the entries themselves are rebuilt by
    // GenerateListData alone.
    currentGender = ProfileGender();
    if (toggleGender && toggleGender->IsInitialized())
        toggleGender->SetToggleActive(currentGender == KivoGender::Male ? 1 : 0);
    if (enhancedScrollView) enhancedScrollView->ReloadData();
}

void KivoTitleScrollList::ScrollToSelectedItem() {
    if (!enhancedScrollView) return;
    int index = 0;
    for (size_t i = 0; i < listData.size(); ++i)
        if (listData[i] == selectedCellData) index = static_cast<int>(i);
    // Puts the selected title near the middle of the view instead of at its top. With 6 visible
    // items, index 10 scrolls to 7, and index 2 would give -1 and is held at 0.
    index = std::max(0, index - maxItemsBeforeScrolling / 2);
    if (!selectedCellData) index = 0;
    enhancedScrollView->JumpToDataIndex(index);
}

// The fraction is of the full content height, the same measure that HandleScrollListScrolled
// reports: 0.25 of 20 cells 80 high is position 400.
void KivoTitleScrollList::ScrollToPercent(float fraction) {
    if (enhancedScrollView)
        enhancedScrollView->setScrollPosition(CellHeight() * static_cast<float>(listData.size()) * fraction);
}

void KivoTitleScrollList::StopScrolling() {
    // The list can be moving in two ways, by the scroll view's own motion and by the list's tween,
    // so both are stopped.
    if (!enhancedScrollView) return;
    if (ScrollView* view = enhancedScrollView->scrollView()) view->StopMovement();
    enhancedScrollView->StopTween();
}

bool KivoTitleScrollList::TitlesListFrameRateBlocker() const {
    return enhancedScrollView && enhancedScrollView->isScrolling();
}

void KivoTitleScrollList::SetTabAreaVisible(bool visible) {
    if (tabAreaParent) tabAreaParent->node().SetActive(visible);
    if (scrollAreaParent) {
        Vector2 max = scrollAreaParent->offsetMax();
        // With tabs, the top edge drops below them: a tab height of 60 and a tab offset of -10
        // give -70. Without tabs, the top margin mirrors the bottom one.
        if (visible && tabAreaParent)
            max.y = -(tabAreaHeight - tabAreaParent->offsetMax().y);
        else
            max.y = -scrollAreaParent->offsetMin().y;
        scrollAreaParent->setOffsetMax(max);
    }
    RecomputeMinimumHeight();
}

int KivoTitleScrollList::GetNumberOfCells(RecyclingList&) { return static_cast<int>(listData.size()); }

float KivoTitleScrollList::GetCellViewSize(RecyclingList&, int) { return CellHeight(); }

RecyclingListCell* KivoTitleScrollList::GetCellView(RecyclingList& list, int dataIndex, int) {
    auto* cell = dynamic_cast<KivoTitleScrollListCell*>(list.GetCellView(cellPrefab.get()));
    if (!cell) return nullptr;
    // A recycled cell keeps its handler from its first use, so it is bound only once.
    if (!cell->viewClicked.isSet()) cell->viewClicked = {this, &KivoTitleScrollList::HandleCellClicked};
    if (dataIndex >= 0 && dataIndex < static_cast<int>(listData.size()))
        cell->setData(listData[static_cast<size_t>(dataIndex)]);
    return cell;
}

void KivoTitleScrollList::HandleCellClicked(KivoTitleScrollListCell& cell) {
    if (!cell.data()) return;
    // The old entry is released before the new one is marked, so a click on the title already
    // selected leaves it selected.
    if (selectedCellData) selectedCellData->cellStatus = KivoTitleScrollListCell::TitleState::Unlocked;
    selectedCellData = cell.data();
    selectedCellData->cellStatus = KivoTitleScrollListCell::TitleState::Selected;
    selectedCellData->isNew = false;
    if (enhancedScrollView) enhancedScrollView->RefreshActiveCellViews();
    // A copy, so the title stays valid for the listener even if it rebuilds the list and drops
    // this entry.
    const KivoTitleData title = selectedCellData->source;
    if (titleSelected.isSet()) titleSelected(title);
}

void KivoTitleScrollList::HandleGenderToggleChanged(int index) {
    // A change that arrives while the toggle is hidden is not taken as the player's choice.
    if (toggleGender && !toggleGender->node().activeInHierarchy()) return;
    currentGender = ProfileGender();
    const KivoGender picked = GetGenderForToggleIndex(index);
    // A toggle that merely follows the profile, as in ReloadListData, stops here and is not
    // announced as a new choice.
    if (picked == currentGender) return;
    currentGender = picked;
    if (genderSelected.isSet()) genderSelected(picked);
    // The names are requested for the picked gender explicitly, so they do not depend on the
    // listener having stored it. Locked entries are skipped because a fresh name would replace
    // their mask.
    if (KivoProgressionManager* model = Model())
        for (const auto& cell : listData)
            if (cell->cellStatus != KivoTitleScrollListCell::TitleState::Locked)
                cell->titleName = model->GetPlayerTitleForData(cell->source, picked);
    if (enhancedScrollView) enhancedScrollView->RefreshActiveCellViews();
}

void KivoTitleScrollList::HandleScrollListScrolled(float position) {
    const float content = CellHeight() * static_cast<float>(listData.size());
    // An empty list or a cell without height reports 0 instead of dividing by zero.
    if (scrollPercentChanged.isSet()) scrollPercentChanged(content > 0 ? position / content : 0);
}
