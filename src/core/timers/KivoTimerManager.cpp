/*
 * Takes each timer through a tick in stages: waiting timers join the managed list, timers noted as
 * stopped in the previous tick leave it, and the running ones advance. The typed start methods
 * build a timer and hand it to StartTimer, which only queues it, so the managed list does not grow
 * while DoUpdate walks it. At the end of a tick the app's loop is told when the nearest running
 * timer needs it again.
 */
#include "core/timers/KivoTimerManager.h"

#include <algorithm>
#include <limits>

#include "engine/host/EngineLoop.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoTimerManager) {}

namespace {
bool Holds(const std::vector<Shared<KivoTimerBase>>& list, const Shared<KivoTimerBase>& timer) {
    return std::find(list.begin(), list.end(), timer) != list.end();
}
}  // namespace

void KivoTimerManager::StartTimer(const Shared<KivoTimerBase>& timer) {
    // Only the waiting list is searched here; a timer that is already managed is caught in
    // DoUpdate.
    if (!timer || Holds(timersToAdd, timer)) return;
    timersToAdd.push_back(timer);
}

Shared<KivoCountdownTimer> KivoTimerManager::StartCountdownTimer(float seconds,
                                                                 KivoTimerBase::OnTimerCompleteCallback onComplete) {
    auto timer = MakeShared<KivoCountdownTimer>(seconds, std::move(onComplete));
    StartTimer(timer);
    return timer;
}

Shared<KivoCountupTimer> KivoTimerManager::StartCountupTimer(float targetSeconds,
                                                             KivoTimerBase::OnTimerCompleteCallback onComplete) {
    auto timer = MakeShared<KivoCountupTimer>(targetSeconds, 0.0f, std::move(onComplete));
    StartTimer(timer);
    return timer;
}

Shared<KivoIntervalTimer> KivoTimerManager::StartIntervalTimer(float intervalSeconds,
                                                               KivoTimerBase::OnTimerCompleteCallback onComplete) {
    auto timer = MakeShared<KivoIntervalTimer>(intervalSeconds, std::move(onComplete));
    StartTimer(timer);
    return timer;
}

Shared<KivoFrameTimer> KivoTimerManager::StartFrameTimer(int ticks, KivoTimerBase::OnTimerCompleteCallback onComplete) {
    auto timer = MakeShared<KivoFrameTimer>(ticks, std::move(onComplete));
    StartTimer(timer);
    return timer;
}

void KivoTimerManager::DoUpdate(KivoTimeVals timeVals) {
    for (const auto& timer : timersToAdd) {
        // A timer stopped while it was still waiting is dropped here and never ticks.
        if (!timer || timer->currentState() == KivoTimerBase::States::Stop) continue;
        if (!Holds(managedTimers, timer)) managedTimers.push_back(timer);
        if (timer->currentState() == KivoTimerBase::States::NotStarted) {
            timer->SetTimerState(KivoTimerBase::States::Running);
        }
    }
    timersToAdd.clear();

    // A timer that completes in tick 5 is noted in tick 6 and erased in tick 7.
    for (const auto& timer : timersToRemove) std::erase(managedTimers, timer);
    timersToRemove.clear();

    // By index: a callback may start timers (they wait in timersToAdd) or stop others.
    for (size_t i = 0; i < managedTimers.size(); ++i) {
        // The copied Shared keeps the timer alive through its own callback.
        Shared<KivoTimerBase> timer = managedTimers[i];
        switch (timer->currentState()) {
            case KivoTimerBase::States::Running:
                timer->DoUpdate(timeVals);
                break;
            case KivoTimerBase::States::Stop:
                timersToRemove.push_back(timer);
                break;
            default:
                break;
        }
    }
    // The app's loop sleeps while nothing moves: it wakes for the nearest timer.
    float nearest = timersToAdd.empty() ? std::numeric_limits<float>::infinity() : 0.0f;
    // With 2.5 and 0.8 seconds left the loop wakes in 0.8; a running frame timer answers 0, so the
    // next tick follows at once.
    for (const auto& timer : managedTimers)
        if (timer->currentState() == KivoTimerBase::States::Running) nearest = std::min(nearest, timer->SecondsLeft());
    if (nearest < std::numeric_limits<float>::infinity()) EngineLoop::instance().WakeIn(std::max(0.0f, nearest));
}
