#pragma once
#include <optional>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scrollview/KivoSagaMapScrollViewBase.h"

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
class KivoEventsHubSagaMapWorldSpaceScrollView
    : public KivoSagaMapScrollViewBase<KivoEventsHubSagaMapProceduralVerticalScroller> {
    CORVANE_OBJECT(KivoEventsHubSagaMapWorldSpaceScrollView, Behaviour)
  public:
    using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;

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
    int GetBlockerTargetLevel(int reachedLevel) const;
    bool IsBlockerEnabled() const { return false; }

    // ---- handed to the strip as they are
    void UpdateEndingElementIndex();
    void UpdateScrollViewWithCurrentConfig();
    void InitLevelMarker(int level);
    void InitializeLevelBlocker(Completion onBlockerTimerFinished);
    void SetCloudLevel(int level);
    void ClearClouds();
    int GetCloudLevel() const;
    int GetNodeLocation(int level) const;
    void UpdatePropsZoneGuideObjectVisibility(bool visible);
    void RefreshScrollerLayout();
    /// What the screen covers at the top and bottom of the map, in UI canvas units.
    void SetCoveredMargins(float top, float bottom) {
        coveredTop = top;
        coveredBottom = bottom;
    }
    /// The strip measures the whole touch area; the covered margins keep its ends clear.
    void UpdateScrollerSize() {
        if (scroller) scroller->UpdateScrollRectSize(coveredTop, coveredBottom);
    }

  private:
    float coveredTop = 0, coveredBottom = 0;

    /// The map is between its won level and the next: its elements stay where the transition put them.
    bool UnlockTransitionInProgress() const;
};
