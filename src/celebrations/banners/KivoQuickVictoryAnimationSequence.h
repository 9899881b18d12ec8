/*
 * Declares one run of the quick banner. The constructor takes the banner, the award bar, the
 * texts, the font sizes and the delays, and the queue drives the run through StartSequence and
 * CancelSequence. Tweeners and timers are shared members, so each stays alive between those calls
 * for as long as the sequence holds it. The per-frame hooks are empty, so nothing in this class
 * advances by being updated.
 */
#pragma once
#include <cstdint>
#include <string>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "util/containers/KivoIntTuple.h"

// These types are named here only inside Ref and Shared, so declarations are enough; a source file
// that calls into them has to include their own headers.
class KivoCountdownTimer;
class KivoCountupTimer;
class KivoEngineAnimationTweener;
class KivoProgressionController;
class KivoQuickVictoryAnimation;

/// A short banner that plays the experience award on the bar at the same time and lets the queue
/// move on to the card celebration after its card delay, while it goes on playing.
class KivoQuickVictoryAnimationSequence : public Lifetime, public KivoIWinningSequence {
  public:
    static constexpr float MAX_SEQUENCE_TIME = 10.0f;

    KivoQuickVictoryAnimationSequence(Ref<KivoProgressionController> argProgressionUI,
                                      Ref<KivoQuickVictoryAnimation> argVictoryUI, std::string argHeaderText,
                                      std::string argSubheaderText, bool argGotNewRecord, KivoIntTuple argStandardFont,
                                      KivoIntTuple argSmallFont, float argCardAnimationDelay,
                                      std::string argAnimCollectionName, float argAnimCollectionDelay);

    Action onSequenceComplete;
    Shared<KivoEngineAnimationTweener> sequenceIntroTweener;
    Shared<KivoEngineAnimationTweener> sequenceOutroTweener;
    Shared<KivoCountdownTimer> sequenceOutroTimer;
    Shared<KivoCountdownTimer> cardAnimationDelayTimer;
    Shared<KivoCountdownTimer> animationCollectionTimer;
    Ref<KivoQuickVictoryAnimation> victoryUI;
    std::string headerText;
    std::string subHeaderText;
    bool gotNewRecord = false;
    KivoIntTuple standardFontSize;
    KivoIntTuple smallFontSize;
    std::string animCollectionName;
    float animCollectionDelay = 0;
    uint32_t xpEarned = 0;
    Ref<KivoProgressionController> progressionUI;
    // Starts true and is cleared by PreventProgressionUIFromHiding, so that call has to come
    // before the flag is read.
    bool hideProgressionUIAfterAnimation = true;
    Shared<KivoCountupTimer> winningSequenceTimer;

    float cardAnimationDelay() const { return cardAnimationDelay_; }
    void setCardAnimationDelay(float seconds) { cardAnimationDelay_ = seconds; }

    // The clip names are virtual, so a derived sequence can play another intro and outro and keep
    // everything else.
    virtual std::string clipIntro() const { return "Anim_Quick_Victory_Intro"; }
    virtual std::string clipOutro() const { return "Anim_Quick_Victory_Outro"; }
    virtual bool CanBeSkipped() const { return true; }

    // Passes the interface's question on to the virtual CanBeSkipped: overriding that one changes
    // both answers. Auto-skipping is answered apart and stays true even where CanBeSkipped gives
    // false.
    bool canBeSkipped() const override { return CanBeSkipped(); }
    bool canBeAutoSkipped() const override { return true; }
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void SkipSequence() override {}
    float GetDuration() const override;
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    void PreventProgressionUIFromHiding() { hideProgressionUIAfterAnimation = false; }

  private:
    void ShowTexts();
    void ShowExperience();
    void OnOutroTimerEnded();
    void OnOutroComplete();
    void CompleteForQueue();
    /// The banner's award is taken off the model's queue once, whichever of outro and cancel comes first.
    void DequeueDeltaOnce();
    bool deltaTaken_ = false;
    float cardAnimationDelay_ = 0;
};
