#pragma once
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Delegate.h"

/// One step of the end-of-game chain (banner, card celebration, experience, level-up, ...).
/// `StartSequence` may call its completion action at once, and a step may complete before its
/// own visuals end; a late completion after the queue moved on is ignored by the queue.
class KivoIWinningSequence : public KivoIUpdatable {
  public:
    using Action = Delegate<void()>;

    /// A skip request may end this step while it runs.
    virtual bool canBeSkipped() const = 0;
    /// When a skip ends an earlier step, this one may be dropped unseen while it waits.
    virtual bool canBeAutoSkipped() const = 0;
    virtual void StartSequence(Action argOnComplete) = 0;
    /// The stored completion action runs only when `argPerformCallback` is true.
    virtual void CancelSequence(bool argPerformCallback, bool argImmediate) = 0;
    /// Runs instead of StartSequence for a waiting step dropped by a skip: applies its lasting effect.
    virtual void SkipSequence() = 0;
    /// Expected length in seconds.
    virtual float GetDuration() const = 0;
};

/// A step that answers a tap itself; true when the tap was used.
class KivoITapToSkip {
  public:
    virtual ~KivoITapToSkip() = default;
    virtual bool PerformTapToSkip() = 0;
};
