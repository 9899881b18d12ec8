/*
 * Keeps the weekly level map's state and drives the strip, background and cameras that show it.
 * Configure stores the config and level first, then builds the strip, lays it out and sets up the
 * blocker, because the later steps read those two values. The blocker moves from a completed deal
 * to a countdown, then to an unblock animation, and UpdateBlockedLevel brings the strip and the
 * state back into step. The walk to a won level runs in the shared transition base, which calls
 * back into the hooks here and finishes in EndTransition. Scene references may be absent, so the
 * methods test them before use.
 */
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"

#include "ads/KivoAdManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "events/framework/maps/backgrounds/KivoSagaMapBackground.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/config/KivoSagaMapConfigData.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoSagaMapFrameRateHold.Impl.h"
#include "events/framework/maps/world/KivoSagaMapUnlockTransition.Impl.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"

// The strings are the names under which the scene references and tuning values are exposed.
// Runtime state stays out of this list: the blocker's state and time go through SaveMyData and
// LoadMyData, and the level comes from the caller.
REFLECT(KivoSagaMapWorldSpaceController) {
    using T = KivoSagaMapWorldSpaceController;
    r.Field("background", &T::background);
    r.Field("sagaMapCamera", &T::sagaMapCamera);
    r.Field("sagaMapForegroundCamera", &T::sagaMapForegroundCamera);
    r.Field("sagaMapWorldSpaceScrollView", &T::sagaMapWorldSpaceScrollView);
    r.Field("frameRateLimiterBlockTime", &T::frameRateLimiterBlockTime);
    r.Field("pathFillDuration", &T::pathFillDuration);
    r.Field("pathFillTweenCurve", &T::pathFillTweenCurve);
}

// The base's header only declares its methods, and the bodies come from the Impl header included
// above. These instantiations emit them for this map, so other sources can use the class with the
// plain header alone.
template class KivoSagaMapUnlockTransition<KivoSagaMapWorldSpaceController>;
template class KivoSagaMapFrameRateHold<KivoSagaMapWorldSpaceController>;

namespace {
void SetObjectActive(Component* component, bool active) {
    if (component) component->node().SetActive(active);
}

// A null config and a config of another kind both give null, so callers need one test for the two
// cases. The pointer does not own the config and is good only while a Shared to it is held.
KivoSagaMapWeeklyEventsConfigData* Weekly(const Shared<KivoSagaMapConfigData>& config) {
    return dynamic_cast<KivoSagaMapWeeklyEventsConfigData*>(config.get());
}
}  // namespace

// Without a config the map counts as having 0 levels, and BadgeLevels below gives an empty list,
// so the strip calls can be made before any config has arrived.
int KivoSagaMapWorldSpaceController::TotalLevels() const {
    return sagaMapConfigData ? sagaMapConfigData->totalNumLevels : 0;
}

std::vector<int> KivoSagaMapWorldSpaceController::BadgeLevels() const {
    return sagaMapConfigData ? sagaMapConfigData->badgeObtainLevels : std::vector<int>{};
}

void KivoSagaMapWorldSpaceController::Configure(int level, const Shared<KivoSagaMapConfigData>& config,
                                                Delegate<void(int)> nodeClicked) {
    // Both fields must be set before anything below: TotalLevels and BadgeLevels read the config,
    // and UpdateLayout places the strip at currentLevel.
    sagaMapConfigData = config;
    currentLevel = level;
    if (sagaMapWorldSpaceScrollView) {
        sagaMapWorldSpaceScrollView->Configure(config ? config->sagaMapDefinitions : nullptr, std::move(nodeClicked));
        sagaMapWorldSpaceScrollView->SetUpBadgeCheckPointLocation(TotalLevels(), BadgeLevels());
    }
    if (background) background->InitBackground();
    if (sagaMapWorldSpaceScrollView)
        sagaMapWorldSpaceScrollView->AddScrollListener({this, &KivoSagaMapWorldSpaceController::OnScroll});
    // The layout comes after the strip has its definitions and the background is initialised,
    // since it sizes both and, the first time, moves the strip to the level.
    UpdateLayout();
    if (sagaMapWorldSpaceScrollView) {
        KivoSagaMapWeeklyEventsConfigData* weekly = Weekly(config);
        Shared<Sprite> marker =
            weekly && weekly->eventResources ? weekly->eventResources->markerSprite() : Shared<Sprite>();
        // The marker is held to the last level that exists. With 30 levels and currentLevel 31,
        // reached once all are won, it stands on 30; currentLevel itself stays 31.
        sagaMapWorldSpaceScrollView->ConfigureLevelMarker(std::min(currentLevel, TotalLevels()), marker);
    }
    InitializeLevelBlocker();
}

void KivoSagaMapWorldSpaceController::InitializeLevelBlocker() {
    if (!sagaMapWorldSpaceScrollView) return;
    sagaMapWorldSpaceScrollView->InitializeLevelBlocker(
        {this, &KivoSagaMapWorldSpaceController::OnBlockerTimerReachedZero});
    // This goes before the countdown is set because it can put the state back to NotStarted, when
    // the blocker is disabled or the level is 1 or lower. The test below then skips a saved time
    // that no longer applies.
    UpdateBlockedLevel(false);
    if (blockerTimerState == BlockerState::InProgress) sagaMapWorldSpaceScrollView->SetUnblockTime(blockerUnblockTime);
}

// Applies the weekly look piece by piece, and a missing piece leaves what is shown as it was. The
// marker needs the event's resources, while the background and the blocker's theme need the event
// definition. A config that is not a weekly one changes nothing.
void KivoSagaMapWorldSpaceController::UpdateSagaMapWithCurrentConfig() {
    KivoSagaMapWeeklyEventsConfigData* weekly = Weekly(sagaMapConfigData);
    if (!weekly) return;
    if (sagaMapWorldSpaceScrollView && weekly->eventResources)
        sagaMapWorldSpaceScrollView->SetLevelMarkerSprite(weekly->eventResources->markerSprite());
    if (!weekly->weeklyEventDefinition) return;
    if (background && weekly->weeklyEventDefinition->GetMapTheme())
        background->SetBackgroundTexture(weekly->weeklyEventDefinition->GetMapTheme()->mapBackgroundSprite());
    if (sagaMapWorldSpaceScrollView)
        sagaMapWorldSpaceScrollView->UpdateLevelBlockerTheme(weekly->weeklyEventDefinition->GetBlockerTheme());
}

// Serves both showing and hiding. The level, look, sizes and blocker are refreshed in either case,
// so a hidden map does not keep values from an earlier level or config.
void KivoSagaMapWorldSpaceController::ShowSagaMapElements(bool shown) {
    node().SetActive(shown);
    if (sagaMapWorldSpaceScrollView)
        sagaMapWorldSpaceScrollView->SetSagaMapToLevel(currentLevel, TotalLevels(), BadgeLevels(), true, shown);
    UpdateSagaMapWithCurrentConfig();
    SetObjectActive(sagaMapWorldSpaceScrollView.get(), shown);
    SetObjectActive(background.get(), shown);
    SetObjectActive(sagaMapCamera.get(), shown);
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->SetScrollerInteractable(shown);
    UpdateBackgroundSize();
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->UpdateScrollerSize();
    UpdateBlockedLevel(false);
    DelegateExtensions::InvokeNullCheck(onLevelBlockerStateUpdated);
}

// Fits the background to the part of its camera's view that the card table reports, or to the
// whole view when there is no table or its rectangle is empty.
void KivoSagaMapWorldSpaceController::UpdateBackgroundSize() {
    if (!sagaMapWorldSpaceScrollView) return;
    SetCameraOrthographicSize(sagaMapWorldSpaceScrollView->GetOrthographicSize());
    if (!background || !background->_backgroundCamera) return;
    Camera& camera = *background->_backgroundCamera;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    Rect rect = playfield ? playfield->CalcCameraRect(camera) : Rect{};
    if (rect.width <= 0 || rect.height <= 0) {
        // Without a table the background fills the camera's own view.
        const float height = camera.orthographicSize * 2;
        // The orthographic size is half the view's height, hence the doubling above. With size 5
        // and aspect 0.5 the height is 10 and the width 5; around a centre of (0, 0) the rectangle
        // starts at (-2.5, -5).
        const float width = height * camera.aspect();
        const Vector3 centre = camera.node().transform().position();
        rect = Rect(centre.x - width / 2, centre.y - height / 2, width, height);
    }
    background->ResizeWithRect(rect);
}

void KivoSagaMapWorldSpaceController::UpdateLayout() {
    UpdateBackgroundSize();
    if (!sagaMapWorldSpaceScrollView) return;
    sagaMapWorldSpaceScrollView->UpdateScrollerSize();
    // During the walk to a new level the transition owns the scroll position. Sizes are still
    // updated, but moving or refreshing the strip here would interfere with the scroll under way.
    if (isUnlockNextLevelTransitionInProgress) return;
    // The first layout outside a transition places the strip at the current level. Later ones only
    // refresh it, so a screen resize does not go through the full placement again.
    if (!initializedScrollerSize) {
        sagaMapWorldSpaceScrollView->SetSagaMapToLevel(currentLevel, TotalLevels(), BadgeLevels(), true, false);
        initializedScrollerSize = true;
    } else {
        sagaMapWorldSpaceScrollView->RefreshScroller();
    }
}

void KivoSagaMapWorldSpaceController::DoUpdate(float gameDelta, float realDelta) {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->DoUpdate(gameDelta, realDelta);
}

// Moves the strip alone. The level passed may differ from currentLevel, which stays unchanged and
// still decides the blocker and the unlock target.
void KivoSagaMapWorldSpaceController::SetSagaMapToLevel(int level, bool updateElementPositions, bool sagaMapShown) {
    if (sagaMapWorldSpaceScrollView)
        sagaMapWorldSpaceScrollView->SetSagaMapToLevel(level, TotalLevels(), BadgeLevels(), updateElementPositions,
                                                       sagaMapShown);
}

void KivoSagaMapWorldSpaceController::SetSagaMapLevelMarkerToLevel(int level, bool animate) {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->SetLevelMarkerToNode(level, animate, nullptr);
}

void KivoSagaMapWorldSpaceController::RemoveLevelMarker() {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->RemoveLevelMarker(false, nullptr);
}

void KivoSagaMapWorldSpaceController::ShowPathToHighestLevelLocked() {
    if (!sagaMapWorldSpaceScrollView) return;
    // A segment is found by the level it starts from, so the path leading to level 8 is the one
    // starting at 7. When the strip has no such segment, as may be the case at the first level,
    // nothing is locked.
    if (auto segment = sagaMapWorldSpaceScrollView->GetPathSegmentStartingAtLevel(currentLevel - 1))
        segment->SetLockedState(true);
}

// ---- the unlock transition

void KivoSagaMapWorldSpaceController::TransitionFromLastLevelToCurrentLevel(Completion onComplete) {
    // currentLevel must already be the newly won level, because UnlockTargetLevel reports it to
    // the shared walk as the destination.
    StartUnlockTransition(std::move(onComplete));
}

bool KivoSagaMapWorldSpaceController::IsUnlockTargetBlocked() const { return IsLevelBlocked(currentLevel); }

void KivoSagaMapWorldSpaceController::ShowPreviousNodeButton(KivoSagaMapLevelNode& previous, bool shown) {
    previous.UpdateNodeButton(shown, false, false);
}

void KivoSagaMapWorldSpaceController::PlayUnlockMovementSound() {
    // The manager is asked for only when the holiday feature is available. Without it, or when its
    // highest unlocked level is no challenge level, the ordinary movement sound plays.
    Ref<KivoHolidayEventsManager> holiday =
        KivoHolidayEventsManager::IsFeatureAvailable() ? KivoHolidayEventsManager::instance() : nullptr;
    const bool toChallenge = holiday && holiday->IsChallengeLevel(holiday->highestUnlockedLevel());
    KivoSagaMapNodeButtonEffects::PlayCoreSound(toChallenge ? &KivoCoreAudioHooks::challengeLevelUnlockMovement
                                                            : &KivoCoreAudioHooks::sagaMapUnlockMovement);
}

void KivoSagaMapWorldSpaceController::EndTransition(bool targetBlocked, Completion onComplete) {
    // Cleared before the completion runs, so that a layout requested from the callback can move
    // the strip again.
    isUnlockNextLevelTransitionInProgress = false;
    // The walk can end on the level the blocker holds. The player then gets the popup, and the
    // strip receives the time that OnDealCompleted stored, which starts the visible wait only
    // after the marker has arrived.
    if (targetBlocked) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowWeeklyEventSagaMapBlockerPopup(currentLevel);
        if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->SetUnblockTime(blockerUnblockTime);
    }
    DelegateExtensions::InvokeNullCheck(onComplete);
}

// ---- the blocker

void KivoSagaMapWorldSpaceController::UpdateBlockedLevel(bool animate) {
    // Brings the strip's blocker in line with the level and the state. A disabled blocker, or a
    // level of 1 or lower, first drops any countdown, so a stale state cannot reach the strip.
    const bool enabled = sagaMapWorldSpaceScrollView && sagaMapWorldSpaceScrollView->IsBlockerEnabled();
    if (!enabled || currentLevel <= 1) {
        blockerTimerState = BlockerState::NotStarted;
        if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->CancelUnblockTimer();
    }
    // Copied after the reset above and before the strip is updated, so the strip and the check for
    // Completed below work from the same value even though the field may change in between.
    const BlockerState state = blockerTimerState;
    if (sagaMapWorldSpaceScrollView &&
        sagaMapWorldSpaceScrollView->UpdateBlockedLevel(currentLevel, TotalLevels(), state, enabled)) {
        // Completed is spent once the strip has accepted the update. Going back to NotStarted lets
        // the next blocker level count as blocked, since IsLevelBlocked would otherwise keep
        // answering false.
        if (state == BlockerState::Completed) {
            blockerTimerState = BlockerState::NotStarted;
            sagaMapWorldSpaceScrollView->CancelUnblockTimer();
        }
        if (animate) sagaMapWorldSpaceScrollView->PlayBlockAnimation(nullptr);
    }
    // Listeners are told on every path, even when nothing changed, so they should read the present
    // state rather than assume a transition.
    DelegateExtensions::InvokeNullCheck(onLevelBlockerStateUpdated);
}

// Records the result of a won deal without touching the strip. With the blocker at level 10, a
// next level of 10 starts the wait and stores its end time, while 9 or 11 changes currentLevel
// alone.
void KivoSagaMapWorldSpaceController::OnDealCompleted(int nextLevel, const DateTime& unblockTime) {
    currentLevel = nextLevel;
    if (nextLevel != GetBlockerLevel()) return;
    blockerTimerState = BlockerState::InProgress;
    blockerUnblockTime = unblockTime;
}

// The -1 stands for no strip, and UnblockLevel treats any negative level as no blocker to open.
int KivoSagaMapWorldSpaceController::GetBlockerLevel() const {
    return sagaMapWorldSpaceScrollView ? sagaMapWorldSpaceScrollView->GetBlockerLevel() : -1;
}

bool KivoSagaMapWorldSpaceController::IsLevelBlocked(int level) const {
    // A blocker whose countdown has not begun also blocks; only Completed opens the level. With
    // the blocker at 10 and the state NotStarted, level 10 is blocked and level 11 is not.
    return level == GetBlockerLevel() && blockerTimerState != BlockerState::Completed;
}

void KivoSagaMapWorldSpaceController::UnblockLevel(Completion onComplete) {
    if (GetBlockerLevel() < 0) return;
    // Set before the animation starts, so IsLevelBlocked already answers false while it plays.
    blockerTimerState = BlockerState::Completed;
    if (!sagaMapWorldSpaceScrollView) return;
    sagaMapWorldSpaceScrollView->PlayUnblockAnimation({this, [this, onComplete] {
                                                           // The caller's completion runs while the state is
                                                           // still Completed; the update after it may reset
                                                           // that to NotStarted. The null check matters because
                                                           // the countdown's own expiry passes no completion.
                                                           DelegateExtensions::InvokeNullCheck(onComplete);
                                                           UpdateBlockedLevel(true);
                                                       }});
}

void KivoSagaMapWorldSpaceController::PlayBlockAnimation(Completion onComplete) {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->PlayBlockAnimation(std::move(onComplete));
}

bool KivoSagaMapWorldSpaceController::ShouldActivateRewardedVideo() const {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads || !ads->AreRewardedVideoAdsEnabled()) return false;
    // The offer also covers the level just ahead. With the blocker at 10 it holds at levels 9 and
    // 10 but not at 8, and ends once the state is Completed.
    return IsLevelBlocked(currentLevel) || IsLevelBlocked(currentLevel + 1);
}

// ---- the weekly look and its accessors

void KivoSagaMapWorldSpaceController::UpdateMarkerSprite(const Shared<Sprite>& sprite) {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->SetLevelMarkerSprite(sprite);
}

void KivoSagaMapWorldSpaceController::UpdateBackgroundSprite(const Shared<Sprite>& sprite) {
    if (background) background->SetBackgroundTexture(sprite);
}

void KivoSagaMapWorldSpaceController::UpdateSagaMapNodeForLevel(int level) {
    // The current level's button is left alone here, so refreshing a range of nodes cannot
    // overwrite how that one is shown.
    if (level == currentLevel || !sagaMapWorldSpaceScrollView) return;
    if (auto target = sagaMapWorldSpaceScrollView->GetNodeForLevel(level)) target->UpdateNodeButton(false, false, true);
}

Shared<KivoEventMapTheme> KivoSagaMapWorldSpaceController::GetSagaMapTheme() const {
    KivoSagaMapWeeklyEventsConfigData* weekly = Weekly(sagaMapConfigData);
    // The theme and the title both live in the event definition, so a weekly config without one is
    // treated like a missing config: the error is logged and an empty result returned, which
    // callers must expect.
    if (!weekly || !weekly->weeklyEventDefinition) {
        KivoLogger::LogErrorFormatAsException(
            "Could not get saga map theme! saga map config data is null or not weekly events config data");
        return nullptr;
    }
    return weekly->weeklyEventDefinition->GetMapTheme();
}

std::string KivoSagaMapWorldSpaceController::GetSagaMapTitle() const {
    KivoSagaMapWeeklyEventsConfigData* weekly = Weekly(sagaMapConfigData);
    if (!weekly || !weekly->weeklyEventDefinition) {
        KivoLogger::LogErrorFormatAsException(
            "Could not get saga map location name! saga map config data is null or not weekly events config data");
        return {};
    }
    return weekly->weeklyEventDefinition->GetEventLocationName();
}

std::vector<int> KivoSagaMapWorldSpaceController::GetSagaMapDecorationLevelConfig() const {
    KivoSagaMapWeeklyEventsConfigData* weekly = Weekly(sagaMapConfigData);
    // Decorations sit in the config itself, so unlike the theme and title they are available
    // without an event definition. The caller gets its own copy of the list.
    if (!weekly) {
        KivoLogger::LogErrorFormatAsException(
            "Could not get saga map decoration config! saga map config data is null or not weekly events config data");
        return {};
    }
    return weekly->decorationConfigs;
}

void KivoSagaMapWorldSpaceController::SaveMyData(KivoIStorageWriter& writer) {
    // The state is stored as its number, so renumbering BlockerState would change the meaning of
    // existing saves. The level is not written here; whoever owns it must supply it again.
    writer.SetInt(BLOCKER_TIMER_STATE_KEY, static_cast<int32_t>(blockerTimerState));
    writer.SetDateTime(BLOCKER_UNBLOCK_TIME_KEY, blockerUnblockTime);
}

void KivoSagaMapWorldSpaceController::LoadMyData(KivoIStorageReader& reader) {
    const int32_t state = reader.GetInt(BLOCKER_TIMER_STATE_KEY, 0);
    // A state the game never writes reads as no countdown at all.
    blockerTimerState = state >= 0 && state <= 2 ? static_cast<BlockerState>(state) : BlockerState::NotStarted;
    // Loading fills the fields only. A Configure that follows passes an InProgress time on to the
    // strip through InitializeLevelBlocker.
    blockerUnblockTime = reader.GetDateTime(BLOCKER_UNBLOCK_TIME_KEY, DateTime());
}

KivoSagaMapWorldSpaceController* KivoSagaMapWorldSpaceController::Of(const Component& piece) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        if (KivoSagaMapWorldSpaceController* weekly = ui->GetWeeklyEventSagaMapWorldSpaceController()) return weekly;
    // A map the weekly events do not own (a sample, a test) is the one the piece stands in.
    return piece.GetComponentInParent<KivoSagaMapWorldSpaceController>(true);
}
