/*
 * Two kinds of step for a queue of KivoIWinningSequence items: a fixed pause, and a piece of work
 * with an optional cleanup. The queue hands StartSequence a completion action. The pause calls it
 * when its countdown ends; the work step passes its work a wrapped form, which the work must call
 * for the queue to hear of the end. CancelSequence ends a step early, and its first flag decides
 * whether completion is still reported.
 */
#pragma once
#include <functional>

#include "cardtable/end/KivoIWinningSequence.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class KivoTimerBase;

/// A pause of fixed length in the end-of-game queue.
class KivoSequencableTimer : public Lifetime, public KivoIWinningSequence {
  public:
    using Action = Delegate<void()>;

    explicit KivoSequencableTimer(float argDuration, bool argCanBeSkipped = false, bool argCanBeAutoSkipped = false)
        : duration(argDuration), canBeSkipped_(argCanBeSkipped), canBeAutoSkipped_(argCanBeAutoSkipped) {}

    bool canBeSkipped() const override { return canBeSkipped_; }
    bool canBeAutoSkipped() const override { return canBeAutoSkipped_; }
    void StartSequence(Action argOnComplete) override;
    /// `argImmediate` changes nothing here.
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    // Leaves the countdown running, so the pause still completes at its normal time.
    void SkipSequence() override {}
    float GetDuration() const override { return duration; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    float duration;
    Action onCompleteCallback;
    // Kept so that CancelSequence can stop the countdown; null until StartSequence has run.
    Shared<KivoTimerBase> timer;

  private:
    void RunCompletion();

    bool canBeSkipped_;
    bool canBeAutoSkipped_;
};

/// A piece of work in the queue, given its "done" action, with a cleanup that learns whether the
/// step was interrupted. The cleanup runs at most once per run.
class KivoSequenceableAction : public Lifetime, public KivoIWinningSequence {
  public:
    using Action = Delegate<void()>;
    using SequencedAction = std::function<void(Action done)>;
    using CleanupAction = std::function<void(bool interrupted)>;

    // Work may be skipped by default, whereas a pause has to ask for it.
    explicit KivoSequenceableAction(SequencedAction argSequencedAction, CleanupAction argCleanupAction = nullptr,
                                    bool argCanBeSkipped = true, bool argCanBeAutoSkipped = false)
        : sequencedAction(std::move(argSequencedAction)),
          cleanupAction(std::move(argCleanupAction)),
          canBeSkipped_(argCanBeSkipped),
          canBeAutoSkipped_(argCanBeAutoSkipped) {}

    bool canBeSkipped() const override { return canBeSkipped_; }
    bool canBeAutoSkipped() const override { return canBeAutoSkipped_; }
    void StartSequence(Action argOnComplete) override;
    /// `argImmediate` changes nothing here.
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void SkipSequence() override;
    // The length of the work is not known ahead, so it adds nothing to a sum of durations.
    float GetDuration() const override { return 0; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    SequencedAction sequencedAction;
    CleanupAction cleanupAction;
    Action onCompleteCallback;

  private:
    void RunCleanup(bool interrupted);

    bool canBeSkipped_;
    bool canBeAutoSkipped_;
    // The done action reads this when it is called, not when it is made, so a cancel in between
    // still reaches the cleanup as an interruption.
    bool _isInterrupted = false;
};
