#pragma once
#include <cfloat>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"

/// The end-of-game step that shows the cans-earned popup and waits for it to close. It cannot be
/// skipped.
class KivoRoyalGardenEarnedAnimationSequence : public Lifetime, public KivoIWinningSequence {
  public:
    Action onSequenceComplete;

    bool canBeSkipped() const override { return false; }
    bool canBeAutoSkipped() const override { return false; }
    /// Without an active garden week it completes at once.
    void StartSequence(Action onComplete) override;
    void CancelSequence(bool, bool) override {}
    void SkipSequence() override {}
    float GetDuration() const override { return FLT_MAX; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    void HandleCollectPressed();

  private:
    void OnAnimationComplete();
};
