#pragma once
#include <cfloat>
#include <cstdint>

#include "cardtable/end/KivoIWinningSequence.h"
#include "core/player/KivoPlayerProfile.h"
#include "engine/base/Lifetime.h"

/// Shows the level-up popup for a level the round's experience reached and waits for the user,
/// then for a gender choice when the new titles need one.
class KivoLevelUpSequence : public Lifetime, public KivoIWinningSequence {
  public:
    KivoLevelUpSequence(uint32_t argNewLevel, uint32_t argPreviousLevel)
        : newLevel(argNewLevel), previousLevel(argPreviousLevel) {}

    Action onSequenceComplete;
    uint32_t newLevel = 0;
    uint32_t previousLevel = 0;
    bool hideProgressionUIAfterClose = true;

    bool canBeSkipped() const override { return false; }
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool, bool) override {}
    void SkipSequence() override {}
    float GetDuration() const override { return FLT_MAX; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

  private:
    void OnLevelUpDone();
    void OnGenderPicked();
    void Complete();
};
