/*
 * Places, times and animates the barrier on a blocked level. ConfigureBlocker comes first: it
 * stores the callback for the end of the countdown and the scale that PlayBlockAnimation later
 * grows back to. SetUnblockTime then shows the countdown, which UpdateTimer refreshes and which
 * raises the callback at zero. PlayUnblockAnimation hides the countdown, plays the break and puts
 * the barrier back in its whole pose for the next use.
 */
#include "events/framework/maps/blockers/KivoSagaMapBlockerBase.h"

#include "core/time/KivoDateTime.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoSagaMapBlockerBase) {
    using C = KivoSagaMapBlockerBase;
    r.Field("timerText", &C::timerText);
    r.Field("timerObjectContainer", &C::timerObjectContainer);
    r.Field("blockerAnimation", &C::blockerAnimation);
    r.Field("blockerDisappearAnimationClip", &C::blockerDisappearAnimationClip);
    r.Field("blockAnimationEasing", &C::blockAnimationEasing);
    r.Field("blockAnimationDuration", &C::blockAnimationDuration);
}

void KivoSagaMapBlockerBase::ConfigureBlocker(BlockerTimerEvent onBlockerTimerFinished) {
    ResetBlocker();
    onBlockerTimerReachedZero = std::move(onBlockerTimerFinished);
    // Read after the reset, so that a scale the clip animates is taken from the whole barrier and
    // not from a half-broken one.
    blockerScale = transform().localScale();
    node().SetActive(false);
}

void KivoSagaMapBlockerBase::ResetBlocker() {
    KivoSagaMapNodeButtonEffects::SampleClip(blockerAnimation, blockerDisappearAnimationClip, 0);
    if (timerObjectContainer) timerObjectContainer->SetActive(false);
}

void KivoSagaMapBlockerBase::SetUnblockTime(const DateTime& time) {
    unblockTime = time;
    if (timerObjectContainer) timerObjectContainer->SetActive(true);
}

void KivoSagaMapBlockerBase::CancelUnblockTimer() {
    if (timerObjectContainer) timerObjectContainer->SetActive(false);
}

void KivoSagaMapBlockerBase::StandOver(Behaviour* blockedNode) {
    if (!blockedNode) {
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    // The barrier becomes a sibling of the node, so it follows whatever moves their parent.
    transform().SetParent(blockedNode->transform().parent());
    transform().setPosition(blockedNode->transform().position());
}

void KivoSagaMapBlockerBase::UpdateTimer() {
    // A hidden countdown stops here, so CancelUnblockTimer also silences the callback as long as
    // the text lies under the container.
    if (!timerText || !timerText->node().activeInHierarchy()) return;
    double remaining = KivoDateTime::RealTimeUntil(unblockTime).totalSeconds();
    int seconds = 0;
    if (remaining <= 0) {
        DelegateExtensions::InvokeNullCheck(onBlockerTimerReachedZero);
    } else {
        // The fraction is dropped: 59.9 seconds left shows as 59, and 0.4 shows as 0 without
        // raising the callback yet. The cap comes before the cast because converting a double too
        // large for an int is undefined.
        seconds = remaining >= 2147483647.0 ? 2147483647 : static_cast<int>(remaining);
    }
    timerStringBuilder.clear();
    KivoLocalization::AppendTimeStringHours(seconds, timerStringBuilder);
    if (timerText) timerText->setText(timerStringBuilder);
}

void KivoSagaMapBlockerBase::PlayBlockAnimation(Delegate<void()> onComplete) {
    // Zeroed at once, so the barrier is not seen at full size before the tween takes its first
    // step.
    transform().setLocalScale(Vector3::zero());
    KivoScaleTweener::GetPooledTween(Vector3::zero(), blockerScale, Ref<Transform>(&transform()), false,
                                     blockAnimationDuration, 0, blockAnimationEasing, std::move(onComplete))
        ->Start();
}

void KivoSagaMapBlockerBase::PlayUnblockAnimation(Delegate<void()> onComplete) {
    if (timerObjectContainer) timerObjectContainer->SetActive(false);
    KivoSagaMapNodeButtonEffects::PlayCoreSound(&KivoCoreAudioHooks::sagaMapBlockerBreak);
    if (!blockerDisappearAnimationClip || !blockerAnimation) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    auto tween = KivoEngineAnimationTweener::GetPooledTween(blockerAnimation, blockerDisappearAnimationClip, 0,
                                                            TweenEasing::Linear,
                                                            {this, [this, onComplete] {
                                                                 // The order matters when the callback starts a new
                                                                 // countdown: ResetBlocker hides the timer container,
                                                                 // so a countdown shown before the reset is hidden
                                                                 // again, and one shown after it stays.
                                                                 if (CallsBackBeforeReset()) {
                                                                     DelegateExtensions::InvokeNullCheck(onComplete);
                                                                     ResetBlocker();
                                                                 } else {
                                                                     ResetBlocker();
                                                                     DelegateExtensions::InvokeNullCheck(onComplete);
                                                                 }
                                                             }});
    if (tween) tween->Start();
}
