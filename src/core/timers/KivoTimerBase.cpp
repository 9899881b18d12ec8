/*
 * Timers advance by the real time of each tick, or by counting ticks, and call their delegate when
 * the target is reached. Start hands a new timer to the manager, which must exist for it to be
 * taken on.
 */
#include "core/timers/KivoTimerBase.h"

#include "core/timers/KivoTimerManager.h"

#include <limits>

// Resumes a paused timer in place; in any state other than these two it changes nothing. Without a
// manager a new timer stays unstarted, so a later call can still start it.
Shared<KivoTimerBase> KivoTimerBase::Start() {
    std::shared_ptr<KivoTimerBase> self = weak_from_this().lock();
    if (!self) throw InvalidOperationException("A timer must be made with MakeShared before it is started");
    Shared<KivoTimerBase> shared(self);
    if (currentState_ == States::NotStarted) {
        if (auto manager = KivoTimerManager::instance()) manager->StartTimer(shared);
    } else if (currentState_ == States::Paused) {
        currentState_ = States::Running;
    }
    return shared;
}

void KivoTimerBase::StopAndCallCompleteDelegate() { Complete(); }

void KivoTimerBase::Complete() {
    currentState_ = States::Stop;
    // A copy is called, so the callback may replace delOnComplete while it runs. The state is
    // already Stop by then.
    auto callback = delOnComplete;
    callback(*this);
}

void KivoCountdownTimer::DoUpdate(KivoTimeVals timeVals) {
    time_ -= timeVals.deltaRealTime();
    if (time_ <= 0.0f) {
        // Clamped first, so the callback reads 0 and not the overshoot.
        time_ = 0.0f;
        Complete();
    }
}

void KivoCountupTimer::DoUpdate(KivoTimeVals timeVals) {
    time_ += timeVals.deltaRealTime();
    if (targetTime_ != INFINITE_COUNT_UP_TIME && time_ >= targetTime_) {
        time_ = targetTime_;
        Complete();
    }
}

float KivoCountupTimer::SecondsLeft() const {
    return targetTime_ == INFINITE_COUNT_UP_TIME ? std::numeric_limits<float>::infinity() : targetTime_ - time_;
}

float KivoMockTimer::SecondsLeft() const { return std::numeric_limits<float>::infinity(); }

// The negated comparison refuses NaN as well.
KivoIntervalTimer::KivoIntervalTimer(float intervalSeconds, OnTimerCompleteCallback onComplete)
    : KivoTimerBase(0.0f, intervalSeconds, std::move(onComplete)), nextIntervalTime_(intervalSeconds) {
    // An interval of zero would fire for ever within one tick.
    if (!(intervalSeconds > 0.0f)) throw ArgumentOutOfRangeException("The interval of a timer must be above 0");
}

void KivoIntervalTimer::DoUpdate(KivoTimeVals timeVals) {
    time_ += timeVals.deltaRealTime();
    // A long tick fires once for each interval it covers: with an interval of 2, going from 1 to 7
    // fires for 2, 4 and 6 and leaves 8 as the next.
    while (time_ >= nextIntervalTime_) {
        nextIntervalTime_ += targetTime_;
        auto callback = delOnComplete;
        callback(*this);
    }
}

void KivoFrameTimer::DoUpdate(KivoTimeVals) {
    ++currentFrameCount;
    if (currentFrameCount >= targetFrameCount) Complete();
}
