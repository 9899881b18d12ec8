// The bodies of the walk to a newly won level; included by the two maps' sources, which instantiate it.
#pragma once
#include <utility>

#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/world/KivoSagaMapUnlockTransition.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoCoreAudioHooks.h"

// Starts a chain of steps: pause, scroll, pause, path fill with marker move, unlock animation,
// then EndTransition. For target level 8 the previous node is 7. Whether the target is blocked is
// read once here and handed along, so a countdown that ends on the way does not change how the
// walk finishes.
template <class Self>
void KivoSagaMapUnlockTransition<Self>::StartUnlockTransition(Completion onComplete) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DisableInput();
    if (auto* view = self().sagaMapWorldSpaceScrollView.get())
        if (auto previous = view->GetNodeForLevel(self().UnlockTargetLevel() - 1))
            self().ShowPreviousNodeButton(*previous, true);
    const bool targetBlocked = self().IsUnlockTargetBlocked();
    AfterPause([this, targetBlocked, onComplete] { TransitionScroll(targetBlocked, onComplete); });
}

template <class Self>
void KivoSagaMapUnlockTransition<Self>::TransitionScroll(bool targetBlocked, Completion onComplete) {
    auto afterScroll = [this, targetBlocked, onComplete] {
        AfterPause([this, targetBlocked, onComplete] { TransitionFill(targetBlocked, onComplete); });
    };
    auto* view = self().sagaMapWorldSpaceScrollView.get();
    // With no view there is nothing to scroll, but the chain goes on so that the caller's callback
    // is still reached.
    if (!view) {
        afterScroll();
        return;
    }
    view->AttemptToScrollSagaMapToLevel(self().UnlockTargetLevel(), {&self(), afterScroll});
}

template <class Self>
void KivoSagaMapUnlockTransition<Self>::TransitionFill(bool targetBlocked, Completion onComplete) {
    auto* view = self().sagaMapWorldSpaceScrollView.get();
    if (!view) {
        self().EndTransition(targetBlocked, std::move(onComplete));
        return;
    }
    const int level = self().UnlockTargetLevel();
    if (auto previous = view->GetNodeForLevel(level - 1)) self().ShowPreviousNodeButton(*previous, false);
    auto segment = view->GetPathSegmentStartingAtLevel(level - 1);
    // Without a path into the target level the walk ends here, with no sound, marker move or
    // unlock animation.
    if (!segment) {
        self().EndTransition(targetBlocked, std::move(onComplete));
        return;
    }
    self().PlayUnlockMovementSound();
    // Marker and path fill share duration and curve, so they advance together. The marker gets no
    // callback, because the fill's completion drives the next step.
    view->MoveLevelMarkerToNode(level, self().pathFillDuration, self().pathFillTweenCurve, 0, nullptr);
    auto filled = [this, targetBlocked, onComplete] {
        // View and node are looked up again, since either may have gone while the path was
        // filling. The node type is deduced because it depends on the map class.
        auto* view = self().sagaMapWorldSpaceScrollView.get();
        decltype(view->GetNodeForLevel(0)) target;
        if (view) target = view->GetNodeForLevel(self().UnlockTargetLevel());
        if (!target) {
            self().EndTransition(targetBlocked, onComplete);
            return;
        }
        self().OnMarkerLanded(*target);
        target->PlayUnlockAnimation(
            {&self(), [this, targetBlocked, onComplete] { self().EndTransition(targetBlocked, onComplete); }});
    };
    Shared<KivoGenericTweener> fill =
        segment->GetPathFillTween(self().pathFillDuration, 0, self().pathFillTweenCurve, {&self(), filled});
    // If the segment yields no tween, the completion step is run directly; otherwise the walk
    // would stop here and EndTransition would not be called.
    if (fill)
        fill->Start();
    else
        filled();
}

// Without a timer manager the next step comes at once.
template <class Self>
template <class Next>
void KivoSagaMapUnlockTransition<Self>::AfterPause(Next next) {
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) {
        next();
        return;
    }
    transitionTimer_ = timers->StartCountdownTimer(Self::TRANSITION_PAUSE, {&self(), [this, next](KivoTimerBase&) {
                                                                                // Cleared before the next step, which may begin
                                                                                // another pause and store its timer in this same
                                                                                // field; clearing afterwards would drop that new
                                                                                // timer.
                                                                                transitionTimer_ = nullptr;
                                                                                next();
                                                                            }});
}
