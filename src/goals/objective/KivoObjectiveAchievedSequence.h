#pragma once
#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class KivoCountdownTimer;
class KivoTimerBase;
class KivoUIManager;

/// The end-of-game step of a won objective deal: after its delay the header shows the objective
/// achieved and plays the completion, then hides the objective. It cannot be skipped; a cancel or
/// a skip changes nothing.
class KivoObjectiveAchievedSequence : public Lifetime, public KivoIWinningSequence {
  public:
    KivoObjectiveAchievedSequence();
    explicit KivoObjectiveAchievedSequence(float delay);

    Ref<KivoUIManager> uiManager;
    Shared<KivoCountdownTimer> delayTimer;
    float delaySeconds = 0;

    bool canBeSkipped() const override { return false; }
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool, bool) override {}
    void SkipSequence() override {}
    float GetDuration() const override { return 0; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

  private:
    void PlayCompletion();
    void OnCompletionFinished();

    Action onComplete_;
};
