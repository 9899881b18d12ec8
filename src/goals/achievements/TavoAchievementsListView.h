#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/controls/RecyclingList.h"

class Node;
class TavoAchievement;
class TavoAchievementView;
class TavoAchievementsScreenPageView;

/// The scrolling list of the achievements page: a claim-all row on top while two or more wait to
/// be claimed, then one row per achievement in display order. During a claim it can stand spacer
/// rows where detached rows are being animated.
class TavoAchievementsListView : public Behaviour, public RecyclingListSource {
    CORVANE_OBJECT(TavoAchievementsListView, Behaviour)
  public:
    struct CellData {
        virtual ~CellData() = default;
        virtual std::string ID() const = 0;
    };
    struct CellDataAchievement : CellData {
        explicit CellDataAchievement(Shared<TavoAchievement> achievement) : model(std::move(achievement)) {}
        Shared<TavoAchievement> model;
        std::string ID() const override { return "ACHIEVEMENT"; }
    };
    struct CellDataClaimAll : CellData {
        std::string ID() const override { return "CLAIM_ALL"; }
    };
    /// An empty row of an achievement's height.
    struct CellDataDummy : CellData {
        std::string ID() const override { return "DUMMY"; }
    };
    static constexpr const char* CLAIM_ALL_CELL_IDENTIFIER = "CLAIM_ALL";

    Ref<RecyclingList> scroller;
    Ref<TavoAchievementView> achievementViewPrefab;
    Ref<RecyclingListCell> claimAllViewPrefab;
    Ref<RecyclingListCell> dummyViewPrefab;
    /// Takes detached rows while they animate.
    Ref<Node> animationContainer;
    bool isClaimButtonShowing = false;
    std::vector<Shared<TavoAchievement>> cachedOrderedAchievements;
    std::vector<std::shared_ptr<CellData>> listData;
    Ref<TavoAchievementsScreenPageView> menu;
    bool isCurrentlyInteractable = true;

    void Init(TavoAchievementsScreenPageView* page);
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    /// 0 at the top, 1 where the last cell begins.
    float ScrollPercentage() const;
    void RefreshCurrentList(bool disableClaim);
    void RefreshCurrentListAndResize();
    void ResortAndRefreshList(bool disableClaim, const std::vector<int>& replacedDummyIndexes,
                              const std::vector<int>& insertDummyIndexes);
    std::vector<std::shared_ptr<CellData>> MakeListOfCellData(bool disableClaim,
                                                              const std::vector<Shared<TavoAchievement>>* ordered,
                                                              const std::vector<int>& replacedDummyIndexes,
                                                              const std::vector<int>& insertDummyIndexes);
    float GetAchievementHeight() const;
    std::vector<RecyclingListCell*> GetVisibleViews() const;
    std::vector<TavoAchievementView*> GetVisibleAchievementViews() const;
    /// Takes a visible cell out of the list, under the animation container, where it stands.
    void DetachVisibleViewAndMoveToAnimator(RecyclingListCell* cell);
    void SetInteractable(bool interactable);
    void TryClaimAllAchievements(bool shouldClose);

    // ---- data source
    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  protected:
    void OnEnabled() override;
    void OnStart() override;

  private:
    void Reload();
    static float HeightOf(const RecyclingListCell* cell);
};
