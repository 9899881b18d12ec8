/*
 * Declares the sequence that couples the experience banner with the progression bar and holds the
 * state their callbacks share. The constructor takes the fixed inputs, while StartSequence sets
 * the callback, the header text and the tweener.
 */
#pragma once
#include <cstdint>
#include <string>

#include "cardtable/end/KivoIWinningSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "util/containers/KivoIntTuple.h"

class KivoEngineAnimationTweener;
class KivoProgressionController;

/// The experience banner: names the experience earned and plays the award on the bar.
class KivoVictoryExperienceAnimationSequence : public Lifetime, public KivoIWinningSequence {
  public:
    using ClipType = KivoVictoryExperienceAnimation::ClipType;

    KivoVictoryExperienceAnimationSequence(Ref<KivoVictoryExperienceAnimation> argVictoryUI,
                                           Ref<KivoProgressionController> argProgressionUI, uint32_t argXpEarned,
                                           ClipType argClipType, bool argShouldHideProgressionUIAtEnd,
                                           KivoIntTuple argStandardFont, Shared<KivoGameWonExpResult> argResult);

    Action onSequenceComplete;
    // Set while the clip plays; null before the start, after either ending, and for a run without
    // a banner.
    Shared<KivoEngineAnimationTweener> sequenceTweener;
    Ref<KivoVictoryExperienceAnimation> victoryUI;
    std::string headerText;
    // The largest size in item1, the smallest in item2.
    KivoIntTuple standardFontSize;
    uint32_t xpEarned = 0;
    ClipType clipType = ClipType::Standard;
    bool shouldHideProgressionUIAtEnd = false;
    Ref<KivoProgressionController> progressionUI;
    // Set by completion and by cancelling, and not cleared by the sequence itself; OnBarShown and
    // CancelSequence return early once it is true.
    bool isStopping = false;
    Shared<KivoGameWonExpResult> result;

    bool canBeSkipped() const override { return true; }
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action argOnComplete) override;
    // Ends the run early, settles the bar and drops onSequenceComplete without running it.
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void SkipSequence() override {}
    float GetDuration() const override;
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

  private:
    void OnBarShown();
    void OnClipComplete();
    void FinishBar();
};
