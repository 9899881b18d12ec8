/*
 * Runs one events-hub level map by passing config, displayed level and blocker state between the
 * config data, the background, the cameras and the scroll view. Configure stores the config and
 * level first, because the blocker set-up and later refreshes read them back. Blocker state lives
 * in the config's blocker definition, so changes are written there and UpdateBlockedLevel then
 * brings the view into line and tells listeners. The walk to a won level comes from the
 * unlock-transition base, which calls back into the private hooks here and finishes in
 * EndTransition. Most calls tolerate a missing view, background or config by skipping that part.
 */
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"

#include "ads/KivoAdManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "events/framework/maps/backgrounds/KivoEventsHubSagaMapBackground.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoSagaMapFrameRateHold.Impl.h"
#include "events/framework/maps/world/KivoSagaMapUnlockTransition.Impl.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

// Only these fields are registered by name; run-time state such as the displayed level, the config
// and the limiter timer is left out.
REFLECT(KivoEventsHubSagaMapWorldSpaceController) {
    using T = KivoEventsHubSagaMapWorldSpaceController;
    r.Field("background", &T::background);
    r.Field("sagaMapCamera", &T::sagaMapCamera);
    r.Field("sagaMapForegroundCamera", &T::sagaMapForegroundCamera);
    r.Field("sagaMapWorldSpaceScrollView", &T::sagaMapWorldSpaceScrollView);
    r.Field("frameRateLimiterBlockTime", &T::frameRateLimiterBlockTime);
    r.Field("pathFillDuration", &T::pathFillDuration);
    r.Field("pathFillTweenCurve", &T::pathFillTweenCurve);
}

// The bodies of both bases live in the Impl headers, so they are instantiated here once. Without
// these lines, sources that include only the plain headers would find no definitions when linking.
template class KivoSagaMapUnlockTransition<KivoEventsHubSagaMapWorldSpaceController>;
template class KivoSagaMapFrameRateHold<KivoEventsHubSagaMapWorldSpaceController>;

namespace {
// Switches the whole node that carries the component, not just the component, and accepts null so
// callers need no check of their own.
void SetObjectActive(Component* component, bool active) {
    if (component) component->node().SetActive(active);
}
}  // namespace

void KivoEventsHubSagaMapWorldSpaceController::Configure(const Shared<KivoEventsHubSagaMapConfigData>& config,
                                                         int displayedLevel, Delegate<void(int)> nodeClicked,
                                                         Completion nodeBlocked, Transform* inputTransform) {
    sagaMapConfigData = config;
    currentDisplayedLevel = displayedLevel;
    if (sagaMapWorldSpaceScrollView) {
        sagaMapWorldSpaceScrollView->Configure(config, std::move(nodeClicked), inputTransform);
        sagaMapWorldSpaceScrollView->UpdateEndingElementIndex();
        // OnScroll comes from the frame-rate hold base: a scroll report renews the full-rate
        // period and shifts the background material.
        sagaMapWorldSpaceScrollView->AddScrollListener({this, &KivoEventsHubSagaMapWorldSpaceController::OnScroll});
    }
    if (background) background->InitBackground();
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->InitLevelMarker(currentDisplayedLevel);
    onNodeBlocked = std::move(nodeBlocked);
    // Must follow the storing of config and level and the view's own Configure, since the blocker
    // refresh reads the first two and drives the view.
    InitializeLevelBlocker();
    if (sagaMapCamera) {
        // Transparent objects are ordered along the Y axis instead of by distance from the camera,
        // so their height on the map decides which one overlaps the other.
        sagaMapCamera->transparencySortMode = TransparencySortMode::CustomAxis;
        sagaMapCamera->transparencySortAxis = {0, 1, 0};
    }
}

void KivoEventsHubSagaMapWorldSpaceController::InitializeLevelBlocker() {
    if (!sagaMapWorldSpaceScrollView) return;
    // The expiry callback is handed over before any unblock time is set, so a countdown that ends
    // has somewhere to report.
    sagaMapWorldSpaceScrollView->InitializeLevelBlocker(
        {this, &KivoEventsHubSagaMapWorldSpaceController::OnBlockerTimerReachedZero});
    UpdateBlockedLevel(false);
    // Read only after UpdateBlockedLevel, which may just have put the state back to NotStarted. On
    // level 1, for instance, it does so, and a blocker left in progress is not meant to get a
    // countdown here.
    if (sagaMapConfigData && sagaMapConfigData->blockerDefinition &&
        sagaMapConfigData->blockerDefinition->blockerTimerState() == BlockerState::InProgress)
        sagaMapWorldSpaceScrollView->SetUnblockTime(sagaMapConfigData->blockerDefinition->blockerUnblockTime());
}

void KivoEventsHubSagaMapWorldSpaceController::SetSagaMapConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& config) {
    // Swaps the config here and in the view so that both work from the same object. Nothing is
    // redrawn until UpdateSagaMapWithCurrentConfig is called.
    sagaMapConfigData = config;
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->SetSagaMapConfigData(config);
}

void KivoEventsHubSagaMapWorldSpaceController::UpdateSagaMapWithCurrentConfig() {
    // Without a config, both background and view keep what they show; the error is logged and
    // nothing else happens.
    if (!sagaMapConfigData) {
        KivoLogger::LogError("Unable to update Saga map: The saga map config is null!");
        return;
    }
    if (background) background->UpdateBackgroundWithConfigData(sagaMapConfigData);
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->UpdateScrollViewWithCurrentConfig();
}

// Runs the same steps for showing and hiding. The view is brought up to date and placed at the
// displayed level before its object is switched, so it does not appear with an old config or
// position.
void KivoEventsHubSagaMapWorldSpaceController::ShowSagaMapElements(bool shown) {
    node().SetActive(shown);
    UpdateSagaMapWithCurrentConfig();
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->SetSagaMapToLevel(currentDisplayedLevel, true, shown);
    SetObjectActive(sagaMapWorldSpaceScrollView.get(), shown);
    SetObjectActive(background.get(), shown);
    SetObjectActive(sagaMapCamera.get(), shown);
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->SetScrollerInteractable(shown);
    // The cameras take their size from the view before the background is fitted, and the scroller
    // is sized after that.
    UpdateBackgroundSize();
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->UpdateScrollerSize();
    // Refreshes the blocker without animation; this also notifies the blocker listeners, on hiding
    // as well as on showing.
    UpdateBlockedLevel(false);
}

void KivoEventsHubSagaMapWorldSpaceController::UpdateBackgroundSize() {
    if (!sagaMapWorldSpaceScrollView) return;
    // Comes first because the background camera's size is set here too, and both ways of finding
    // the rectangle below depend on that camera.
    SetCameraOrthographicSize(sagaMapWorldSpaceScrollView->GetOrthographicSize());
    if (!background || !background->_backgroundCamera) return;
    Camera& camera = *background->_backgroundCamera;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Each link may be missing, for example when no table is loaded; a gap leaves an empty
    // rectangle, which the size test below catches together with a playfield that yields no area.
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    Rect rect = playfield ? playfield->CalcCameraRect(camera) : Rect{};
    if (rect.width <= 0 || rect.height <= 0) {
        // Without a table the background fills the camera's own view.
        const float height = camera.orthographicSize * 2;
        // The orthographic size is half the view's height. With size 5 and aspect 0.5 the height
        // is 10 and the width 5, and the rectangle starts 2.5 left of and 5 below the camera's
        // centre.
        const float width = height * camera.aspect();
        const Vector3 centre = camera.node().transform().position();
        rect = Rect(centre.x - width / 2, centre.y - height / 2, width, height);
    }
    background->ResizeWithRect(rect);
}

void KivoEventsHubSagaMapWorldSpaceController::UpdateLayout() {
    UpdateBackgroundSize();
    if (!sagaMapWorldSpaceScrollView) return;
    sagaMapWorldSpaceScrollView->UpdateScrollerSize();
    if (isUnlockNextLevelTransitionInProgress) return;
    // The first layout places the strip at the displayed level, which needs the scroller size set
    // just above. Later layouts only refresh the scroller, without naming a level again.
    if (!initializedScrollerSize) {
        sagaMapWorldSpaceScrollView->SetSagaMapToLevel(currentDisplayedLevel, true, false);
        initializedScrollerSize = true;
    } else {
        sagaMapWorldSpaceScrollView->RefreshScrollerLayout();
    }
    // Colliders read their transforms when they are queried, so nothing more is needed for input.
}

void KivoEventsHubSagaMapWorldSpaceController::DoUpdate(float gameDelta, float realDelta) {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->DoUpdate(gameDelta, realDelta);
}

// Moves the view only: currentDisplayedLevel stays as it was, so a later ShowSagaMapElements
// returns to the stored level.
void KivoEventsHubSagaMapWorldSpaceController::SetSagaMapToLevel(int level, bool updateElementPositions,
                                                                 bool sagaMapShown) {
    if (sagaMapWorldSpaceScrollView)
        sagaMapWorldSpaceScrollView->SetSagaMapToLevel(level, updateElementPositions, sagaMapShown);
}

// Moves the marker without touching currentDisplayedLevel, and asks for no callback when it
// arrives.
void KivoEventsHubSagaMapWorldSpaceController::SetSagaMapLevelMarkerToLevel(int level, bool animate) {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->SetLevelMarkerToNode(level, animate, nullptr);
}

void KivoEventsHubSagaMapWorldSpaceController::RemoveLevelMarker() {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->RemoveLevelMarker(false, nullptr);
}

void KivoEventsHubSagaMapWorldSpaceController::ShowPathToHighestLevelLocked() {
    if (!sagaMapWorldSpaceScrollView) return;
    // Segments are found by the level they start from, so the path leading into the displayed
    // level starts one below it: for level 8 this is the segment from 7. If there is none, nothing
    // is locked.
    if (auto segment = sagaMapWorldSpaceScrollView->GetPathSegmentStartingAtLevel(currentDisplayedLevel - 1))
        segment->SetLockedState(true);
}

// ---- the unlock transition

void KivoEventsHubSagaMapWorldSpaceController::TransitionFromLastLevelToCurrentLevel(Completion onComplete) {
    StartUnlockTransition(std::move(onComplete));
}

// Any state other than Completed counts as blocked, so a blocker that has not started its
// countdown holds the level just as one in progress does. The walk reads this once, at its start.
bool KivoEventsHubSagaMapWorldSpaceController::IsUnlockTargetBlocked() const {
    return sagaMapConfigData && sagaMapConfigData->blockerDefinition &&
           currentDisplayedLevel == sagaMapConfigData->blockerDefinition->blockerLevel() &&
           sagaMapConfigData->blockerDefinition->blockerTimerState() != BlockerState::Completed;
}

// The walk calls this with true before its first pause and with false just before the path fills,
// so the old node keeps its active button until the marker leaves.
void KivoEventsHubSagaMapWorldSpaceController::ShowPreviousNodeButton(KivoEventsHubSagaMapLevelNode& previous,
                                                                      bool shown) {
    previous.UpdateActiveNodeButton(shown, false, false);
}

namespace {
// The feature check stands first so that the manager instance is dereferenced only when the
// feature is available. Comparing pointers is needed because this one class serves several event
// maps.
bool IsSouvenirMap(const KivoEventsHubSagaMapWorldSpaceController* map) {
    return KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
           KivoTravelSouvenirEventsManager::instance()->sagaMapWorldSpaceController.get() == map;
}
}  // namespace

// Picks the sound by owner, in order: the souvenir map has its own, a holiday map whose highest
// unlocked level is a challenge level gets the challenge sound, and other cases get the general
// one.
void KivoEventsHubSagaMapWorldSpaceController::PlayUnlockMovementSound() {
    if (IsSouvenirMap(this)) {
        KivoSagaMapNodeButtonEffects::PlayCoreSound(&KivoCoreAudioHooks::travelSouvenirSagamapMarkerMove);
        return;
    }
    Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
    const bool toChallenge = holiday && holiday->sagaMapWorldSpaceController.get() == this &&
                             holiday->IsChallengeLevel(holiday->highestUnlockedLevel());
    KivoSagaMapNodeButtonEffects::PlayCoreSound(toChallenge ? &KivoCoreAudioHooks::challengeLevelUnlockMovement
                                                            : &KivoCoreAudioHooks::sagaMapUnlockMovement);
}

// Only the souvenir map sounds a landing; other maps return at once.
void KivoEventsHubSagaMapWorldSpaceController::OnMarkerLanded(KivoEventsHubSagaMapLevelNode& node) {
    if (!IsSouvenirMap(this)) return;
    using NodeType = KivoEventsHubSagaMapNodeButtonBase::NodeType;
    // Levels with no entry among the special nodes fall back to Normal and so get the regular
    // landing sound.
    const bool shop = sagaMapConfigData && sagaMapConfigData->specialNodeLocations.GetOr(
                                               node.levelNumber(), NodeType::Normal) == NodeType::TravelSouvenirBadge;
    KivoSagaMapNodeButtonEffects::PlayCoreSound(shop ? &KivoCoreAudioHooks::travelSouvenirSagamapMarkerLandsShop
                                                     : &KivoCoreAudioHooks::travelSouvenirSagamapMarkerLandsRegular);
}

void KivoEventsHubSagaMapWorldSpaceController::EndTransition(bool targetBlocked, Completion onComplete) {
    isUnlockNextLevelTransitionInProgress = false;
    // Uses the answer taken when the walk began, not the present state. onNodeBlocked runs before
    // the unblock time is read, so a time stored by that callback is the one the view counts down
    // to.
    if (targetBlocked) {
        DelegateExtensions::InvokeNullCheck(onNodeBlocked);
        if (sagaMapWorldSpaceScrollView && sagaMapConfigData && sagaMapConfigData->blockerDefinition)
            sagaMapWorldSpaceScrollView->SetUnblockTime(sagaMapConfigData->blockerDefinition->blockerUnblockTime());
    }
    DelegateExtensions::InvokeNullCheck(onComplete);
}

// ---- the blocker

void KivoEventsHubSagaMapWorldSpaceController::UpdateBlockedLevel(bool animate) {
    // The local Shared keeps the definition alive through the calls below, and is null when either
    // the config or its definition is missing.
    Shared<KivoSagaMapBlockerDefinition> definition =
        sagaMapConfigData ? sagaMapConfigData->blockerDefinition : Shared<KivoSagaMapBlockerDefinition>();
    const bool enabled = definition && definition->IsBlockerEnabled();
    // A blocker that is switched off, or a map still on its first level, can have no countdown
    // running, so state and timer are reset. The method carries on, so the view still hears that
    // the blocker is off.
    if (!enabled || currentDisplayedLevel <= 1) {
        if (definition) definition->SetBlockerState(BlockerState::NotStarted);
        if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->CancelUnblockTimer();
    }
    // Read after the reset above, so the view is given the state as it stands now.
    const BlockerState state = definition ? definition->blockerTimerState() : BlockerState::NotStarted;
    if (sagaMapWorldSpaceScrollView && sagaMapConfigData &&
        sagaMapWorldSpaceScrollView->UpdateBlockedLevel(currentDisplayedLevel, sagaMapConfigData->totalNumLevels, state,
                                                        enabled)) {
        // A finished blocker is used up here. If the state stayed Completed, IsLevelBlocked would
        // report the next blocker level as open before its own wait had begun.
        if (state == BlockerState::Completed) {
            if (definition) definition->SetBlockerState(BlockerState::NotStarted);
            sagaMapWorldSpaceScrollView->CancelUnblockTimer();
        }
        if (animate) sagaMapWorldSpaceScrollView->PlayBlockAnimation(nullptr);
    }
    // Listeners are told on every call, even when neither state nor view changed, so they should
    // read the current state and not count calls.
    DelegateExtensions::InvokeNullCheck(onLevelBlockerStateUpdated);
}

// Records the new level and starts the wait only if that level is the blocked one. With blocker
// level 10, arriving at 10 stores InProgress and the time, while arriving at 9 changes just the
// displayed level. The view is not touched here.
void KivoEventsHubSagaMapWorldSpaceController::OnDealCompleted(int nextLevel, const DateTime& unblockTime,
                                                               int blockerLevel) {
    currentDisplayedLevel = nextLevel;
    if (nextLevel != blockerLevel) return;
    SetBlockerState(BlockerState::InProgress);
    SetBlockerUnblockTime(unblockTime);
}

int KivoEventsHubSagaMapWorldSpaceController::GetBlockerLevel() const {
    // -1 stands for no blocker definition; UnblockLevel takes any negative level as nothing to
    // open.
    if (!sagaMapConfigData || !sagaMapConfigData->blockerDefinition) return -1;
    return sagaMapConfigData->blockerDefinition->blockerLevel();
}

// The same rule as IsUnlockTargetBlocked, but for any level the caller names; without a definition
// no level is blocked.
bool KivoEventsHubSagaMapWorldSpaceController::IsLevelBlocked(int level) const {
    if (!sagaMapConfigData || !sagaMapConfigData->blockerDefinition) return false;
    const auto& definition = *sagaMapConfigData->blockerDefinition;
    return level == definition.blockerLevel() && definition.blockerTimerState() != BlockerState::Completed;
}

void KivoEventsHubSagaMapWorldSpaceController::UnblockLevel(Completion onComplete) {
    if (GetBlockerLevel() < 0) return;
    // Set before the animation starts, so IsLevelBlocked already answers false while it plays, and
    // UpdateBlockedLevel in the callback finds Completed and can clear it.
    SetBlockerState(BlockerState::Completed);
    if (sagaMapWorldSpaceScrollView) {
        sagaMapWorldSpaceScrollView->PlayUnblockAnimation({this, [this, onComplete] {
                                                               UpdateBlockedLevel(true);
                                                               DelegateExtensions::InvokeNullCheck(onComplete);
                                                           }});
    }
    // Listeners hear of the change here without waiting for the animation, and again from
    // UpdateBlockedLevel when the animation's callback runs.
    DelegateExtensions::InvokeNullCheck(onLevelBlockerStateUpdated);
}

// Writes to the definition shared through the config, so other holders of that config see the
// change. Without a definition the call does nothing.
void KivoEventsHubSagaMapWorldSpaceController::SetBlockerState(BlockerState state) {
    if (sagaMapConfigData && sagaMapConfigData->blockerDefinition)
        sagaMapConfigData->blockerDefinition->SetBlockerState(state);
}

// Stores the time only. The view's countdown receives it separately, through SetUnblockTime in
// InitializeLevelBlocker or EndTransition.
void KivoEventsHubSagaMapWorldSpaceController::SetBlockerUnblockTime(const DateTime& time) {
    if (sagaMapConfigData && sagaMapConfigData->blockerDefinition)
        sagaMapConfigData->blockerDefinition->SetBlockerUnblockTime(time);
}

void KivoEventsHubSagaMapWorldSpaceController::PlayBlockAnimation(Completion onComplete) {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->PlayBlockAnimation(std::move(onComplete));
}

bool KivoEventsHubSagaMapWorldSpaceController::ShouldActivateRewardedVideo() const {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads || !ads->AreRewardedVideoAdsEnabled()) return false;
    if (!sagaMapConfigData || !sagaMapConfigData->blockerDefinition) return false;
    const auto& definition = *sagaMapConfigData->blockerDefinition;
    if (definition.blockerTimerState() == BlockerState::Completed) return false;
    const int level = definition.blockerLevel();
    // The offer holds on the blocked level and on the one just before it: with blocker level 10,
    // displayed levels 9 and 10 give true, 8 and 11 give false.
    return currentDisplayedLevel == level || currentDisplayedLevel + 1 == level;
}

// A wait that runs out takes the same route as an explicit unblock, animation and notifications
// included.
void KivoEventsHubSagaMapWorldSpaceController::OnBlockerTimerReachedZero() { UnblockLevel(nullptr); }

// ---- clouds and the rest handed to the strip

void KivoEventsHubSagaMapWorldSpaceController::SetCloudLevel(int level) {
    if (!sagaMapWorldSpaceScrollView) return;
    // The last level and anything beyond it become -1, the value GetCloudLevel also returns when
    // there is no view. With 60 levels, 59 is passed on and 60 turns into -1.
    if (sagaMapConfigData && level >= sagaMapConfigData->totalNumLevels) level = -1;
    sagaMapWorldSpaceScrollView->SetCloudLevel(level);
}

void KivoEventsHubSagaMapWorldSpaceController::ClearClouds() {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->ClearClouds();
}

int KivoEventsHubSagaMapWorldSpaceController::GetCloudLevel() const {
    return sagaMapWorldSpaceScrollView ? sagaMapWorldSpaceScrollView->GetCloudLevel() : -1;
}

// The fallback without a view is 0 here, not the -1 used for the cloud level.
int KivoEventsHubSagaMapWorldSpaceController::GetNodeLocation(int level) const {
    return sagaMapWorldSpaceScrollView ? sagaMapWorldSpaceScrollView->GetNodeLocation(level) : 0;
}

void KivoEventsHubSagaMapWorldSpaceController::UpdatePropsZoneGuideObjectVisibility(bool visible) {
    if (sagaMapWorldSpaceScrollView) sagaMapWorldSpaceScrollView->UpdatePropsZoneGuideObjectVisibility(visible);
}

void KivoEventsHubSagaMapWorldSpaceController::Cleanup() {
    sagaMapConfigData = nullptr;
    // Done before the node is destroyed: ending the hold completes the timer, whose callback takes
    // this object's delegate off the game manager. Otherwise the manager would keep a delegate to
    // a destroyed map.
    EndFrameRateLimiterBlock();
    Destroy(&node());
    DelegateExtensions::InvokeNullCheck(OnSagaMapDestroyed);
}
