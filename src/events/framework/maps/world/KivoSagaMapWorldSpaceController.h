#pragma once
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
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
class KivoSagaMapLevelNode;
class KivoCountdownTimer;
class KivoEventMapTheme;
class KivoSagaMapBackground;
class KivoSagaMapConfigData;
class KivoSagaMapWorldSpaceScrollView;
class Sprite;

/// The weekly events' one level map, kept in the scene for good: its background, cameras and
/// strip, the level reached, the blocker's state and the walk to a newly won level. Its blocker
/// state and unblock time are saved inside the weekly events' own save.
class KivoSagaMapWorldSpaceController : public Behaviour,
                                        public KivoSagaMapUnlockTransition<KivoSagaMapWorldSpaceController>,
                                        public KivoSagaMapFrameRateHold<KivoSagaMapWorldSpaceController> {
    CORVANE_OBJECT(KivoSagaMapWorldSpaceController, Behaviour)
    friend class KivoSagaMapUnlockTransition<KivoSagaMapWorldSpaceController>;
    friend class KivoSagaMapFrameRateHold<KivoSagaMapWorldSpaceController>;

  public:
    using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using Completion = Delegate<void()>;
    using OnLevelUpdated = Multicast<void()>;

    static constexpr float TRANSITION_PAUSE = 0.25f;
    static constexpr std::string_view BLOCKER_TIMER_STATE_KEY = "BlockerTimerState";
    static constexpr std::string_view BLOCKER_UNBLOCK_TIME_KEY = "BlockerUnblockTime";

    Ref<KivoSagaMapBackground> background;
    Ref<Camera> sagaMapCamera;
    Ref<Camera> sagaMapForegroundCamera;
    Ref<KivoSagaMapWorldSpaceScrollView> sagaMapWorldSpaceScrollView;
    bool initializedScrollerSize = false;
    bool isUnlockNextLevelTransitionInProgress = false;
    float frameRateLimiterBlockTime = 10.0f;
    Shared<KivoCountdownTimer> frameRateLimiterTimer;
    float pathFillDuration = 0.5f;
    TweenEasing pathFillTweenCurve = TweenEasing::CubeIn;
    OnLevelUpdated onLevelBlockerStateUpdated;
    DateTime blockerUnblockTime;
    BlockerState blockerTimerState = BlockerState::NotStarted;
    int currentLevel = 1;
    Shared<KivoSagaMapConfigData> sagaMapConfigData;

    void Configure(int level, const Shared<KivoSagaMapConfigData>& config, Delegate<void(int)> nodeClicked);
    void UpdateSagaMapConfigData(const Shared<KivoSagaMapConfigData>& config) { sagaMapConfigData = config; }
    void UpdateSagaMapCurrentLevel(int level) { currentLevel = level; }
    void UpdateSagaMapWithCurrentConfig();
    void ShowSagaMapElements(bool shown);
    void UpdateBackgroundSize();
    void UpdateLayout();
    void DoUpdate(float gameDelta, float realDelta);
    void SetSagaMapToLevel(int level, bool updateElementPositions, bool sagaMapShown);
    void SetSagaMapLevelMarkerToLevel(int level, bool animate);
    void RemoveLevelMarker();
    void ShowPathToHighestLevelLocked();
    /// Walks the marker to the level reached and opens its node; input stays off at the end.
    void TransitionFromLastLevelToCurrentLevel(Completion onComplete);
    void OnDealCompleted(int nextLevel, const DateTime& unblockTime);
    int GetBlockerLevel() const;
    bool IsLevelBlocked(int level) const;
    void UnblockLevel(Completion onComplete);
    void SetBlockerState(BlockerState state) { blockerTimerState = state; }
    void SetBlockerUnblockTime(const DateTime& time) { blockerUnblockTime = time; }
    void PlayBlockAnimation(Completion onComplete);
    bool ShouldActivateRewardedVideo() const;
    void UpdateMarkerSprite(const Shared<Sprite>& sprite);
    void UpdateBackgroundSprite(const Shared<Sprite>& sprite);
    void UpdateSagaMapNodeForLevel(int level);
    Shared<KivoEventMapTheme> GetSagaMapTheme() const;
    std::string GetSagaMapTitle() const;
    std::vector<int> GetSagaMapDecorationLevelConfig() const;
    void OnBlockerTimerReachedZero() { UnblockLevel(nullptr); }
    void SaveMyData(KivoIStorageWriter& writer);
    void LoadMyData(KivoIStorageReader& reader);

    /// The weekly events' map, as the UI manager hands it out; without it, the map a piece of the
    /// strip stands in, waiting pieces too; none for a piece outside a map.
    static KivoSagaMapWorldSpaceController* Of(const Component& piece);

  private:
    void UpdateBlockedLevel(bool animate);
    void InitializeLevelBlocker();
    void EndTransition(bool targetBlocked, Completion onComplete);
    // What the shared walk to a won level asks of this map.
    int UnlockTargetLevel() const { return currentLevel; }
    bool IsUnlockTargetBlocked() const;
    void ShowPreviousNodeButton(KivoSagaMapLevelNode& previous, bool shown);
    void PlayUnlockMovementSound();
    void OnMarkerLanded(KivoSagaMapLevelNode&) {}
    int TotalLevels() const;
    std::vector<int> BadgeLevels() const;
};
