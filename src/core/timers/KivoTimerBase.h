#pragma once
#include <memory>
#include <string>

#include "core/app/KivoIUpdatable.h"
#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"

/// Waits for real time or framework ticks and then calls back. Timers are shared: make them
/// with MakeShared, keep the Shared while they run, and Stop them when the callback is no longer
/// wanted. KivoTimerManager ticks every started timer on the frame's real delta. A stopped
/// timer cannot be started again.
class KivoTimerBase : public KivoIUpdatable, public std::enable_shared_from_this<KivoTimerBase> {
  public:
    enum class States { NotStarted = 0, Running = 1, Paused = 2, Stop = 3 };
    using OnTimerCompleteCallback = Delegate<void(KivoTimerBase&)>;

    ~KivoTimerBase() override = default;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override = 0;
    /// Real seconds until it next calls back while it runs (0: it counts frames).
    virtual float SecondsLeft() const { return 0.0f; }
    virtual void SetTime(float seconds) { time_ = seconds; }
    virtual void SetTargetTime(float seconds) { targetTime_ = seconds; }

    /// NotStarted: hands the timer to the manager; Paused: runs again. Answers the timer.
    Shared<KivoTimerBase> Start();
    void Pause() { currentState_ = States::Paused; }
    void Resume() {
        if (currentState_ == States::Paused) currentState_ = States::Running;
    }
    /// Ends the timer without its callback.
    void Stop() { currentState_ = States::Stop; }
    void StopAndCallCompleteDelegate();
    void SetTimerState(States state) { currentState_ = state; }

    float time() const { return time_; }
    void setTime(float seconds) { SetTime(seconds); }
    float targetTime() const { return targetTime_; }
    void setTargetTime(float seconds) { SetTargetTime(seconds); }
    States currentState() const { return currentState_; }
    void setCurrentState(States state) { currentState_ = state; }

    OnTimerCompleteCallback delOnComplete;
    std::string tag;

  protected:
    KivoTimerBase(float time, float targetTime, OnTimerCompleteCallback onComplete)
        : delOnComplete(std::move(onComplete)), time_(time), targetTime_(targetTime) {}
    /// State Stop, then the callback.
    void Complete();

    float time_ = 0.0f;
    float targetTime_ = 0.0f;
    States currentState_ = States::NotStarted;
};

/// Counts `time` down to 0.
class KivoCountdownTimer : public KivoTimerBase {
  public:
    KivoCountdownTimer(float startingSeconds, OnTimerCompleteCallback onComplete)
        : KivoTimerBase(startingSeconds, 0.0f, std::move(onComplete)) {}
    void DoUpdate(KivoTimeVals timeVals) override;
    float SecondsLeft() const override { return time_; }
};

/// Counts `time` up to the target; a target of INFINITE_COUNT_UP_TIME makes a stopwatch.
class KivoCountupTimer : public KivoTimerBase {
  public:
    static constexpr float INFINITE_COUNT_UP_TIME = -1.0f;
    KivoCountupTimer(float targetSeconds, float startingSeconds, OnTimerCompleteCallback onComplete)
        : KivoTimerBase(startingSeconds, targetSeconds, std::move(onComplete)) {}
    void DoUpdate(KivoTimeVals timeVals) override;
    float SecondsLeft() const override;
};

/// Calls back once per whole interval passed, several times in a long frame; never stops by
/// itself.
class KivoIntervalTimer : public KivoTimerBase {
  public:
    /// Throws ArgumentOutOfRangeException for an interval of 0 or less.
    KivoIntervalTimer(float intervalSeconds, OnTimerCompleteCallback onComplete);
    void DoUpdate(KivoTimeVals timeVals) override;
    float SecondsLeft() const override { return nextIntervalTime_ - time_; }

    float nextIntervalTime() const { return nextIntervalTime_; }
    void setNextIntervalTime(float seconds) { nextIntervalTime_ = seconds; }

  private:
    float nextIntervalTime_;
};

/// Completes in its N-th tick, the first being the tick that takes it in.
class KivoFrameTimer : public KivoTimerBase {
  public:
    KivoFrameTimer(int ticks, OnTimerCompleteCallback onComplete)
        : KivoTimerBase(0.0f, 0.0f, std::move(onComplete)), targetFrameCount(ticks) {}
    void DoUpdate(KivoTimeVals timeVals) override;

    int targetFrameCount;
    int currentFrameCount = 0;
};

/// Time that only moves by hand.
class KivoMockTimer : public KivoTimerBase {
  public:
    explicit KivoMockTimer(float startingSeconds) : KivoTimerBase(startingSeconds, -1.0f, nullptr) {}
    void DoUpdate(KivoTimeVals) override {}
    float SecondsLeft() const override;
    void AddTime(float seconds) { time_ += seconds; }
};
