/*
 * Runs the standard banner from its start to the caller's callback. StartSequence stores the
 * callback, shows the texts and starts a tween on the clip; both the tween's end and a missing
 * banner or tween lead to OnAnimationComplete, which hides the banner and hands control back.
 * CancelSequence removes the tween and hides the banner. The reduced variant keeps this path, but
 * hides the effects first and waits on a countdown instead of the tween.
 */
#include "celebrations/banners/KivoVictoryAnimationSequence.h"

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"

namespace {
// The pointer returned is owned through `keep`, so it is good only while the caller's Shared lives
// and holds that deal. It is null when the manager, its logic or the deal is missing.
const KivoDealBase* CurrentDeal(Shared<KivoDealBase>& keep) {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    keep = logic ? logic->currDealBase() : nullptr;
    return keep.get();
}
}  // namespace

KivoVictoryAnimationSequence::KivoVictoryAnimationSequence(Ref<KivoVictoryAnimation> argVictoryUI,
                                                           std::string argHeaderText, std::string argSubheaderText,
                                                           bool argGotNewRecord, KivoIntTuple argStandardFont,
                                                           KivoIntTuple argSmallFont)
    : victoryUI(std::move(argVictoryUI)),
      headerText(std::move(argHeaderText)),
      subheaderText(std::move(argSubheaderText)),
      gotNewRecord(argGotNewRecord),
      standardFontSize(argStandardFont),
      smallFontSize(argSmallFont) {}

bool KivoVictoryAnimationSequence::UsesBlue(bool gotNewRecord, const KivoDealBase* deal) {
    if (!gotNewRecord) return false;
    // With no deal that could be an event, a new record is blue.
    if (!deal) return true;
    using T = KivoDealBase::Type;
    return deal->type != T::WeeklyEvent && deal->type != T::HolidayEvent && deal->type != T::TravelEvent &&
           deal->type != T::TravelSouvenirEvent;
}

void KivoVictoryAnimationSequence::StartSequence(Action argOnComplete) {
    // The callback is stored first because StartAnimation may complete at once and call it before
    // this method returns.
    onSequenceComplete = std::move(argOnComplete);
    ShowVictoryUI();
    StartAnimation();
}

void KivoVictoryAnimationSequence::ShowTexts() {
    if (!victoryUI) return;
    Shared<KivoDealBase> deal;
    const auto color = UsesBlue(gotNewRecord, CurrentDeal(deal)) ? KivoVictoryAnimation::VictoryColor::Blue
                                                                 : KivoVictoryAnimation::VictoryColor::Golden;
    // The order counts: the node is made active, the texts are set, and only then does
    // KeepOffTable measure the labels. In both font pairs item1 is the largest size and item2 the
    // least.
    victoryUI->node().SetActive(true);
    victoryUI->SetHeaderText(headerText, color, standardFontSize.item1, standardFontSize.item2);
    victoryUI->SetSubheaderText(subheaderText, color, smallFontSize.item1, smallFontSize.item2);
    victoryUI->KeepOffTable();
}

void KivoVictoryAnimationSequence::ShowVictoryUI() { ShowTexts(); }

void KivoVictoryAnimationSequence::StartAnimation() {
    if (!victoryUI) {
        OnAnimationComplete();
        return;
    }
    victoryUI->ShowForFullAnimations();
    sequenceTweener = KivoEngineAnimationTweener::GetPooledTween(
        victoryUI->_victoryAnimation, victoryUI->victoryAnimationClip(), 0, KivoTweenerBase::TweenEasing::Linear,
        {this, &KivoVictoryAnimationSequence::OnAnimationComplete});
    // If there is no tween to wait for, the sequence completes right here; otherwise its callback
    // would never come and the caller would go on waiting.
    if (sequenceTweener)
        sequenceTweener->Start();
    else
        OnAnimationComplete();
}

void KivoVictoryAnimationSequence::OnAnimationComplete() {
    sequenceTweener = nullptr;
    if (victoryUI) victoryUI->node().SetActive(false);
    // The callback is taken out of the member before it is called. It may start this sequence
    // again and store a new callback without that being cleared afterwards, and a second
    // completion finds nothing to call.
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    if (callback.isSet()) callback();
}

void KivoVictoryAnimationSequence::CancelSequence(bool, bool) {
    // Moving the tween into a local keeps it alive for the length of Remove, whatever happens to
    // the member meanwhile.
    if (Shared<KivoEngineAnimationTweener> tween = std::move(sequenceTweener)) tween->Remove(true, false);
    sequenceTweener = nullptr;
    if (victoryUI) victoryUI->node().SetActive(false);
}

float KivoVictoryAnimationSequence::GetDuration() const {
    // The banner's own clip: the player's default changes to whichever clip a tween played last.
    if (victoryUI && victoryUI->victoryAnimationClip()) {
        float own = victoryUI->victoryAnimationClip()->length();
        return own;
    }
    // Only a banner without a clip of its own falls back on the player's clip; with neither the
    // duration is 0.
    ClipPlayer* player = victoryUI ? victoryUI->victoryAnimation() : nullptr;
    return player && player->clip ? player->clip->length() : 0.0f;
}

// ---------------------------------------------------------------- reduced

void KivoReducedVictoryAnimationSequence::ShowVictoryUI() {
    // The effects are switched off before ShowTexts makes the node active, so they are not seen
    // for a moment as the banner appears.
    if (victoryUI) victoryUI->ShowForReducedAnimations();
    ShowTexts();
}

void KivoReducedVictoryAnimationSequence::StartAnimation() {
    // The wait is as long as the clip would have been, so the banner stays up equally long with
    // and without motion.
    countdownTimer = MakeShared<KivoCountdownTimer>(
        GetDuration(), KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                                  // Cleared before completing: the callback may start
                                                                  // the sequence again, and its new timer must not be
                                                                  // wiped afterwards.
                                                                  countdownTimer = nullptr;
                                                                  OnAnimationComplete();
                                                              }});
    countdownTimer->Start();
}

void KivoReducedVictoryAnimationSequence::CancelSequence(bool argPerformCallback, bool argImmediate) {
    // Stopped as well as released, so that no completion comes from the timer after a cancel.
    if (countdownTimer) countdownTimer->Stop();
    countdownTimer = nullptr;
    KivoVictoryAnimationSequence::CancelSequence(argPerformCallback, argImmediate);
}
