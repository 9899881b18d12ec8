#pragma once
#include <optional>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"

class DateTime;
class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapDefinitions;
class KivoEventsHubSagaMapLevelNode;
class KivoEventsHubSagaMapPathSegment;
class KivoEventsHubSagaMapScrollerElement;
class KivoSagaMapBlockerTheme;
class Transform;

/// Stands between an events-hub map's controller and its strip: hands the strip its
/// configuration, scrolls it to a level, finds a level's node, piece and path, and decides where
/// the blocker stands. Levels count from 1; the strip's node indices from 0.
class KivoEventsHubSagaMapWorldSpaceScrollView : public Behaviour {
    CORVANE_OBJECT(KivoEventsHubSagaMapWorldSpaceScrollView, Behaviour)
  public:
    using Scroller = KivoEventsHubSagaMapProceduralVerticalScroller;
    using Completion = Delegate<void()>;
    using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;

    Ref<Scroller> scroller;
    Shared<KivoEventsHubSagaMapConfigData> sagaMapConfigData;

    Shared<KivoEventsHubSagaMapDefinitions> sagaMapDefinitions() const;

    void Configure(const Shared<KivoEventsHubSagaMapConfigData>& config, Delegate<void(int)> nodeClicked,
                   Transform* inputTransform);
    void SetSagaMapConfigData(const Shared<KivoEventsHubSagaMapConfigData>& config);
    void SetSagaMapToLevel(int level, bool updateElementPositions, bool sagaMapShown);
    /// Jumps to a decoration node at once; otherwise scrolls there and calls back on arrival.
    void AttemptToScrollSagaMapToLevel(int level, Completion onComplete);

    Ref<KivoEventsHubSagaMapLevelNode> GetNodeForLevel(int level) const;
    Ref<KivoEventsHubSagaMapScrollerElement> GetScrollerElementForLevel(int level) const;
    Ref<KivoEventsHubSagaMapPathSegment> GetPathSegmentStartingAtLevel(int level) const;
    /// The path into the level's node shows unwalked.
    void ShowLockPathForNode(int level);
    float GetOrthographicSize() const;

    /// Answers whether the blocked level changed.
    bool UpdateBlockedLevel(int reachedLevel, int totalLevels, BlockerState state, bool enabled);
    int GetBlockerLevel() const;
    int GetBlockerTargetLevel(int reachedLevel) const;
    bool IsBlockerEnabled() const { return false; }

    // ---- handed to the strip as they are
    void DoUpdate(float gameDelta, float realDelta);
    void UpdateEndingElementIndex();
    void UpdateScrollViewWithCurrentConfig();
    void InitLevelMarker(int level);
    void MoveLevelMarkerToNode(int level, float duration, Scroller::TweenEasing easing, float delay,
                               Completion onComplete);
    void SetLevelMarkerToNode(int level, bool animate, Completion onComplete);
    void RemoveLevelMarker(bool animate, Completion onComplete);
    void InitializeLevelBlocker(Completion onBlockerTimerFinished);
    void UpdateLevelBlockerTheme(const Shared<KivoSagaMapBlockerTheme>& theme);
    void SetUnblockTime(const DateTime& time);
    void CancelUnblockTimer();
    void PlayUnblockAnimation(Completion onComplete);
    void PlayBlockAnimation(Completion onComplete);
    void SetCloudLevel(int level);
    void ClearClouds();
    int GetCloudLevel() const;
    int GetNodeLocation(int level) const;
    void UpdatePropsZoneGuideObjectVisibility(bool visible);
    void UpdateScrollerSize();
    void RefreshScrollerLayout();
    void SetScrollerInteractable(bool interactable);
    void AddScrollListener(Delegate<void(float)> listener);
    void RemoveScrollListener(const Delegate<void(float)>& listener);
    void AddOnScrollerCurrentIndexUpdatedListener(Scroller::OnCurrentIndexUpdated listener);
    void RemoveOnScrollerCurrentIndexUpdatedListener(const Scroller::OnCurrentIndexUpdated& listener);
    int GetCurrentScrollerIndex() const;
    int GetScrollerIndexForCurrentHighestLevel(int level) const;

  private:
    /// The map is between its won level and the next: its elements stay where the transition put them.
    bool UnlockTransitionInProgress() const;
};
