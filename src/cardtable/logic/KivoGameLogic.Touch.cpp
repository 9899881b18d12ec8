/*
 * Handles what a touch does to the table: cutting celebrations short, counting those skips per
 * day, deciding whether cards accept input, raising a held group, running the gameplay stopwatch
 * and giving a card its shake or pulse. A new touch goes first to the end-of-game queue, then to
 * hints, toasts and the frame rate limiter, and last to the mini-game manager. The skip counter
 * has a meaning only together with its date, so reading and counting both pass through one date
 * helper. Managers are looked up at each use and may be absent.
 */
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/end/KivoIWinningSequence.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "celebrations/daily/KivoDailyChallengeVictoryAnimationSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "goals/objective/KivoObjectiveAchievedSequence.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"
#include "weekly/puzzles/KivoPuzzlePieceAwardSequence.h"

namespace {

void ResetFrameRateLimiter() {
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->ResetFrameRateLimiterTimer(1.0f);
}

}  // namespace

// ---- touches

void KivoGameLogic::OnTouch(Vector3) { ResetFrameRateLimiter(); }

void KivoGameLogic::OnTouchStarted(Vector3 worldPosition) {
    AdvancePuzzlePieceAwardSequence(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a UI manager the setting cannot be read, so the celebrations are cancelled outright.
    // Only a skip that reports success is added to the daily total.
    if (!ui || !ui->IsTapToSkipWinAnimEnabled()) {
        CancelWinningAnimations();
    } else if (AttemptToSkipEndGameAnimations()) {
        RecordTapToSkip();
    }
    if (KivoHintManager* hints = hintManagerBase()) hints->ScheduleCancelHints();
    if (ui)
        if (KivoToastManager* toasts = ui->toastManager()) toasts->DismissCurrentToast(false);
    ResetFrameRateLimiter();
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance()) miniGames->OnTouchStarted(worldPosition);
}

void KivoGameLogic::OnTouchEnded(Vector3 worldPosition) {
    ResetFrameRateLimiter();
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance()) miniGames->OnTouchEnded(worldPosition);
}

// Returns true when the tap is to be counted as a skip, not merely when something was stopped: a
// step flagged unskippable below is cancelled and still answers false. An empty queue also gives
// false.
bool KivoGameLogic::AttemptToSkipEndGameAnimations() {
    if (!_winningSequencesQueue) return false;
    const Shared<KivoIWinningSequence>& current = _winningSequencesQueue->currWinningSequence();
    if (!current) return false;
    // The daily challenge's crown and trophy and the goal awards skip themselves; another step of the
    // daily challenge's victory is left to run.
    KivoIWinningSequence* sequence = current.get();
    // The reference cast throws std::bad_cast on failure, so both of these types have to implement
    // KivoITapToSkip.
    if (dynamic_cast<KivoCrownVictoryAnimationSequence*>(sequence) ||
        dynamic_cast<KivoTrophyVictoryAnimationSequence*>(sequence))
        return dynamic_cast<KivoITapToSkip&>(*sequence).PerformTapToSkip();
    if (dynamic_cast<KivoDailyChallengeVictoryAnimationSequence*>(sequence)) return false;
    if (auto* skippable = dynamic_cast<KivoITapToSkip*>(sequence)) return skippable->PerformTapToSkip();
    // A step that cannot be cut short is not counted as a skip.
    const bool unskippable = dynamic_cast<KivoLevelUpSequence*>(sequence) ||
                             dynamic_cast<KivoObjectiveAchievedSequence*>(sequence) ||
                             dynamic_cast<KivoPuzzlePieceAwardSequence*>(sequence);
    // The type flags above are worked out first because sequence is only borrowed from the queue,
    // and cancelling may release it.
    CancelWinningAnimations();
    return !unskippable;
}

void KivoGameLogic::AdvancePuzzlePieceAwardSequence(bool screenSizeChanged) {
    if (!_winningSequencesQueue) return;
    if (auto* award = dynamic_cast<KivoPuzzlePieceAwardSequence*>(_winningSequencesQueue->currWinningSequence().get()))
        award->AdvanceAnimation(screenSizeChanged);
}

// Compares calendar days, not elapsed hours: a skip at 23:59 followed by one at 00:01 starts again
// from zero, so RecordTapToSkip leaves 1. A clock set back to another day resets the count too.
void KivoGameLogic::UpdateTapToSkipDate() {
    DateTime now = DateTime::Now();
    if (now.date() != lastTapToSkipTime.date()) tapToSkipDailyUses = 0;
    lastTapToSkipTime = now;
}

void KivoGameLogic::RecordTapToSkip() {
    UpdateTapToSkipDate();
    ++tapToSkipDailyUses;
}

// Not a plain getter: it rolls the date over first, so a count left from yesterday reads as 0, and
// the stored time moves to now.
int KivoGameLogic::GetDailyTapToSkips() {
    UpdateTapToSkipDate();
    return tapToSkipDailyUses;
}

bool KivoGameLogic::CanCardsBeTouchedRightNow() {
    if (_gameState != State::Normal) return false;
    KivoGameLogicState* state = logicStateBase();
    if (!state || !state->gameInProgress) return false;
    if (IsWaitingOnAnimationForGameWon()) return false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance();
        ui && ui->inGameHeader && ui->inGameHeader->IsObjectiveHeaderAnimationPlaying())
        return false;
    if (IsGameBeingReplayed()) return false;
    if (multiplayerReplayer && !multiplayerReplayer->CanCardsBeTouchedRightNow()) return false;
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
        miniGames && miniGames->IsMiniGameActive())
        return false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->IsViewDisplayed()) return false;
    return !isAutoCompleteRunning;
}

void KivoGameLogic::BringCardGroupToFront(KivoTouchCardGroup& group) {
    for (int i = 0; i < group.count(); ++i) {
        KivoCard* card = group[i];
        if (!card) continue;
        Transform& transform = card->transform();
        Vector3 local = transform.localPosition();
        // A smaller z for each later card keeps the group's order: indexes 0, 1 and 2 get 3.0, 2.9
        // and 2.8. A null slot leaves its step unused instead of closing the gap.
        local.z = TOUCH_CARD_Z - CARDS_Z_ORDER_OFFSET * float(i);
        transform.setLocalPosition(local);
    }
}

// ---- the gameplay stopwatch

void KivoGameLogic::StartGameplayTimerIfNeeded() {
    KivoGameLogicState* state = logicStateBase();
    if (state && state->gameplayTimer && state->gameplayTimer->currentState() != KivoTimerBase::States::Running)
        state->gameplayTimer->Start();
}

void KivoGameLogic::PauseGameplayTimerIfNeeded() {
    KivoGameLogicState* state = logicStateBase();
    if (state && state->gameplayTimer && state->gameplayTimer->currentState() == KivoTimerBase::States::Running)
        state->gameplayTimer->Pause();
}

// Rounds the clock up to a whole second and passes the difference through DoUpdate, so the rest of
// the table advances by the same amount. At 12.3 seconds the timer is set to 13 and the update
// gets about 0.7. At zero or below nothing changes.
void KivoGameLogic::AdjustGameplayTimerForResumedFocus() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->WillAnyViewBeShowing()) return;
    KivoGameLogicState* state = logicStateBase();
    if (!state || !state->gameplayTimer) return;
    float seconds = state->gameplayTimer->time();
    if (seconds <= 0.0f) return;
    float rounded = std::ceil(seconds);
    state->gameplayTimer->SetTime(rounded);
    DoUpdate(KivoTimeVals(rounded - seconds, 0.0f));
}

// ---- card feedback

void KivoGameLogic::ShakeCard(KivoCard& card, bool playSound) {
    StartGameplayTimerIfNeeded();
    // A card in mid-flip is not shaken unless it lies on a WASTE stack. The stopwatch call comes
    // before this test, so a refused shake still starts the clock.
    if (card.IsAnimatingFlip() && !(card.myStack && card.myStack->type == KivoCardStack::StackType::WASTE)) return;
    card.DoInvalidMoveShake(bringCardToFrontOnInvalidMoveShake());
    if (!playSound) return;
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && hooks)
        audio->PlayAudioHook(&hooks->errorSound);
}

void KivoGameLogic::PulseCard(KivoCard* card) {
    if (!card) return;
    Transform& transform = card->transform();
    Vector3 from = transform.localScale();
    // Only x and y grow, so a card at scale 1 goes to 1.2 and keeps its z scale; PingPongOnce
    // brings it back.
    Vector3 to(from.x * 1.2f, from.y * 1.2f, from.z);
    auto tween = KivoScaleTweener::GetPooledTween(from, to, Ref<Transform>(transform), false, 0.075f, 0.0f,
                                                  KivoTweenerBase::TweenEasing::Linear, nullptr,
                                                  KivoTweenerBase::PlayStyle::PingPongOnce);
    tween->Start();
}
