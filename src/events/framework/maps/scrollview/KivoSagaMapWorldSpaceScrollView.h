/*
 * Gives a map controller one interface, keyed by level number, to a procedural vertical scroller:
 * it takes the definitions and a click callback, moves the strip, and looks up nodes, scroller
 * elements and path segments. The definitions are held as shared state, and the scroller type is
 * fixed by the base template's argument.
 */
#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scrollview/KivoSagaMapScrollViewBase.h"

class DateTime;
class KivoSagaMapDefinitions;
class KivoSagaMapLevelNode;
class KivoSagaMapPathSegment;
class KivoSagaMapBlockerTheme;
class Sprite;

/// The weekly map's link between its controller and its strip. The weekly map places no blocker:
/// its blocker is never enabled here, though the definitions carry the rule.
class KivoSagaMapWorldSpaceScrollView : public KivoSagaMapScrollViewBase<KivoSagaMapProceduralVerticalScroller> {
    CORVANE_OBJECT(KivoSagaMapWorldSpaceScrollView, Behaviour)
  public:
    using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;

    Shared<KivoSagaMapDefinitions> _sagaMapDefinitions;

    // Returns a reference to the member itself, so a caller that keeps it sees a later
    // reassignment and must take its own Shared copy to hold the definitions beyond the life of
    // this view.
    const Shared<KivoSagaMapDefinitions>& sagaMapDefinitions() const { return _sagaMapDefinitions; }
    // The current level counts as unlocked: with current level 5, index 5 gives true and index 6
    // gives false.
    static bool IsLevelIndexUnlocked(int levelIndex, int currentLevelIndex) { return currentLevelIndex >= levelIndex; }

    void Configure(const Shared<KivoSagaMapDefinitions>& definitions, Delegate<void(int)> nodeClicked);
    void SetUpBadgeCheckPointLocation(int totalLevels, const std::vector<int>& badgeLevels);
    void SetSagaMapToLevel(int level, int totalLevels, const std::vector<int>& badgeLevels, bool updateElementPositions,
                           bool sagaMapShown);
    void AttemptToScrollSagaMapToLevel(int level, Completion onComplete);
    void ConfigureLevelMarker(int level, const Shared<Sprite>& markerSprite);
    void SetLevelMarkerSprite(const Shared<Sprite>& sprite);
    void InitializeLevelBlocker(Completion onBlockerTimerFinished);
    void RefreshScroller();
    void RefreshScrollerThemedVisuals();

    Ref<KivoSagaMapLevelNode> GetNodeForLevel(int level) const;
    Ref<KivoVerticalScrollerElement> GetScrollerElementForLevel(int level) const;
    Ref<KivoSagaMapPathSegment> GetPathSegmentStartingAtLevel(int level) const;
    void ShowLockPathForNode(int level);
    float GetOrthographicSize() const;

    bool UpdateBlockedLevel(int reachedLevel, int totalLevels, BlockerState state, bool enabled);
    int GetBlockerTargetLevel(int reachedLevel) const;
    // A constant answer that does not look at the definitions; UpdateBlockedLevel takes its own
    // enabled flag from the caller.
    bool IsBlockerEnabled() const { return false; }
};
