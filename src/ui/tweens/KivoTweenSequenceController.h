#pragma once
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "ui/tweens/KivoTweenerBase.h"

class KivoAudioRequest;

/// Tweeners and sounds started together and finished as one: reports start, cleanup and
/// completion (with cancelled and undo flags). Not ticked; it follows its tweeners' completion.
class KivoTweenSequenceController : public Lifetime {
  public:
    struct KivoTweenSequenceAudioRequest {
        std::shared_ptr<KivoAudioRequest> request;
        bool isInterruptible = true;
    };
    using SequenceCallback = Delegate<void(bool isCancelled, bool isUndo)>;

    KivoTweenSequenceController() = default;
    KivoTweenSequenceController(const KivoTweenSequenceController&) = delete;
    KivoTweenSequenceController& operator=(const KivoTweenSequenceController&) = delete;
    ~KivoTweenSequenceController() override = default;

    bool isPlaying() const { return isPlaying_; }
    const std::vector<Shared<KivoTweenerBase>>& activeTweeners() const { return activeTweeners_; }
    const std::vector<KivoTweenSequenceAudioRequest>& activeSequenceAudioRequests() const {
        return activeSequenceAudioRequests_;
    }

    Multicast<void()> onSequenceStarted;
    SequenceCallback onSequenceCleanup;
    SequenceCallback onSequenceCompleted;

    void AddTweener(const Shared<KivoTweenerBase>& tweener);
    void AddTweeners(const std::vector<Shared<KivoTweenerBase>>& tweeners);
    void AddAudioRequest(std::shared_ptr<KivoAudioRequest> argRequest, bool argIsInterruptible = true);
    void AddAudioRequests(const std::vector<std::shared_ptr<KivoAudioRequest>>& requests,
                          bool argIsInterruptible = true);

    void StartSequence();
    /// `tweenValuesToEnd` is accepted for callers that lay their views out in their final state
    /// themselves; the stop leaves every tweener where it stands.
    void CancelSequence(bool isUndoCancel = false, bool callOnComplete = false, bool tweenValuesToEnd = false);
    void EndTweeners(bool argTweenValueToEnd, bool argCallOnComplete, bool argIsCancelled, bool argIsUndo);
    void ForceCleanupSequence(bool isCancelled, bool isUndo) { HandleCleanupSequence(isCancelled, isUndo); }
    void ResetTweeners();
    void SetSpeedMultiplier(float argTimeScale);
    float CalculateTotalDuration() const;

  protected:
    virtual void HandleCleanupSequence(bool isCancelled, bool isUndo);
    virtual void HandleSequenceCompleted(bool isCancelled, bool isUndo);
    float GetRuntimeOfQueuedTweens() const { return CalculateTotalDuration(); }

  private:
    void CheckIfAllTweensCompleted();
    void StopTweeners(bool callOnComplete);
    void StopAudioRequests();

    bool isPlaying_ = false;
    // While the sequence itself ends its tweeners, their completion must not complete it early.
    bool stoppingTweeners_ = false;
    std::vector<Shared<KivoTweenerBase>> activeTweeners_;
    std::vector<KivoTweenSequenceAudioRequest> activeSequenceAudioRequests_;
};
