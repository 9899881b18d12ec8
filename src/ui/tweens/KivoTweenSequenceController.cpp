/*
 * Runs a group of tweeners and audio requests as one sequence. StartSequence starts the added
 * tweeners, each completion comes back through CheckIfAllTweensCompleted, and the sequence
 * finishes once its list is empty. Natural end, cancel and forced end all go through
 * HandleSequenceCompleted, which cleans up before it reports. The stop paths share
 * stoppingTweeners_, so completions they cause do not finish the sequence from inside the loop.
 */
#include "ui/tweens/KivoTweenSequenceController.h"

#include <algorithm>

#include "ui/tweens/KivoTweenManager.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoAudioRequest.h"

void KivoTweenSequenceController::AddTweener(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) return;
    activeTweeners_.push_back(tweener);
    tweener->onTweenCompleted.Add({this, &KivoTweenSequenceController::CheckIfAllTweensCompleted});
}

void KivoTweenSequenceController::AddTweeners(const std::vector<Shared<KivoTweenerBase>>& tweeners) {
    for (auto& t : tweeners) AddTweener(t);
}

void KivoTweenSequenceController::AddAudioRequest(std::shared_ptr<KivoAudioRequest> argRequest,
                                                  bool argIsInterruptible) {
    activeSequenceAudioRequests_.push_back({std::move(argRequest), argIsInterruptible});
}

void KivoTweenSequenceController::AddAudioRequests(const std::vector<std::shared_ptr<KivoAudioRequest>>& requests,
                                                   bool argIsInterruptible) {
    for (auto& r : requests) AddAudioRequest(r, argIsInterruptible);
}

// The copy is taken after onSequenceStarted, so tweeners added by its listeners start too. A
// sequence without tweeners gets no completion callback to wait for, so it finishes inside this
// call.
void KivoTweenSequenceController::StartSequence() {
    if (isPlaying_) return;
    isPlaying_ = true;
    onSequenceStarted();
    auto tweeners = activeTweeners_;
    for (auto& t : tweeners) t->Start();
    if (tweeners.empty()) HandleSequenceCompleted(false, false);
}

void KivoTweenSequenceController::CheckIfAllTweensCompleted() {
    if (stoppingTweeners_) return;
    // Every completed tweener leaves the list, also one ended before its first tick.
    auto before = activeTweeners_.size();
    // Completed tweeners must go now: a pooled one clears its completed flag when it leaves the
    // manager, and a later check could not recognise it. With two tweeners the first completion
    // takes the list from 2 to 1, the second from 1 to 0, which finishes the sequence.
    std::erase_if(activeTweeners_, [](const Shared<KivoTweenerBase>& t) { return t->tweenCompleted(); });
    if (before > 0 && activeTweeners_.empty()) HandleSequenceCompleted(false, false);
}

void KivoTweenSequenceController::StopTweeners(bool callOnComplete) {
    auto tweeners = activeTweeners_;
    auto manager = KivoTweenManager::instance();
    // The old value is put back rather than false, because a completion callback under EndTweeners
    // may cancel the sequence and land here while the outer loop still needs the flag.
    bool wasStopping = stoppingTweeners_;
    stoppingTweeners_ = true;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{stoppingTweeners_, wasStopping};
    for (auto& t : tweeners) {
        t->EndTween(false, callOnComplete);
        t->TweenRemovedFromManager();
        // A pooled tweener was reset for reuse just now; it must not run on in the manager.
        if (manager) manager->KeepStoppedTweenerEnded(t);
    }
    activeTweeners_.clear();
}

void KivoTweenSequenceController::StopAudioRequests() {
    auto requests = std::move(activeSequenceAudioRequests_);
    activeSequenceAudioRequests_.clear();
    auto audio = KivoAudioManager::instance();
    for (auto& entry : requests) {
        // A request that may not be interrupted plays on once its delay has run out; one still
        // waiting is stopped in either case.
        bool waiting = entry.request && entry.request->remainingDelay > 0;
        if ((entry.isInterruptible || waiting) && audio) audio->StopRequest(entry.request, true);
    }
}

void KivoTweenSequenceController::CancelSequence(bool isUndoCancel, bool callOnComplete, bool) {
    if (!isPlaying_) return;
    StopTweeners(callOnComplete);
    StopAudioRequests();
    HandleSequenceCompleted(true, isUndoCancel);
}

void KivoTweenSequenceController::EndTweeners(bool argTweenValueToEnd, bool argCallOnComplete, bool argIsCancelled,
                                              bool argIsUndo) {
    {
        bool wasStopping = stoppingTweeners_;
        stoppingTweeners_ = true;
        struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{stoppingTweeners_, wasStopping};
        auto tweeners = activeTweeners_;
        // Walks backwards, so where several tweeners write the same property the one added first
        // has the last word.
        for (auto it = tweeners.rbegin(); it != tweeners.rend(); ++it)
            (*it)->EndTween(argTweenValueToEnd, argCallOnComplete);
    }
    HandleSequenceCompleted(argIsCancelled, argIsUndo);
}

void KivoTweenSequenceController::ResetTweeners() {
    auto tweeners = activeTweeners_;
    for (auto& t : tweeners) t->Reset();
}

void KivoTweenSequenceController::SetSpeedMultiplier(float argTimeScale) {
    auto tweeners = activeTweeners_;
    for (auto& t : tweeners) t->SetSpeedMultiplier(argTimeScale);
}

// The longest tweener decides, not the sum. PingPongOnce at 0.5 with delay 0.2 gives 1.2 and beats
// a Once tweener at 1 with delay 0.1. Speed multipliers are not counted.
float KivoTweenSequenceController::CalculateTotalDuration() const {
    float total = 0;
    for (auto& t : activeTweeners_) {
        float d = t->duration();
        if (t->style() == KivoTweenerBase::PlayStyle::PingPongOnce) d *= 2;
        total = std::max(total, d + t->delay());
    }
    return total;
}

void KivoTweenSequenceController::HandleSequenceCompleted(bool isCancelled, bool isUndo) {
    // A cleanup listener may take this controller down with its view; the completion still runs.
    auto callback = onSequenceCompleted;
    std::shared_ptr<LifeToken> life = lifeToken();
    HandleCleanupSequence(isCancelled, isUndo);
    // Cleared after cleanup but before the completion callback, so that callback can start the
    // sequence again.
    if (life->alive) isPlaying_ = false;
    callback(isCancelled, isUndo);
}

void KivoTweenSequenceController::HandleCleanupSequence(bool isCancelled, bool isUndo) {
    StopTweeners(false);
    StopAudioRequests();
    auto callback = onSequenceCleanup;
    callback(isCancelled, isUndo);
}
