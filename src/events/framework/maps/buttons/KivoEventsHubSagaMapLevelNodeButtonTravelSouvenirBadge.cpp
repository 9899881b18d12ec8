/*
 * Runs the animated shop on a badge level: it idles in a loop, answers taps, opens when unlocked
 * and plays a clip for awarded coins. PlayNodeAnimation plays a named clip and chains the next
 * through its callback, while currentClip_ and running_ record what plays. A new sequence begins
 * with StopNodeAnimation, which also makes taps wait until idle plays again. Taps count only
 * during the idle clip and before the state is Achieved, so UpdateState, which can hold that state
 * back, also decides when they end.
 */
#include "events/framework/maps/buttons/KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge) {
    using C = KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge;
    r.Field("markerPosition", &C::markerPosition);
    r.Field("animation", &C::animation);
    r.Field("badgeButton", &C::badgeButton);
    r.Field("highestUnlockLevelEffect", &C::highestUnlockLevelEffect);
    r.Op("PlayBadgeNodeTapAnimation", &C::PlayBadgeNodeTapAnimation);
}

void KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::Init(Shared<KivoEventsHubSagaMapConfigData> config) {
    KivoEventsHubSagaMapNodeButtonBase::Init(std::move(config));
    if (badgeButton) badgeButton->onClick.AddListener({this, [this] { PlayBadgeNodeTapAnimation(); }});
}

void KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::UpdateState(int levelNumber, NodeState state, bool) {
    KivoEventsHubSagaMapWorldSpaceController* map =
        sagaMapConfigData ? sagaMapConfigData->sagaMapController.get() : nullptr;
    // The path's right-hand slots face the shop the other way; a button reused at another slot faces
    // forward again.
    if (map) {
        const int slot = map->GetNodeLocation(levelNumber);
        transform().setLocalEulerAngles(Vector3(0, slot == 3 || slot == 4 ? 180.0f : 0.0f, 0));
    }
    if (levelNumber != displayedLevelNumber) displayedLevelNumber = levelNumber;
    // The shop just won stays open until the walk to the next level is over.
    Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::IsFeatureAvailable()
                                                        ? KivoTravelSouvenirEventsManager::instance()
                                                        : Ref<KivoTravelSouvenirEventsManager>();
    const bool justWon = state == NodeState::Achieved && map && map->isUnlockNextLevelTransitionInProgress &&
                         souvenir && souvenir->highestUnlockedLevel() == levelNumber + 1;
    // While the state is held back, currentState keeps its former value, so a shop that took taps
    // still takes them, though UpdateVisualState gets the new state. For level 12 this needs the
    // transition to be running and the highest unlocked level to be 13. An Achieved update after
    // the transition is stored as usual.
    if (!justWon) currentState = state;
    UpdateVisualState(state);
}

void KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::StopNodeAnimation() {
    if (running_) {
        // Taken out of the member first, so that running_ no longer holds this tween while Remove
        // runs.
        auto tween = std::move(running_);
        tween->Remove(false, false);
    }
    if (animation) animation->Stop();
    currentClip_.clear();
}

void KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::PlayNodeAnimation(const std::string& clipName,
                                                                               PlayStyle playStyle,
                                                                               OnCompleteCallback onComplete) {
    ClipState* state = animation ? animation->state(clipName) : nullptr;
    // A missing clip counts as finished at once, so a chain goes on: without an opening clip, the
    // unlock passes straight to idle and then to its callback.
    if (!state || !state->clip) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    currentClip_ = clipName;
    running_ =
        KivoEngineAnimationTweener::GetPooledTween(animation, state->clip, 0, KivoTweenerBase::TweenEasing::Linear,
                                                   {this,
                                                    [this, onComplete] {
                                                        // Cleared before the callback, because the callback
                                                        // may start the next clip and store its tween in
                                                        // running_; clearing afterwards would drop that new
                                                        // tween.
                                                        running_.reset();
                                                        DelegateExtensions::InvokeNullCheck(onComplete);
                                                    }},
                                                   playStyle);
    if (running_) running_->Start();
}

void KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::PlayBadgeNodeTapAnimation() {
    // A second tap during the tap clip does nothing, since currentClip_ is then TAP_CLIP; the same
    // holds while the opening or the award clip is current.
    if (currentClip_ != IDLE_CLIP || currentState == NodeState::Achieved) return;
    ClipState* idle = animation ? animation->state(IDLE_CLIP) : nullptr;
    // Checked before anything is stopped, since the tap clip hands back to idle when it ends.
    if (!idle || !idle->clip) return;
    StopNodeAnimation();
    PlayNodeAnimation(TAP_CLIP, PlayStyle::Once,
                      {this, [this] { PlayNodeAnimation(IDLE_CLIP, PlayStyle::Loop, nullptr); }});
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    // An empty list is ruled out here because the pick below indexes into it.
    if (hooks && audio && !hooks->travelSouvenirSagamapShopTap.empty()) {
        auto& taps = hooks->travelSouvenirSagamapShopTap;
        audio->PlayAudioHook(&taps[size_t(Random::shared().Range(0, int(taps.size())))]);
    }
}

void KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::PlayUnlockAnimation(float, OnCompleteCallback onComplete) {
    StopNodeAnimation();
    KivoSagaMapNodeButtonEffects::PlayCoreSound(&KivoCoreAudioHooks::travelSouvenirSagamapShopUnlock);
    PlayNodeAnimation(OPENING_CLIP, PlayStyle::Once, {this, [this, onComplete] {
                                                          // Idle starts before the caller is told, so a
                                                          // callback that begins another sequence, such as the
                                                          // token animation, replaces idle instead of being
                                                          // replaced by it.
                                                          PlayNodeAnimation(IDLE_CLIP, PlayStyle::Loop, nullptr);
                                                          DelegateExtensions::InvokeNullCheck(onComplete);
                                                      }});
}

void KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::PlayBadgeTokenAnimation(OnCompleteCallback onComplete) {
    StopNodeAnimation();
    KivoSagaMapNodeButtonEffects::PlayCoreSound(&KivoCoreAudioHooks::travelSouvenirSagamapTokens);
    // Nothing returns to idle here: currentClip_ stays on the award clip, so taps are ignored
    // until the idle clip is played again.
    PlayNodeAnimation(AWARD_COINS_CLIP, PlayStyle::Once, std::move(onComplete));
}

void KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::ToggleHighestLevelEffect(bool show, bool hideImmediately) {
    KivoSagaMapNodeButtonEffects::ToggleHighestLevelEffect(*this, highestUnlockLevelEffect, show, hideImmediately);
}

bool KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::DoesHighestLevelEffectRepeat() {
    return KivoSagaMapNodeButtonEffects::DoesEffectRepeat(highestUnlockLevelEffect);
}

Transform& KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge::GetMarkerPosition() {
    // Without a marker the button's own transform serves, which UpdateState may have turned by 180
    // degrees.
    return markerPosition ? *markerPosition : transform();
}
