#pragma once
#include <initializer_list>
#include <list>
#include <vector>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class KivoCountupTimer;

/// Plays end-of-game steps strictly one at a time, forwards the frame to the running one, and
/// reports each step's start and end and the end of the whole run. The running step is not in
/// the waiting list. A completion that arrives for a step that is no longer current is ignored.
class KivoWinningSequenceQueue final : public Lifetime, public KivoIUpdatable {
  public:
    using Action = Delegate<void()>;
    using WinningSequenceHandler = Delegate<void(const Shared<KivoIWinningSequence>&)>;

    KivoWinningSequenceQueue() = default;
    KivoWinningSequenceQueue(const KivoWinningSequenceQueue&) = delete;
    KivoWinningSequenceQueue& operator=(const KivoWinningSequenceQueue&) = delete;

    /// Appends every non-null entry, in order; allowed while a run is in progress.
    void Enqueue(const std::vector<Shared<KivoIWinningSequence>>& argSequenceToAdd);
    void Enqueue(std::initializer_list<Shared<KivoIWinningSequence>> argSequenceToAdd);
    void InsertAtFront(const Shared<KivoIWinningSequence>& argSequenceToInsert);
    /// Stores the callbacks (each may be unset), starts the run's count-up timer and plays the
    /// first waiting step; an empty queue ends the run (and calls `argOnComplete`) at once.
    void BeginSequences(Action argOnComplete, WinningSequenceHandler argOnStart = {},
                        WinningSequenceHandler argOnEnd = {});
    /// Cancels a skippable running step, drops the auto-skippable steps behind it, plays the next.
    void SkipSequence();
    void CancelCurrentSequence(bool argPerformCallback);
    /// Plays the first waiting step now, when no step is running.
    void PlayNextWaitingSequence();
    /// Drops a waiting step unplayed; false when it is not waiting.
    bool RemoveWaitingSequence(const Shared<KivoIWinningSequence>& sequence);
    void CancelAllSequences(bool argPerformComplete);

    /// The first waiting step that is a T; the running step is not searched.
    template <class T>
    Shared<T> GetSequenceOfType() const {
        for (const auto& s : winningSequences)
            if (auto t = s.template As<T>()) return t;
        return nullptr;
    }

    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override {}

    /// Waiting steps; the running one is not counted.
    int Length() const { return static_cast<int>(winningSequences.size()); }
    const std::list<Shared<KivoIWinningSequence>>& GetWinningSequences() const { return winningSequences; }
    bool IsSequencePlaying() const { return static_cast<bool>(currWinningSequence_); }
    const Shared<KivoIWinningSequence>& currWinningSequence() const { return currWinningSequence_; }
    void setCurrWinningSequence(Shared<KivoIWinningSequence> sequence) { currWinningSequence_ = std::move(sequence); }
    /// Real seconds since BeginSequences; none outside a run.
    const Shared<KivoCountupTimer>& winningSequencesTimer() const { return winningSequencesTimer_; }

  private:
    void PlayNextSequence();
    void OnSequenceComplete(const Shared<KivoIWinningSequence>& sequence);
    void EndSequences(bool argPerformComplete);

    std::list<Shared<KivoIWinningSequence>> winningSequences;
    Shared<KivoIWinningSequence> currWinningSequence_;
    /// The step whose completion began the last hand-over: it may go on with its own cleanup after
    /// its completion returns, and must still exist then.
    Shared<KivoIWinningSequence> finishedWinningSequence_;
    int completionDepth_ = 0;
    Action onCompleteCB;
    WinningSequenceHandler onSequenceStart;
    WinningSequenceHandler onSequenceEnd;
    Shared<KivoCountupTimer> winningSequencesTimer_;
};
