#pragma once
#include <cfloat>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"

/// The end-of-game step that opens the piece-earned popup after a won game and waits for its
/// collect button. It cannot be skipped: the queue's skip neither ends it nor passes over it.
class KivoJigsawEarnedAnimationSequence : public Lifetime, public KivoIWinningSequence {
  public:
    Action onSequenceComplete;

    bool canBeSkipped() const override { return false; }
    bool canBeAutoSkipped() const override { return false; }
    /// Without an active jigsaw event it completes at once.
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool, bool) override {}
    void SkipSequence() override {}
    float GetDuration() const override { return FLT_MAX; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    void HandleCollectPressed();

  private:
    void OnAnimationComplete();
};
