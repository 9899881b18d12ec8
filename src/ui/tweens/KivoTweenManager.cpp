#include "ui/tweens/KivoTweenManager.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoTweenManager) {}

bool KivoTweenManager::logsErrorsToCrashlytics = false;

namespace {
const bool kResetsFlag = (StaticReset::Register([] { KivoTweenManager::logsErrorsToCrashlytics = false; }), true);

std::string Describe(const std::exception* e) { return e ? KivoLogger::TypeNameOf(*e) + ": " + e->what() : "unknown"; }
}  // namespace

void KivoTweenManager::StartTween(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) {
        KivoLogger::LogError("Attempting to add a null tweener");
        return;
    }
    if (!tweenersToAdd.Add(tweener)) return;
    // Ended but not yet gone (restarted in the frame it finished): it stays managed and runs
    // again, as one restarted from its own completion does, instead of being dropped unrun.
    tweenersToRemove.Remove(tweener);
    tweener->OnTweenScheduledToStart();
    if (tweener->delay() <= 0) {
        blockFrameRateTweenerActive |= tweener->blockFrameRateLimiter();
        tweener->SampleTween(0, false);
    }
}

bool KivoTweenManager::IsTweenerWaitingToStart(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) {
        KivoLogger::LogError("Attempting to check if a null tweener has started");
        return false;
    }
    return tweenersToAdd.Contains(tweener);
}

void KivoTweenManager::RemoveTweener(const Shared<KivoTweenerBase>& tweener, bool argTweenValueToEnd,
                                     bool argCallOnComplete) {
    if (!tweener) {
        KivoLogger::LogError("Attempting to remove a null tweener");
        return;
    }
    if (tweenersToRemove.Contains(tweener)) return;
    // Keep the tweener alive through its own callbacks, whoever else lets go of it.
    Shared<KivoTweenerBase> keep = tweener;
    keep->EndTween(argTweenValueToEnd, argCallOnComplete);
    if (managedTweeners.Contains(keep)) tweenersToRemove.Add(keep);
    tweenersToAdd.Remove(keep);
}

void KivoTweenManager::ResetTweener(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) {
        KivoLogger::LogError("Attempting to reset a null tweener");
        return;
    }
    tweenersToRemove.Remove(tweener);
    tweener->Reset();
}

void KivoTweenManager::KeepStoppedTweenerEnded(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) return;
    if (managedTweeners.Contains(tweener)) {
        tweener->tweenCompleted_ = true;
        tweenersToRemove.Add(tweener);
    } else if (tweenersToAdd.Remove(tweener)) {
        tweener->tweenCompleted_ = true;
    }
}

void KivoTweenManager::DoFirstUpdate() {
    if (auto game = KivoGameManagerBase::instance())
        game->AddFrameRateLimiterBlocker({this, &KivoTweenManager::AreBlockFrameRateTweenersActive});
}

void KivoTweenManager::DoUpdate(KivoTimeVals timeVals) {
    // Join and leave walk snapshots and guard each tweener: one failing hook must not stop every
    // tween for good. Whatever is started or removed meanwhile waits for the next tick.
    auto joining = tweenersToAdd.Snapshot();
    tweenersToAdd.Clear();
    for (auto& tweener : joining) {
        if (!managedTweeners.Add(tweener)) continue;
        try {
            tweener->DoFirstUpdate();
        } catch (const std::exception& e) {
            KivoLogger::LogErrorFormat("Exception during tween's DoFirstUpdate function: {0}", Describe(&e));
        }
    }

    auto leaving = tweenersToRemove.Snapshot();
    tweenersToRemove.Clear();
    for (auto& tweener : leaving) {
        // Removed again by an earlier cleanup in this walk: its cleanup has run already.
        if (!managedTweeners.Remove(tweener)) continue;
        try {
            tweener->TweenRemovedFromManager();
        } catch (const std::exception& e) {
            KivoLogger::LogErrorFormat("Exception during tween's TweenRemovedFromManager function: {0}", Describe(&e));
        }
    }

    blockFrameRateTweenerActive = false;
    for (auto& tweener : managedTweeners) {
        try {
            tweener->DoUpdate(timeVals);
        } catch (const std::exception& e) {
            if (logsErrorsToCrashlytics)
                KivoLogger::LogErrorFormatAsException("[TweenManager]: {0}", Describe(&e));
            else
                KivoLogger::LogErrorFormat("Exception during tween's DoUpdate function: {0}", Describe(&e));
        }
        blockFrameRateTweenerActive |= tweener->blockFrameRateLimiter();
        if (tweener->tweenCompleted()) tweenersToRemove.Add(tweener);
    }
    // A tween in its delay moves nothing yet: the app's loop must not sleep through its start.
    if (managedTweeners.Count() > 0 || tweenersToAdd.Count() > 0) EngineLoop::instance().StayAwake();
}
