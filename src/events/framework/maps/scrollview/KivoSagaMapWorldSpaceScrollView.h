#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"

class DateTime;
class KivoSagaMapDefinitions;
class KivoSagaMapLevelNode;
class KivoSagaMapPathSegment;
class KivoSagaMapBlockerTheme;
class Sprite;

/// The weekly map's link between its controller and its strip. The weekly map places no blocker:
/// its blocker is never enabled here, though the definitions carry the rule.
class KivoSagaMapWorldSpaceScrollView : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapWorldSpaceScrollView, Behaviour)
  public:
    using Scroller = KivoSagaMapProceduralVerticalScroller;
    using Completion = Delegate<void()>;
    using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;

    Ref<Scroller> scroller;
    Shared<KivoSagaMapDefinitions> _sagaMapDefinitions;

    const Shared<KivoSagaMapDefinitions>& sagaMapDefinitions() const { return _sagaMapDefinitions; }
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
    int GetBlockerLevel() const;
    int GetBlockerTargetLevel(int reachedLevel) const;
    bool IsBlockerEnabled() const { return false; }

    // ---- handed to the strip as they are
    void DoUpdate(float gameDelta, float realDelta);
    void MoveLevelMarkerToNode(int level, float duration, Scroller::TweenEasing easing, float delay,
                               Completion onComplete);
    void SetLevelMarkerToNode(int level, bool animate, Completion onComplete);
    void RemoveLevelMarker(bool animate, Completion onComplete);
    void UpdateLevelBlockerTheme(const Shared<KivoSagaMapBlockerTheme>& theme);
    void SetUnblockTime(const DateTime& time);
    void CancelUnblockTimer();
    void PlayUnblockAnimation(Completion onComplete);
    void PlayBlockAnimation(Completion onComplete);
    void UpdateScrollerSize();
    void SetScrollerInteractable(bool interactable);
    void AddScrollListener(Delegate<void(float)> listener);
    void RemoveScrollListener(const Delegate<void(float)>& listener);
    void AddOnScrollerCurrentIndexUpdatedListener(Scroller::OnCurrentIndexUpdated listener);
    void RemoveOnScrollerCurrentIndexUpdatedListener(const Scroller::OnCurrentIndexUpdated& listener);
    int GetCurrentScrollerIndex() const;
    int GetScrollerIndexForCurrentHighestLevel(int level) const;
};
