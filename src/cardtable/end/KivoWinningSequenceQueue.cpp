#include "cardtable/end/KivoWinningSequenceQueue.h"

#include "core/timers/KivoTimerBase.h"

void KivoWinningSequenceQueue::Enqueue(const std::vector<Shared<KivoIWinningSequence>>& argSequenceToAdd) {
    for (const auto& s : argSequenceToAdd)
        if (s) winningSequences.push_back(s);
}

void KivoWinningSequenceQueue::Enqueue(std::initializer_list<Shared<KivoIWinningSequence>> argSequenceToAdd) {
    for (const auto& s : argSequenceToAdd)
        if (s) winningSequences.push_back(s);
}

void KivoWinningSequenceQueue::InsertAtFront(const Shared<KivoIWinningSequence>& argSequenceToInsert) {
    if (argSequenceToInsert) winningSequences.push_front(argSequenceToInsert);
}

void KivoWinningSequenceQueue::BeginSequences(Action argOnComplete, WinningSequenceHandler argOnStart,
                                              WinningSequenceHandler argOnEnd) {
    onCompleteCB = std::move(argOnComplete);
    onSequenceStart = std::move(argOnStart);
    onSequenceEnd = std::move(argOnEnd);
    if (winningSequencesTimer_) winningSequencesTimer_->Stop();
    winningSequencesTimer_ = MakeShared<KivoCountupTimer>(KivoCountupTimer::INFINITE_COUNT_UP_TIME, 0.0f, nullptr);
    winningSequencesTimer_->Start();
    PlayNextSequence();
}

void KivoWinningSequenceQueue::PlayNextSequence() {
    if (winningSequences.empty()) {
        EndSequences(true);
        return;
    }
    Shared<KivoIWinningSequence> next = winningSequences.front();
    winningSequences.pop_front();
    currWinningSequence_ = next;
    if (onSequenceStart) {
        WinningSequenceHandler onStart = onSequenceStart;
        onStart(next);
    }
    // The start handler may have ended the run or moved on; only start what is still current.
    if (currWinningSequence_ != next) return;
    WeakShared<KivoIWinningSequence> weak(next);
    next->StartSequence(Action{this, [this, weak] {
                                   if (auto s = weak.lock()) OnSequenceComplete(s);
                               }});
}

void KivoWinningSequenceQueue::OnSequenceComplete(const Shared<KivoIWinningSequence>& sequence) {
    if (!currWinningSequence_ || currWinningSequence_ != sequence) return;
    // Only the step that began the hand-over is kept: steps that complete inside it complete from
    // their own start, which the queue holds them through, and keeping those instead would let go of
    // the first while its own cleanup still runs after its completion returns.
    if (completionDepth_ == 0) finishedWinningSequence_ = sequence;
    ++completionDepth_;
    struct Unwind {
        int& depth;
        ~Unwind() { --depth; }
    } unwind{completionDepth_};
    if (onSequenceEnd) {
        WinningSequenceHandler onEnd = onSequenceEnd;
        onEnd(sequence);
    }
    // The end handler may have cancelled the run or started another step.
    if (currWinningSequence_ != sequence) return;
    PlayNextSequence();
}

void KivoWinningSequenceQueue::SkipSequence() {
    if (!currWinningSequence_ || !currWinningSequence_->canBeSkipped()) return;
    Shared<KivoIWinningSequence> skipped = currWinningSequence_;
    currWinningSequence_ = nullptr;
    skipped->CancelSequence(false, true);
    while (!winningSequences.empty() && winningSequences.front()->canBeAutoSkipped()) {
        Shared<KivoIWinningSequence> dropped = winningSequences.front();
        winningSequences.pop_front();
        dropped->SkipSequence();
    }
    PlayNextSequence();
}

void KivoWinningSequenceQueue::CancelCurrentSequence(bool argPerformCallback) {
    if (!currWinningSequence_) return;
    Shared<KivoIWinningSequence> cancelled = currWinningSequence_;
    cancelled->CancelSequence(argPerformCallback, true);
    // With the callback the queue may already have moved on to the next step: keep that one.
    if (currWinningSequence_ == cancelled) currWinningSequence_ = nullptr;
}

void KivoWinningSequenceQueue::PlayNextWaitingSequence() {
    if (currWinningSequence_ || winningSequences.empty()) return;
    PlayNextSequence();
}

bool KivoWinningSequenceQueue::RemoveWaitingSequence(const Shared<KivoIWinningSequence>& sequence) {
    for (auto it = winningSequences.begin(); it != winningSequences.end(); ++it)
        if (it->get() == sequence.get()) {
            winningSequences.erase(it);
            return true;
        }
    return false;
}

void KivoWinningSequenceQueue::CancelAllSequences(bool argPerformComplete) {
    CancelCurrentSequence(false);
    EndSequences(argPerformComplete);
}

void KivoWinningSequenceQueue::EndSequences(bool argPerformComplete) {
    if (winningSequencesTimer_) {
        winningSequencesTimer_->Stop();
        winningSequencesTimer_ = nullptr;
    }
    currWinningSequence_ = nullptr;
    winningSequences.clear();
    Action complete = std::move(onCompleteCB);
    onCompleteCB = {};
    onSequenceStart = {};
    onSequenceEnd = {};
    if (complete && argPerformComplete) complete();
}

void KivoWinningSequenceQueue::DoUpdate(KivoTimeVals timeVals) {
    if (currWinningSequence_) {
        Shared<KivoIWinningSequence> current = currWinningSequence_;
        current->DoUpdate(timeVals);
    }
}
