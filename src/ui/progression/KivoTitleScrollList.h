/*
 * A list row and the list behind it share their state through CellViewData objects held by
 * shared_ptr. The list keeps them in listData and, as the RecyclingListSource, answers for the
 * number, size and content of cells by data index. A row takes its data through setData, which
 * redraws it at once, and carries a viewClicked delegate whose argument is the row itself. Choices
 * and scrolling have their own outgoing delegates on the list.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/player/KivoPlayerProfile.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/controls/RecyclingList.h"
#include "goals/progression/KivoProgressionTitleData.h"

class Image;
class Label;
class Node;
class RectTransform;
class KivoButton;
class KivoToggleGroup;

/// One row of the titles list.
class KivoTitleScrollListCell : public RecyclingListCell {
    CORVANE_OBJECT(KivoTitleScrollListCell, RecyclingListCell)
  public:
    // One value holds the whole state, so a row cannot be selected and locked at once.
    enum class TitleState : int32_t { Unlocked = 0, Selected = 1, Locked = 2 };

    struct CellViewData {
        TitleState cellStatus = TitleState::Unlocked;
        std::string titleName;
        std::string lvlUnlock;
        KivoTitleData source;
        bool isNew = false;

        // Declaring this constructor removes the default one, so state, title, text and new flag
        // must be given. Without unlockText, lvlUnlock stays empty.
        CellViewData(TitleState state, KivoTitleData title, std::string text, bool isNewTitle,
                     std::string unlockText = {})
            : cellStatus(state),
              titleName(std::move(text)),
              lvlUnlock(std::move(unlockText)),
              source(std::move(title)),
              isNew(isNewTitle) {}
    };

    Ref<Node> selectedCheck;
    Ref<Node> newBadge;
    Ref<Image> selectedCellBG;
    Ref<KivoButton> buttonCell;
    Color normalBGColor{1, 1, 1, 1};
    Color selectedBGColor{1, 1, 1, 1};
    Ref<Label> titleName;
    Ref<Label> titleLvl;
    Color textColorNormal{1, 1, 1, 1};
    Color textColorLocked{1, 1, 1, 1};
    Delegate<void(KivoTitleScrollListCell&)> viewClicked;

    // Null until setData has supplied a row. The result is a reference to the member, so it
    // follows a later setData; copy the pointer to keep the old row.
    const std::shared_ptr<CellViewData>& data() const { return data_; }
    // The new data is stored before the refresh, which can then read it from data_. Changing a
    // field of the shared object later does not redraw the row; call RefreshCellView for that.
    void setData(std::shared_ptr<CellViewData> data) {
        data_ = std::move(data);
        RefreshCellView();
    }

    void RefreshCellView() override;
    virtual void RefreshTitleLevelTextColor();
    virtual void RefreshSelectedCell();
    void OnCellClicked();

  private:
    std::shared_ptr<CellViewData> data_;
};
ENUM_NAMES(KivoTitleScrollListCell::TitleState, Unlocked, Selected, Locked)

/// The titles the player has unlocked, the selected one marked, then the next one to earn with
/// its name masked; tapping an unlocked title selects it. Lives inside the progression bar.
class KivoTitleScrollList : public Behaviour, public RecyclingListSource {
    CORVANE_OBJECT(KivoTitleScrollList, Behaviour)
  public:
    using CellViewData = KivoTitleScrollListCell::CellViewData;
    static constexpr int NUM_LOCKED_TITLES_TO_DISPLAY = 1;

    // ---- set in the layout
    Ref<RectTransform> tabAreaParent;
    Ref<KivoToggleGroup> toggleGender;
    Ref<RectTransform> scrollAreaParent;
    Ref<RecyclingList> enhancedScrollView;
    Ref<KivoTitleScrollListCell> cellPrefab;
    Ref<RectTransform> resizeTransform;
    float minimumHeight = 0;
    float tabAreaHeight = 0;
    int32_t maxItemsBeforeScrolling = 5;
    float nextItemTeasePercentage = 0.5f;

    // ---- state
    float currMinHeight = 0;
    // A cell holds its own shared_ptr, so row data still on display outlives a clearing of this
    // vector.
    std::vector<std::shared_ptr<CellViewData>> listData;
    std::shared_ptr<CellViewData> selectedCellData;
    KivoGender currentGender = KivoGender::Female;
    // The title arrives by reference; a listener that needs it later must copy it.
    Delegate<void(const KivoTitleData&)> titleSelected;
    Delegate<void(KivoGender)> genderSelected;
    Delegate<void(float)> scrollPercentChanged;

    void Init();
    void GenerateListData();
    void ReloadListData();
    void ScrollToSelectedItem();
    void ScrollToPercent(float fraction);
    void StopScrolling();
    void SetTabAreaVisible(bool visible);
    void RecomputeMinimumHeight();
    bool TitlesListFrameRateBlocker() const;

    // Values 0 and 1 give toggle 0 and larger ones toggle 1: 1 > 1 is false, 2 > 1 is true.
    static int GetToggleIndexForGender(KivoGender gender) { return static_cast<int>(gender) > 1 ? 1 : 0; }
    // Any index but 0 gives Male, -1 included.
    static KivoGender GetGenderForToggleIndex(int index) { return index == 0 ? KivoGender::Female : KivoGender::Male; }
    /// Every character but white space becomes the mask, so the word shape still shows.
    static std::string ObfuscateLockedTitleName(const std::string& name, const std::string& maskCharacter);

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

    void HandleCellClicked(KivoTitleScrollListCell& cell);
    void HandleGenderToggleChanged(int index);
    void HandleScrollListScrolled(float position);

  private:
    float CellHeight() const;
    void FitHeight();
};
