/*
 * Plays a short victory banner with the round's experience gain while the queue moves on.
 * StartSequence sets two independent runs going: the queue is released after the card delay, and
 * the banner carries on by itself from intro clip through outro timer to outro clip, ending in
 * OnOutroComplete. An optional collection popup has its own timer. CancelSequence can arrive
 * during either run or after both, so timers and tweens are cleared as they end and deltaTaken_
 * records that the experience has been settled.
 */
#include "celebrations/banners/KivoQuickVictoryAnimationSequence.h"

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"

namespace {
// Gives null when the player, the named state or its clip is absent, so callers need only one
// check.
Shared<AnimationClip> NamedClip(ClipPlayer* player, const std::string& name) {
    ClipState* state = player ? player->state(name) : nullptr;
    return state ? state->clip : nullptr;
}

// Takes the field by reference and empties it, so stopping a timer that has already ended or never
// started is harmless.
void Stop(Shared<KivoCountdownTimer>& timer) {
    if (timer) timer->Stop();
    timer = nullptr;
}

// The tween is moved into a local first, so the owner's field no longer holds it while Remove
// runs.
void EndTween(Shared<KivoEngineAnimationTweener>& tween) {
    if (Shared<KivoEngineAnimationTweener> t = std::move(tween)) t->Remove(true, false);
    tween = nullptr;
}
}  // namespace

KivoQuickVictoryAnimationSequence::KivoQuickVictoryAnimationSequence(
    Ref<KivoProgressionController> argProgressionUI, Ref<KivoQuickVictoryAnimation> argVictoryUI,
    std::string argHeaderText, std::string argSubheaderText, bool argGotNewRecord, KivoIntTuple argStandardFont,
    KivoIntTuple argSmallFont, float argCardAnimationDelay, std::string argAnimCollectionName,
    float argAnimCollectionDelay)
    : victoryUI(std::move(argVictoryUI)),
      headerText(std::move(argHeaderText)),
      subHeaderText(std::move(argSubheaderText)),
      gotNewRecord(argGotNewRecord),
      standardFontSize(argStandardFont),
      smallFontSize(argSmallFont),
      animCollectionName(std::move(argAnimCollectionName)),
      animCollectionDelay(argAnimCollectionDelay),
      progressionUI(std::move(argProgressionUI)),
      cardAnimationDelay_(argCardAnimationDelay) {}

void KivoQuickVictoryAnimationSequence::StartSequence(Action argOnComplete) {
    // Limits how long the popup may stay: if the count reaches MAX_SEQUENCE_TIME before the timer
    // is stopped, the collection popup is dismissed.
    winningSequenceTimer = MakeShared<KivoCountupTimer>(
        MAX_SEQUENCE_TIME, 0.0f,
        KivoTimerBase::OnTimerCompleteCallback{this, [](KivoTimerBase&) {
                                                   if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                                                       ui->DismissWinAnimationCollectionPopup();
                                               }});
    winningSequenceTimer->Start();
    // Must be stored before the end of this method, where CompleteForQueue may use it at once.
    onSequenceComplete = std::move(argOnComplete);
    ShowTexts();
    ShowExperience();
    if (victoryUI) victoryUI->ShowForFullAnimations();
    if (!animCollectionName.empty()) {
        // The popup comes two units before the collection delay, counted from the end of the card
        // delay: with a collection delay of 5 and a card delay of 1, the timer runs for 5 - 2 + 1
        // = 4.
        animationCollectionTimer = MakeShared<KivoCountdownTimer>(
            animCollectionDelay - 2 + cardAnimationDelay_,
            KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                       // Cleared first, so a later CancelSequence finds no
                                                       // finished timer to stop.
                                                       animationCollectionTimer = nullptr;
                                                       if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                                                           ui->ShowWinAnimationCollectionPopup(animCollectionName);
                                                   }});
        animationCollectionTimer->Start();
    }
    // Only the queue waits for this delay; the banner and its experience display have already
    // started above.
    if (cardAnimationDelay_ > 0) {
        cardAnimationDelayTimer = MakeShared<KivoCountdownTimer>(
            cardAnimationDelay_, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                                            cardAnimationDelayTimer = nullptr;
                                                                            CompleteForQueue();
                                                                        }});
        cardAnimationDelayTimer->Start();
    } else {
        // Without a delay the queue's callback runs inside StartSequence, so everything the banner
        // needs has to be set up before this point.
        CompleteForQueue();
    }
}

void KivoQuickVictoryAnimationSequence::CompleteForQueue() {
    // Taking the callback out of the field makes this a one-time release, whether it comes from
    // the delay timer or directly.
    Action callback = std::move(onSequenceComplete);
    onSequenceComplete = nullptr;
    if (callback.isSet()) callback();
}

void KivoQuickVictoryAnimationSequence::ShowTexts() {
    if (!victoryUI) return;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // The deal may be null here, when no game manager, logic or current deal exists; UsesBlue is
    // still asked, along with the record flag.
    const auto color = KivoVictoryAnimationSequence::UsesBlue(gotNewRecord, deal.get())
                           ? KivoVictoryAnimation::VictoryColor::Blue
                           : KivoVictoryAnimation::VictoryColor::Golden;
    victoryUI->node().SetActive(true);
    // With no header the subheader is the only line and takes the standard font sizes; beneath a
    // header it takes the small ones.
    if (headerText.empty()) {
        victoryUI->SetHeaderActive(false);
        victoryUI->SetSubheaderText(subHeaderText, color, standardFontSize.item1, standardFontSize.item2);
    } else {
        victoryUI->SetHeaderActive(true);
        victoryUI->SetHeaderText(headerText, color, standardFontSize.item1, standardFontSize.item2);
        victoryUI->SetSubheaderText(subHeaderText, color, smallFontSize.item1, smallFontSize.item2);
    }
}

void KivoQuickVictoryAnimationSequence::ShowExperience() {
    if (progressionUI) {
        progressionUI->ShowProgressionUI(KivoUIManagerBase::currentLayout(), false,
                                         {this, [this] {
                                              // This callback can run after the banner has ended
                                              // or been cancelled. Once deltaTaken_ is set the
                                              // experience has been settled, so the bar must not
                                              // start animating it again.
                                              if (!progressionUI || !victoryUI || deltaTaken_) return;
                                              progressionUI->StartProgressionAnimation(
                                                  victoryUI->particleSpawnPos.get(), xpEarned);
                                          }});
        progressionUI->ShowShortenedAnimationGradient(true);
    }
    if (victoryUI) {
        ClipPlayer* player = victoryUI->victoryAnimation();
        // The intro is optional: without the clip the banner simply stands still, and the timer
        // below still leads to the outro.
        if (Shared<AnimationClip> intro = NamedClip(player, clipIntro())) {
            sequenceIntroTweener = KivoEngineAnimationTweener::GetPooledTween(victoryUI->_victoryAnimation, intro);
            if (sequenceIntroTweener) sequenceIntroTweener->Start();
        }
        // This timer, not the end of the intro, drives the banner towards its end, so it starts
        // even when no intro plays.
        sequenceOutroTimer = MakeShared<KivoCountdownTimer>(
            victoryUI->outroTimerDuration, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                                                      sequenceOutroTimer = nullptr;
                                                                                      OnOutroTimerEnded();
                                                                                  }});
        sequenceOutroTimer->Start();
    }
}

// Plays the outro clip and lets its completion do the cleanup. If the clip is missing or no tween
// is obtained, the cleanup runs at once, so the banner is still hidden and the experience settled.
void KivoQuickVictoryAnimationSequence::OnOutroTimerEnded() {
    Shared<AnimationClip> outro = victoryUI ? NamedClip(victoryUI->victoryAnimation(), clipOutro()) : nullptr;
    if (outro)
        sequenceOutroTweener = KivoEngineAnimationTweener::GetPooledTween(
            victoryUI->_victoryAnimation, outro, 0, KivoTweenerBase::TweenEasing::Linear,
            {this, &KivoQuickVictoryAnimationSequence::OnOutroComplete});
    if (sequenceOutroTweener)
        sequenceOutroTweener->Start();
    else
        OnOutroComplete();
}

// Both the normal end and a cancel come here, in either order. The flag lets only the first remove
// an entry from the progression queue; a second removal could take an entry belonging to another
// round.
void KivoQuickVictoryAnimationSequence::DequeueDeltaOnce() {
    if (deltaTaken_) return;
    deltaTaken_ = true;
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
        progression->DequeueProgressionDeltaQueue();
}

void KivoQuickVictoryAnimationSequence::OnOutroComplete() {
    sequenceOutroTweener = nullptr;
    // Settled before the bar reloads below, so the reloaded view comes after the queue entry is
    // gone.
    DequeueDeltaOnce();
    if (progressionUI) {
        progressionUI->ReloadView();
        if (hideProgressionUIAfterAnimation) progressionUI->HideProgressionUI();
        progressionUI->HideShortenedAnimationGradient(true);
    }
    if (victoryUI) victoryUI->node().SetActive(false);
    if (winningSequenceTimer) winningSequenceTimer->Stop();
    winningSequenceTimer = nullptr;
}

void KivoQuickVictoryAnimationSequence::CancelSequence(bool, bool) {
    // Read before DequeueDeltaOnce, which sets the flag; read afterwards it would always be true
    // and the bar would never be reset.
    const bool alreadyEnded = deltaTaken_;
    DequeueDeltaOnce();
    EndTween(sequenceIntroTweener);
    EndTween(sequenceOutroTweener);
    // Stopping the outro timer keeps a cancelled banner from starting its outro later.
    Stop(sequenceOutroTimer);
    // With this timer stopped, the pending release of the queue does not happen either.
    Stop(cardAnimationDelayTimer);
    // After its outro the banner has given the bar back; a late cancel leaves the bar to what runs now.
    if (progressionUI && !alreadyEnded) {
        progressionUI->CancelAnimation(false);
        progressionUI->ReloadView();
        progressionUI->HideProgressionUI();
        progressionUI->HideShortenedAnimationGradient(true);
    }
    if (victoryUI) victoryUI->node().SetActive(false);
    if (winningSequenceTimer) winningSequenceTimer->Stop();
    winningSequenceTimer = nullptr;
    // The popup may be still pending or already open, so its timer is stopped first and the popup
    // dismissed after.
    Stop(animationCollectionTimer);
    if (!animCollectionName.empty())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissWinAnimationCollectionPopup();
    // Dropped without being called: a cancelled banner does not report completion to the queue.
    onSequenceComplete = nullptr;
}

float KivoQuickVictoryAnimationSequence::GetDuration() const {
    // The banner's own clip: the player's default changes to whichever clip a tween played last.
    if (victoryUI && victoryUI->victoryAnimationClip()) {
        float own = victoryUI->victoryAnimationClip()->length();
        // A named collection adds 3 for its popup, so a clip of length 4 gives 7.
        if (!animCollectionName.empty()) own += 3;
        return own;
    }
    // Fallback when the banner has no clip of its own: the player's current default is used, or
    // zero if there is none, which leaves 3 with a collection and 0 without.
    ClipPlayer* player = victoryUI ? victoryUI->victoryAnimation() : nullptr;
    float length = player && player->clip ? player->clip->length() : 0.0f;
    if (!animCollectionName.empty()) length += 3;
    return length;
}
