#pragma once
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "core/timers/KivoTimerBase.h"

/// Ticks every started timer once per framework tick. Timers started before a tick already run
/// in it; one started from a callback runs from the next tick. Nothing is saved.
class KivoTimerManager : public KivoSingletonManagerBehaviour<KivoTimerManager> {
    CORVANE_OBJECT(KivoTimerManager, KivoSingletonManagerBehaviour<KivoTimerManager>)
  public:
    /// Ignores none and a timer already waiting to be taken in.
    void StartTimer(const Shared<KivoTimerBase>& timer);
    Shared<KivoCountdownTimer> StartCountdownTimer(float seconds, KivoTimerBase::OnTimerCompleteCallback onComplete);
    Shared<KivoCountupTimer> StartCountupTimer(float targetSeconds, KivoTimerBase::OnTimerCompleteCallback onComplete);
    Shared<KivoIntervalTimer> StartIntervalTimer(float intervalSeconds,
                                                 KivoTimerBase::OnTimerCompleteCallback onComplete);
    Shared<KivoFrameTimer> StartFrameTimer(int ticks, KivoTimerBase::OnTimerCompleteCallback onComplete);

    /// A callback's exception passes to the caller.
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    std::vector<Shared<KivoTimerBase>> managedTimers;
    std::vector<Shared<KivoTimerBase>> timersToAdd;
    std::vector<Shared<KivoTimerBase>> timersToRemove;
};
