#pragma once
#include <optional>

#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/world/KivoSagaMapFrameRateHold.h"
#include "events/framework/maps/world/KivoSagaMapUnlockTransition.h"
#include "ui/tweens/KivoTweenerBase.h"

class Camera;
class KivoEventsHubSagaMapLevelNode;
class KivoCountdownTimer;
class KivoEventsHubSagaMapBackground;
class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapWorldSpaceScrollView;
class KivoTimerBase;
class Transform;

/// The root of one events-hub level map: its background, cameras and strip, the level it shows
/// as reached, its blocker and the walk from a won level to the next. While it is shown or
/// scrolled it keeps the frame-rate limiter at full rate for a while.
class KivoEventsHubSagaMapWorldSpaceController
    : public Behaviour,
      public KivoSagaMapUnlockTransition<KivoEventsHubSagaMapWorldSpaceController>,
      public KivoSagaMapFrameRateHold<KivoEventsHubSagaMapWorldSpaceController> {
    CORVANE_OBJECT(KivoEventsHubSagaMapWorldSpaceController, Behaviour)
    friend class KivoSagaMapUnlockTransition<KivoEventsHubSagaMapWorldSpaceController>;
    friend class KivoSagaMapFrameRateHold<KivoEventsHubSagaMapWorldSpaceController>;

  public:
    using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using Completion = Delegate<void()>;
    using OnLevelUpdated = Multicast<void()>;

    static constexpr float TRANSITION_PAUSE = 0.25f;

    Ref<KivoEventsHubSagaMapBackground> background;
    Ref<Camera> sagaMapCamera;
    Ref<Camera> sagaMapForegroundCamera;
    Ref<KivoEventsHubSagaMapWorldSpaceScrollView> sagaMapWorldSpaceScrollView;
    bool initializedScrollerSize = false;
    bool isUnlockNextLevelTransitionInProgress = false;
    float frameRateLimiterBlockTime = 10.0f;
    Shared<KivoCountdownTimer> frameRateLimiterTimer;
    float pathFillDuration = 1.0f;
    TweenEasing pathFillTweenCurve = TweenEasing::CubeInOut;
    Completion onNodeBlocked;
    OnLevelUpdated onLevelBlockerStateUpdated;
    Multicast<void()> OnSagaMapDestroyed;
    Shared<KivoEventsHubSagaMapConfigData> sagaMapConfigData;
    int currentDisplayedLevel = 1;
    bool destroyOnViewDismissed = false;

    virtual void Configure(const Shared<KivoEventsHubSagaMapConfigData>& config, int displayedLevel,
                           Delegate<void(int)> nodeClicked, Completion nodeBlocked, Transform* inputTransform);
    void SetSagaMapConfigData(const Shared<KivoEventsHubSagaMapConfigData>& config);
    void UpdateSagaMapCurrentLevel(int level) { currentDisplayedLevel = level; }
    void UpdateSagaMapWithCurrentConfig();
    virtual void ShowSagaMapElements(bool shown);
    void UpdateBackgroundSize();
    void UpdateLayout();
    void DoUpdate(float gameDelta, float realDelta);
    void SetSagaMapToLevel(int level, bool updateElementPositions, bool sagaMapShown);
    void SetSagaMapLevelMarkerToLevel(int level, bool animate);
    void RemoveLevelMarker();
    void ShowPathToHighestLevelLocked();
    /// Walks the marker from the previous level to the displayed one and opens its node. Input
    /// stays off at the end: the caller turns it on again in its callback.
    void TransitionFromLastLevelToCurrentLevel(Completion onComplete);
    void OnDealCompleted(int nextLevel, const DateTime& unblockTime, int blockerLevel);
    int GetBlockerLevel() const;
    bool IsLevelBlocked(int level) const;
    void UnblockLevel(Completion onComplete);
    void SetBlockerState(BlockerState state);
    void SetBlockerUnblockTime(const DateTime& time);
    void PlayBlockAnimation(Completion onComplete);
    bool ShouldActivateRewardedVideo() const;
    void SetCloudLevel(int level);
    void ClearClouds();
    int GetCloudLevel() const;
    int GetNodeLocation(int level) const;
    void UpdatePropsZoneGuideObjectVisibility(bool visible);
    void Cleanup();
    void OnBlockerTimerReachedZero();

  protected:
    void UpdateBlockedLevel(bool animate);
    void InitializeLevelBlocker();

  private:
    void EndTransition(bool targetBlocked, Completion onComplete);
    // What the shared walk to a won level asks of this map.
    int UnlockTargetLevel() const { return currentDisplayedLevel; }
    bool IsUnlockTargetBlocked() const;
    void ShowPreviousNodeButton(KivoEventsHubSagaMapLevelNode& previous, bool shown);
    void PlayUnlockMovementSound();
    void OnMarkerLanded(KivoEventsHubSagaMapLevelNode& target);
};
