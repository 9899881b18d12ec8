#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Template.h"
#include "engine/ui/controls/RecyclingList.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/containers/KivoPool.h"

class KivoBackgroundDimmer;
class KivoButton;
class KivoEventHubBadgeWidget;
class KivoEventsRewardCollectionPrefabsSO;
class KivoRewardCollectionData;
class KivoTMPButton;
class Label;
class LayoutElement;
class Node;
class RectTransform;
class ScrollView;

/// One entry of the reward collection: a badge, a finished picture, a souvenir set, a garden.
class KivoEventsRewardCollectionRewardBase : public Behaviour {
    CORVANE_OBJECT(KivoEventsRewardCollectionRewardBase, Behaviour)
  public:
    virtual void Init(const Shared<KivoRewardCollectionData>& record) = 0;
};

/// An event badge with the event's name and date.
class KivoEventsRewardCollectionBadgeReward : public KivoEventsRewardCollectionRewardBase {
    CORVANE_OBJECT(KivoEventsRewardCollectionBadgeReward, KivoEventsRewardCollectionRewardBase)
  public:
    Ref<KivoEventHubBadgeWidget> badgeWidget;
    Ref<Label> eventNameText;
    Ref<Label> dateText;

    /// Only an event's record with a badge reward changes the entry.
    void Init(const Shared<KivoRewardCollectionData>& record) override;
};

/// One row of the collection's list, holding its entries side by side.
class KivoEventsRewardCollectionGroup : public RecyclingListCell {
    CORVANE_OBJECT(KivoEventsRewardCollectionGroup, RecyclingListCell)
  public:
    using ReturnRewardPrefabInstanceToPool = Delegate<void(KivoEventsRewardCollectionRewardBase*)>;

    int rewardsInGroup = 2;
    Ref<LayoutElement> layoutElement;
    Ref<RectTransform> rewardContainer;
    std::vector<Ref<KivoEventsRewardCollectionRewardBase>> rewardPrefabInstances;
    ReturnRewardPrefabInstanceToPool delReturnRewardPrefabInstanceToPool;

    /// Gives back what the row holds, then shows one entry per record, in order.
    void SetRewardsInGroup(const std::vector<Shared<KivoRewardCollectionData>>& records,
                           const std::vector<KivoEventsRewardCollectionRewardBase*>& entries,
                           ReturnRewardPrefabInstanceToPool returnToPool);

  protected:
    void OnDisabled() override;

  private:
    void ReturnAll();
};

/// One layout of the reward collection; it is the list's source.
class KivoEventsRewardCollectionElements : public KivoMultiLayoutElementBase, public RecyclingListSource {
    CORVANE_OBJECT(KivoEventsRewardCollectionElements, KivoMultiLayoutElementBase)
  public:
    using Records = std::vector<Shared<KivoRewardCollectionData>>;

    Ref<Node> rewardScreenEmptyContainer;
    Ref<KivoButton> rewardPageLeftArrowButton;
    Ref<KivoButton> rewardPageRightArrowButton;
    Ref<Label> rewardScreenYearText;
    Ref<KivoEventsRewardCollectionGroup> rewardsCollectionGroupPrefab;
    Ref<RecyclingList> rewardScreenScroller;
    Ref<ScrollView> rewardScreenScrollRect;
    Ref<KivoTMPButton> buttonClose;
    Ref<RectTransform> topMaskRect;
    Ref<RectTransform> bottomMaskRect;

    Shared<KivoEventsRewardCollectionPrefabsSO> rewardCollectionPrefabs;
    std::map<int, Records> rewardsPerYear;
    std::vector<Records> currentYearGroupsOfRewardData;
    std::vector<std::vector<Shared<Template>>> currentYearGroupsOfRewardPrefabs;
    DateTime currentYearShown;
    DateTime oldestViewableYear;
    DateTime newestViewableYear;

    void Init(Delegate<void()> onLeft, Delegate<void()> onRight, Delegate<void()> onClose);
    void SetRewardCollectionData(const Shared<KivoEventsRewardCollectionPrefabsSO>& prefabs, const Records& records);
    void SetRewardsPageYearToShow(const DateTime& year);
    void HandleScreenSizeChanged(float topInset, float bottomInset);
    bool IsScrolling() const;

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  private:
    using Pool = KivoPool<Ref<KivoEventsRewardCollectionRewardBase>>;
    KivoEventsRewardCollectionRewardBase* FetchEntry(const Shared<Template>& prefab);
    void ReturnEntry(KivoEventsRewardCollectionRewardBase* entry);
    void ScrollToTop();
    std::map<const Template*, Pool> rewardsPool;
    std::map<const KivoEventsRewardCollectionRewardBase*, const Template*> entryTemplates_;
};

/// What the user earned in timed events, a calendar year a page. The hub makes it, hands it the
/// records and the year, and clears the newly-earned marks when it closes; it destroys itself
/// once dismissed.
class KivoEventsRewardCollectionController : public KivoMultiLayoutUI<KivoEventsRewardCollectionElements>,
                                             public KivoIPresentableUIView,
                                             public KivoIDimmableView,
                                             public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoEventsRewardCollectionController, Behaviour)
  public:
    Ref<KivoBackgroundDimmer> _dimmer;
    DateTime rewardPageYearShown;

    using KivoMultiLayoutUI<KivoEventsRewardCollectionElements>::Init;
    /// Once, after creation: wires every layout's arrows, close button and list.
    void Init();
    void SetRewardCollectionData(const Shared<KivoEventsRewardCollectionPrefabsSO>& prefabs,
                                 const KivoEventsRewardCollectionElements::Records& records);
    void SetRewardsPageYearToShow(const DateTime& year);
    void HandleCloseButtonClicked();
    bool ShouldBlockFrameRateLimiter();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void ShowPreviousYear();
    void ShowNextYear();
};
