#pragma once
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoTweenerBase.h"

/// A tween sequence seen as one tweener: it can be delayed, put in another sequence or tracked.
/// It ends no earlier than its computed duration and no earlier than the sequence.
class KivoSequenceTweener : public KivoTweenerBase {
  public:
    /// Without a sequence it is complete at once and never runs anything.
    explicit KivoSequenceTweener(Shared<KivoTweenSequenceController> sequence, float delay = 0);

    void CancelSequenceTweener(bool isUndoCancel = false, bool callTweenersOnComplete = false);
    void OnTweenScheduledToStart() override;
    void CleanupTweenForReuse() override;

    Shared<KivoTweenSequenceController> tweenSequence;

  protected:
    void PerformTween(float, bool) override {}
    bool IsTweenReadyToEnd() override;

  private:
    void StartWrappedSequence();
    // Whether this wrapper ever started its sequence (a delayed one may be dropped before).
    bool startedSequence_ = false;
};
