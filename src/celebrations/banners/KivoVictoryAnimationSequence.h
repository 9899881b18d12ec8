#pragma once
#include <string>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "util/containers/KivoIntTuple.h"

class KivoCountdownTimer;
class KivoEngineAnimationTweener;
class KivoVictoryAnimation;
class KivoDealBase;

/// The standard end-of-round banner: header and sub-header, its clip played once through.
class KivoVictoryAnimationSequence : public Lifetime, public KivoIWinningSequence {
  public:
    KivoVictoryAnimationSequence(Ref<KivoVictoryAnimation> argVictoryUI, std::string argHeaderText,
                                 std::string argSubheaderText, bool argGotNewRecord, KivoIntTuple argStandardFont,
                                 KivoIntTuple argSmallFont);

    Action onSequenceComplete;
    Shared<KivoEngineAnimationTweener> sequenceTweener;
    Ref<KivoVictoryAnimation> victoryUI;
    std::string headerText;
    std::string subheaderText;
    bool gotNewRecord = false;
    KivoIntTuple standardFontSize;
    KivoIntTuple smallFontSize;

    bool canBeSkipped() const override { return true; }
    bool canBeAutoSkipped() const override { return true; }
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void SkipSequence() override {}
    float GetDuration() const override;
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    /// Blue marks a new record, except on the event deals that colour their own banners.
    static bool UsesBlue(bool gotNewRecord, const KivoDealBase* deal);

  protected:
    virtual void ShowVictoryUI();
    virtual void StartAnimation();
    virtual void OnAnimationComplete();
    void ShowTexts();
};

/// The same banner held still, for users who reduce animations; it ends after the clip's length.
class KivoReducedVictoryAnimationSequence : public KivoVictoryAnimationSequence {
  public:
    using KivoVictoryAnimationSequence::KivoVictoryAnimationSequence;

    Shared<KivoCountdownTimer> countdownTimer;

    void CancelSequence(bool argPerformCallback, bool argImmediate) override;

  protected:
    void ShowVictoryUI() override;
    void StartAnimation() override;
};
