#pragma once
#include <cfloat>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"

/// The streak's step in the end-of-game chain: shows the streak's end-of-game screen and ends
/// when that screen is done. It has no fixed length.
class KivoDailyStreakAnimationSequence : public Lifetime, public KivoIWinningSequence {
  public:
    Action onSequenceComplete;

    bool canBeSkipped() const override { return true; }
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action argOnComplete) override;
    /// Without `argPerformCallback` the step forgets its completion first, so nothing the closing
    /// screen finishes on its way out can end the step a second time.
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void SkipSequence() override {}
    float GetDuration() const override { return FLT_MAX; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    /// The screen is done: the completion runs once, then the screen goes.
    void OnAnimationComplete();
};
