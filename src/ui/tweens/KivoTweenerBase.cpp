/*
 * Drives one tweener from start to cleanup. Init configures it, Start hands it to
 * KivoTweenManager, and DoUpdate moves _tweenFactor by the elapsed time and passes it through
 * SampleTween to PerformTween. EndTween marks completion and tells the listeners;
 * TweenRemovedFromManager then runs cleanup and strips pooled tweeners. The sign of
 * _tweenAmountPerDelta holds the direction, and the started and completed flags decide what the
 * next update does.
 */
#include "ui/tweens/KivoTweenerBase.h"

#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/base/StaticReset.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

void KivoTweenerPoolRegisterReset(std::function<void()> reset) { StaticReset::Register(std::move(reset)); }

KivoTweenerBase::KivoTweenerBase() = default;
KivoTweenerBase::~KivoTweenerBase() = default;

// Null while no Shared handle owns the object, for example during construction, so callers must
// check it.
Shared<KivoTweenerBase> KivoTweenerBase::self() { return Shared<KivoTweenerBase>(weak_from_this().lock()); }

void KivoTweenerBase::Init(float argDuration, float argDelay, TweenEasing argEasingStyle,
                           OnTweenCompletedCallback argOnComplete, PlayStyle argPlayStyle,
                           Shared<AnimationCurve> argAnimCurve, float argRuntime) {
    delay_ = argDelay;
    duration_ = argDuration;
    style_ = argPlayStyle;
    easing_ = argEasingStyle;
    runtimeLimit_ = argRuntime;
    // A curve without keys would flatten every sample; keep the previous one instead.
    if (argAnimCurve && argAnimCurve->length() > 0) animationCurve_ = std::move(argAnimCurve);
    // Only completion callbacks are replaced here; start and cleanup callbacks stay.
    completeCallbacks.clear();
    if (argOnComplete.isSet()) completeCallbacks.push_back(std::move(argOnComplete));
    tweenStarted_ = false;
    tweenCompleted_ = false;
    _tweenFactor = 0;
    blockFrameRateLimiter_ = true;
    _tweenAmountPerDelta = 0;
    runtime_ = 0;
    lastKnownDuration = 0;
    countdownDelayTime = 0;
    speedTimeScale_ = 1;
}

void KivoTweenerBase::Start() {
    auto me = self();
    if (!me) {
        KivoLogger::LogError("[KivoTweenerBase] Only a tweener held in a Shared handle can be started.");
        return;
    }
    if (auto manager = KivoTweenManager::instance()) manager->StartTween(me);
}

// Without a handle or a manager the tweener is ended directly, and in that case its cleanup
// callbacks do not run.
void KivoTweenerBase::Remove(bool argTweenValueToEnd, bool argCallOnComplete) {
    auto me = self();
    auto manager = KivoTweenManager::instance();
    if (me && manager)
        manager->RemoveTweener(me, argTweenValueToEnd, argCallOnComplete);
    else
        EndTween(argTweenValueToEnd, argCallOnComplete);
}

// Keeps the sign, so a new duration does not turn the tween round. Duration 0.5 gives a step of 2
// per second; changed to 2 while running backwards, it becomes -0.5.
void KivoTweenerBase::RecomputeAmountPerDelta() {
    if (duration_ == lastKnownDuration) return;
    lastKnownDuration = duration_;
    float amount = std::fabs(1.0f / duration_);
    _tweenAmountPerDelta = _tweenAmountPerDelta < 0 ? -amount : amount;
}

float KivoTweenerBase::tweenAmountPerDelta() {
    RecomputeAmountPerDelta();
    return _tweenAmountPerDelta;
}

void KivoTweenerBase::setTweenFactor(float v) { _tweenFactor = Clamp01(v); }

// Also true for a tweener that was started but has not joined the manager's tick yet.
bool KivoTweenerBase::tweenRunning() const {
    if (tweenCompleted_) return false;
    if (tweenStarted_) return true;
    auto manager = KivoTweenManager::instance();
    if (!manager) return false;
    auto me = const_cast<KivoTweenerBase*>(this)->self();
    return me && manager->IsTweenerWaitingToStart(me);
}

void KivoTweenerBase::Play(bool argPlayForwards) {
    RecomputeAmountPerDelta();
    _tweenAmountPerDelta = std::fabs(_tweenAmountPerDelta);
    _tweenForwards = argPlayForwards;
    if (!argPlayForwards) _tweenAmountPerDelta = -_tweenAmountPerDelta;
    _tweenFactor = _tweenAmountPerDelta < 0 ? 1.0f : 0.0f;
    tweenStarted_ = false;
    tweenCompleted_ = false;
    // A zero-time update acts as the first tick: it samples the starting value and, without a
    // delay, runs the start callbacks. Play does not register with the manager; Start does.
    DoUpdate(KivoTimeVals::ZERO);
}

void KivoTweenerBase::Reset() {
    // With the started flag cleared, the next DoUpdate counts the delay from zero and runs the
    // start callbacks again.
    tweenStarted_ = false;
    tweenCompleted_ = false;
    speedTimeScale_ = 1;
    _tweenFactor = _tweenAmountPerDelta < 0 ? 1.0f : 0.0f;
    SampleTween(_tweenFactor, false);
}

void KivoTweenerBase::TogglePlayDirection() {
    RecomputeAmountPerDelta();
    // At factor 0 the direction is always forwards, as there is nothing to go back to. Above 0 it
    // flips and goes on from the current factor.
    if (_tweenFactor > 0)
        _tweenAmountPerDelta = -_tweenAmountPerDelta;
    else
        _tweenAmountPerDelta = std::fabs(_tweenAmountPerDelta);
    tweenStarted_ = false;
    tweenCompleted_ = false;
}

void KivoTweenerBase::SetSpeedMultiplier(float argSpeedTimeScale) {
    if (argSpeedTimeScale <= 0) {
        KivoLogger::LogError("[KivoTweenerBase] Speed multiplier for tween should not be <= 0.");
        return;
    }
    speedTimeScale_ = argSpeedTimeScale;
}

void KivoTweenerBase::SetCurrentTweenFactor(float argTime, bool sampleTween) {
    _tweenFactor = Clamp01(argTime);
    if (sampleTween) SampleTween(_tweenFactor, false);
}

template <class D, class... A>
void KivoTweenerBase::Dispatch(std::vector<D>& callbacks, std::vector<D>& scratch, A&... args) {
    if (callbacks.empty()) return;
    // A callback may dispatch this list again (a restart that ends at once): each run walks a
    // list of its own, and gives the storage back afterwards.
    std::vector<D> calls;
    calls.swap(scratch);
    calls.assign(callbacks.begin(), callbacks.end());
    // Clearing releases what the callback copies hold, and the larger buffer is kept for the next
    // dispatch. The destructor does this even when a callback throws.
    struct GiveBack {
        std::vector<D>& calls;
        std::vector<D>& scratch;
        ~GiveBack() {
            calls.clear();
            if (scratch.capacity() < calls.capacity()) scratch.swap(calls);
        }
    } giveBack{calls, scratch};
    for (auto& callback : calls) callback(args...);
}

void KivoTweenerBase::EndTween(bool argTweenValueToEnd, bool argCallOnComplete) {
    // A second call does nothing, so completion is reported once per run.
    if (tweenCompleted_) return;
    _tweenFactor = Clamp01(_tweenFactor);
    std::exception_ptr sampleError;
    if (argTweenValueToEnd) {
        bool pingPong = style_ == PlayStyle::PingPong || style_ == PlayStyle::PingPongOnce;
        // Ping-pong styles finish where they began, at 0.
        float end = (!pingPong && _tweenForwards) ? 1.0f : 0.0f;
        try {
            SampleTween(end, true);
        } catch (...) {
            // Held back so that a failing last sample still completes the tween and its listeners
            // hear of it; it is thrown again at the end.
            sampleError = std::current_exception();
        }
    }
    // Set before the dispatch: listeners read this flag, and a callback that restarts the tweener
    // must not have its reset overwritten.
    tweenCompleted_ = true;
    if (argCallOnComplete) Dispatch(completeCallbacks, completeCallList);
    if (sampleError) std::rethrow_exception(sampleError);
}

// The custom method replaces the named easing, and the curve is then read at the eased value. The
// result is not clamped, so overshoot reaches PerformTween.
void KivoTweenerBase::SampleTween(float argTweenFactor, bool argIsFinished) {
    float factor = Clamp01(argTweenFactor);
    float eased = customEaseMethod.isSet() ? customEaseMethod(factor) : EaseValue(easing_, factor);
    if (animationCurve_) eased = animationCurve_->Evaluate(eased);
    PerformTween(eased, argIsFinished);
}

// While IsTweenReadyToEnd refuses, the tween stays alive and keeps sampling.
void KivoTweenerBase::EndCheck() {
    if (IsTweenReadyToEnd())
        EndTween(true, true);
    else
        SampleTween(_tweenFactor, false);
}

void KivoTweenerBase::DoUpdate(KivoTimeVals timeVals) {
    float dt = timeVals.deltaGameTime() * speedTimeScale_;
    // Added before the checks below, so the first tick and the delay count towards runtimeLimit_.
    runtime_ += dt;
    if (tweenCompleted_) return;
    RecomputeAmountPerDelta();
    bool delayJustEnded = false;
    if (!tweenStarted_) {
        tweenStarted_ = true;
        countdownDelayTime = 0;
        // The first tick moves nothing, so a long frame before it cannot skip the beginning.
        dt = 0;
        if (delay_ <= 0) {
            Dispatch(startCallbacks, startCallList);
            // A began callback may have ended or restarted the tweener.
            if (tweenCompleted_ || !tweenStarted_) return;
        }
    }
    if (countdownDelayTime < delay_) {
        countdownDelayTime += dt;
        if (countdownDelayTime < delay_) return;
        // Time past the delay is not lost. With delay 0.5, duration 1 and ticks of 0.2, the
        // countdown reaches 0.6 and the factor starts at 0.1.
        _tweenFactor += (countdownDelayTime - delay_) * _tweenAmountPerDelta;
        delayJustEnded = true;
    }
    if (delayJustEnded) {
        Dispatch(startCallbacks, startCallList);
        // A began callback may have ended or restarted the tweener.
        if (tweenCompleted_ || !tweenStarted_) return;
    } else if (duration_ < 0.0001f) {
        // A whole unit per tick replaces the time step. After Init with duration 0 the step stays
        // 0, and the factor would not move otherwise.
        _tweenFactor += 1;
    } else {
        _tweenFactor += dt * _tweenAmountPerDelta;
    }

    switch (style_) {
        case PlayStyle::Once:
            // Exactly 1 is still sampled; the tween ends on the next tick that passes it.
            if (duration_ == 0 || _tweenFactor > 1 || _tweenFactor < 0)
                EndCheck();
            else
                SampleTween(_tweenFactor, false);
            break;
        case PlayStyle::Loop:
            if (_tweenFactor > 1) {
                // Keeps the surplus, so 1.25 goes on at 0.25. The runtime limit is tested only at
                // this wrap, which lets a pass finish.
                _tweenFactor -= std::floor(_tweenFactor);
                if (runtime_ >= runtimeLimit_)
                    EndCheck();
                else
                    SampleTween(_tweenFactor, false);
            } else {
                SampleTween(_tweenFactor, false);
            }
            break;
        case PlayStyle::PingPong:
            if (_tweenFactor > 1) {
                // Reflects the surplus at the end: 1.25 becomes 0.75, now moving down. Below zero,
                // -0.25 becomes 0.25, and only there can the runtime limit end the tween.
                _tweenFactor = 1 - (_tweenFactor - std::floor(_tweenFactor));
                _tweenAmountPerDelta = -_tweenAmountPerDelta;
                SampleTween(_tweenFactor, false);
            } else if (_tweenFactor < 0) {
                _tweenFactor = -_tweenFactor - std::floor(-_tweenFactor);
                _tweenAmountPerDelta = -_tweenAmountPerDelta;
                if (runtime_ >= runtimeLimit_)
                    EndCheck();
                else
                    SampleTween(_tweenFactor, false);
            } else {
                SampleTween(_tweenFactor, false);
            }
            break;
        case PlayStyle::PingPongOnce:
            if (_tweenFactor > 1) {
                _tweenFactor = 1 - (_tweenFactor - std::floor(_tweenFactor));
                _tweenAmountPerDelta = -_tweenAmountPerDelta;
            }
            // After the turn the factor is back in range, so the tween ends on the way down, once
            // it drops below 0.
            if (duration_ == 0 || _tweenFactor > 1 || _tweenFactor < 0)
                EndCheck();
            else
                SampleTween(_tweenFactor, false);
            break;
        default:
            SampleTween(_tweenFactor, false);
            break;
    }
}

void KivoTweenerBase::TweenRemovedFromManager() {
    if (wasFetchedFromPool_)
        CleanupTweenForReuse();
    else
        Dispatch(cleanupCallbacks, cleanupCallList, *this);
}

void KivoTweenerBase::CleanupTweenForReuse() {
    // Has to run first, since the lines below clear the cleanup list and the state its listeners
    // may read.
    Dispatch(cleanupCallbacks, cleanupCallList, *this);
    tweenStarted_ = false;
    tweenCompleted_ = false;
    animationCurve_.reset();
    customEaseMethod = nullptr;
    speedTimeScale_ = 1;
    startCallbacks.clear();
    completeCallbacks.clear();
    cleanupCallbacks.clear();
}

void KivoTweenerBase::PooledTweenerFetch(KivoTweenerBase& tweener) {
    tweener.autoReturnBackToPool_ = false;
    // This flag makes TweenRemovedFromManager strip the tweener for its next use.
    tweener.wasFetchedFromPool_ = true;
}

void KivoTweenerBase::SetOnTweenCompleted(OnTweenCompletedCallback callback) {
    // Drops the callbacks already in the list, so call this before others start listening.
    completeCallbacks.clear();
    onTweenCompleted.Add(std::move(callback));
}
