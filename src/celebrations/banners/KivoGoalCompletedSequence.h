#pragma once
#include <cfloat>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"

/// Opens the goals screen with its award animations and waits for its done button.
class KivoGoalCompletedSequence : public Lifetime, public KivoIWinningSequence, public KivoITapToSkip {
  public:
    Action onSequenceComplete;

    /// Goals are on and the goals manager lets a tap cut its award animations short.
    static bool DoesSequenceSupportSimpleGoalsAnimationSkip();

    bool canBeSkipped() const override { return DoesSequenceSupportSimpleGoalsAnimationSkip(); }
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool, bool) override {}
    void SkipSequence() override {}
    float GetDuration() const override { return FLT_MAX; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
    bool PerformTapToSkip() override;

  private:
    void Complete();
};
