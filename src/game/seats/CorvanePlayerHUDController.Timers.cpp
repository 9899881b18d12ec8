/*
 * Runs a turn countdown for a seat, from choosing its phase to the tick sounds and the final
 * callback. StartTurnTimer takes the phase from the game model, clears the seat's earlier
 * countdown, then builds a linear tweener and keeps it in turnCountdownTimers. While it runs, the
 * tweener passes a completion fraction to SetActiveHUDTimerCompletion, which stores it, moves the
 * fill on the active display and, for seat 0, checks the tick checkpoints. At the end the caller's
 * callback runs first and the seat's slot is cleared after it, unless the callback has put a new
 * countdown there.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneSeatsSupport.h"
#include "game/ui/CorvaneUIManager.h"
#include "game/ui/TurnTimerUIController.h"
#include "online/TavoOnlineAudioHooks.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/audio/KivoAudioManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto ONLINE_BIDDING_BUBBLE_MESSAGE = LocKey::GameKey("ONLINE_BIDDING_BUBBLE_MESSAGE");

// An empty callback is skipped. Exceptions derived from std::exception are logged and stop here,
// so the countdown's own clean-up after the call still runs; other thrown types pass through.
void CallGuarded(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

std::string LastActionTypeName(CorvaneModelGame* model) {
    CorvaneModelRound* round = model ? dynamic_cast<CorvaneModelRound*>(model->GetCurrentRound()) : nullptr;
    if (!round) return {};
    auto action = round->GetLastAction();
    if (!action) return {};
    const auto& value = *action;
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If demangling
    // fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(value).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(value).name());
}
}  // namespace

// The order decides when several conditions hold at once: between rounds wins over bidding, and
// bidding over waiting for input.
std::optional<CorvanePlayerHUDController::TimerPhase> CorvanePlayerHUDController::CurrentTimerPhase() const {
    CorvaneModelGame* model = corvane_seats::Model();
    if (!model) return std::nullopt;
    if (model->IsBetweenRounds()) return TimerPhase::Round;
    if (model->IsBiddingPhase()) return TimerPhase::Bidding;
    if (model->IsWaitingForInput()) return TimerPhase::Turn;
    return std::nullopt;
}

void CorvanePlayerHUDController::StartTurnTimer(int seat, float timeLeft, float visualDuration, TimerEnd onTimerEnd,
                                                float startingCompletion, float endingCompletion) {
    // A seat outside 0 to 3 returns without calling onTimerEnd.
    if (seat < 0 || seat > 3) return;
    const std::optional<TimerPhase> timedPhase = CurrentTimerPhase();
    // Without a timed phase the callback still runs, at once, so whoever waits for the end of the
    // countdown is not left hanging. This return comes before the cancel below, so a countdown
    // already running for the seat is left alone.
    if (!timedPhase) {
        KivoLogger::LogErrorFormat("Calling turn timer during invalid state. {0}",
                                   LastActionTypeName(corvane_seats::Model()));
        CallGuarded(onTimerEnd);
        return;
    }
    const TimerPhase phase = *timedPhase;

    CancelTurnTimer(seat, true);

    auto tweener = MakeShared<KivoGenericTweener>();
    // A raw pointer, used just to compare identity. Capturing the shared pointer in the tweener's
    // own callback would make the tweener keep itself alive.
    KivoTweenerBase* timer = tweener.get();
    Ref<CorvanePlayerHUDController> self(this);
    // The caller's callback may start the seat's next countdown: only the one that ended is cancelled.
    auto extended = [self, seat, timer, onTimerEnd] {
        CallGuarded(onTimerEnd);
        if (self && self->turnCountdownTimers[seat].get() == timer) self->CancelTurnTimer(seat, false);
    };
    tweener->Init(
        [self, seat, startingCompletion, endingCompletion, visualDuration, phase, extended](float f, bool finished) {
            if (!self) return;
            // The last step sets completion to 1 whatever endingCompletion is, so the fill ends
            // complete before the callback runs.
            if (finished) {
                self->SetActiveHUDTimerCompletion(seat, 1, visualDuration, phase);
                extended();
                return;
            }
            // Maps the tween's 0 to 1 onto the requested range. From 0.25 to 1, f = 0.5 gives 0.25
            // + 0.75 * 0.5 = 0.625; with a visualDuration of 20 that reads as 7.5 seconds left,
            // however long timeLeft was.
            self->SetActiveHUDTimerCompletion(seat, startingCompletion + (endingCompletion - startingCompletion) * f,
                                              visualDuration, phase);
        },
        timeLeft, 0, KivoTweenerBase::TweenEasing::Linear);
    // Stored before Start, because the end callback compares this slot with its own tweener to
    // decide whether to clear it.
    turnCountdownTimers[seat] = tweener;

    if (TurnTimerUIController* view = turnTimerUIController()) {
        view->SetTurnTimerTextVisibility(true);
        switch (phase) {
            case TimerPhase::Round:
                view->SetTurnTimerTextVisibility(false);
                break;
            case TimerPhase::Turn:
                view->SetPlayerTrickStackBackground(seat, true);
                view->SetTurnTimerTextPositionToPlayerTrickStack(seat);
                break;
            case TimerPhase::Bidding:
                // Seat 0 gets no bidding text; the other seats get centred text and a bubble.
                if (seat == 0) {
                    view->SetTurnTimerTextVisibility(false);
                } else {
                    view->CenterTurnTimerTextInPlayfield();
                    view->SetTurnBiddingText(seat);
                    if (CorvaneUIManager* ui = corvane_seats::UIManager(); ui && ui->playerBubblesController)
                        ui->playerBubblesController->ShowBidText(seat,
                                                                 KivoLocalization::Get(ONLINE_BIDDING_BUBBLE_MESSAGE));
                }
                break;
        }
    }
    tweener->Start();
}

// Drops the seat's countdown without calling onTimerEnd itself. Passing false leaves the last fill
// on display, as the natural end of a countdown does; passing true clears the fill and the trick
// stack background, even if no countdown was running.
void CorvanePlayerHUDController::CancelTurnTimer(int seat, bool resetTimerVisualToZeroCompletion) {
    if (seat < 0 || seat > 3) return;
    // The slot is emptied before the tweener is removed, so code reached from the removal finds no
    // countdown here, while the local pointer keeps the tweener alive until the call returns.
    if (auto timer = std::move(turnCountdownTimers[seat])) {
        turnCountdownTimers[seat] = {};
        if (auto manager = KivoTweenManager::instance())
            manager->RemoveTweener(timer, false, false);
        else
            timer->EndTween(false, false);
    }
    if (resetTimerVisualToZeroCompletion) {
        ResetTimerUI(seat);
        if (TurnTimerUIController* view = turnTimerUIController()) view->SetPlayerTrickStackBackground(seat, false);
    }
}

void CorvanePlayerHUDController::CancelAllTurnTimers(bool resetTimerVisualToZeroCompletion) {
    ResetCountdownTimerBools();
    for (int seat = 0; seat < 4; ++seat) CancelTurnTimer(seat, resetTimerVisualToZeroCompletion);
}

// True means the checkpoint may still tick. CancelAllTurnTimers re-arms the checkpoints;
// StartTurnTimer leaves them as they are.
void CorvanePlayerHUDController::ResetCountdownTimerBools() {
    for (size_t i = 0; i < timerIntervalCheckpoints.size(); ++i) timerIntervalCheckpoints[i] = true;
}

// Clears the seat on every display GetHUDsByIndex returns, whereas SetActiveHUDTimerCompletion
// writes to the active one alone.
void CorvanePlayerHUDController::ResetTimerUI(int seat) {
    for (CorvanePlayerHUD* hud : GetHUDsByIndex(seat)) hud->ResetTimerUI();
}

void CorvanePlayerHUDController::SetActiveHUDTimerCompletion(int seat, float completion, float duration,
                                                             TimerPhase phase) {
    // Turns the fraction back into seconds: a duration of 10 at completion 0.75 leaves 2.5.
    if (seat == 0) PlayCountdownSound(duration - completion * duration);
    if (seat >= 0 && seat < 4) timerCompletionAmounts[seat] = completion;
    if (CorvanePlayerHUD* hud = GetActiveHUDByIndex(seat)) hud->SetTimerCompletion(completion, duration, phase);
}

// Index i stands for i + 1 seconds. At 2.9 seconds left, index 2 passes its test (3 >= 2.9) and
// ticks once, while indices 0 and 1 wait.
void CorvanePlayerHUDController::PlayCountdownSound(float secondsLeft) {
    for (size_t i = 0; i < timerIntervalCheckpoints.size(); ++i)
        PlayCountdownSound(static_cast<float>(i + 1), secondsLeft, timerIntervalCheckpoints[i]);
}

// The checkpoint is a proxy into the vector, so clearing it here changes the stored flag although
// it is passed by value. True means the checkpoint was spent, even if no audio object was found to
// play the tick.
bool CorvanePlayerHUDController::PlayCountdownSound(float secondsToCheckAgainst, float secondsLeft,
                                                    std::vector<bool>::reference checkpoint) {
    if (!(secondsToCheckAgainst >= secondsLeft) || !checkpoint) return false;
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance())
        if (Shared<TavoOnlineAudioHooks> hooks = online->GetAudioHooks())
            if (Ref<KivoAudioManager> audio = KivoAudioManager::instance())
                audio->PlayAudioHook(&hooks->countdownTimer);
    ++countdownTicksPlayed;
    checkpoint = false;
    return true;
}
