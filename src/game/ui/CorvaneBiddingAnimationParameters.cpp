/*
 * Exposes bidding animation timings by name, restores the bidding overlay after it was switched
 * off during a game, and lets an animation event run a stored action.
 */
#include "game/ui/CorvaneBiddingAnimationParameters.h"

#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/ui/CorvaneUIManager.h"
#include "game/ui/CorvaneUISupport.h"

// The three discard timings are registered without the leading underscore of their members, so the
// two names differ.
REFLECT(CorvaneBiddingAnimationParameters) {
    using P = CorvaneBiddingAnimationParameters;
    r.Field("discardCardRollAwayAnimDuration", &P::_discardCardRollAwayAnimDuration);
    r.Field("discardCardGlowDuration", &P::_discardCardGlowDuration);
    r.Field("discardCardPauseDuration", &P::_discardCardPauseDuration);
    r.Field("dealerTokenMoveDelay", &P::dealerTokenMoveDelay);
    r.Field("dealerTokenFadeDelay", &P::dealerTokenFadeDelay);
    r.Field("dealerTokenMoveDuration", &P::dealerTokenMoveDuration);
    r.Field("dealerTokenMoveEasing", &P::dealerTokenMoveEasing);
    r.Field("upcardToDealerHandTime", &P::upcardToDealerHandTime);
    r.Field("upcardToDealerHandDelayTime", &P::upcardToDealerHandDelayTime);
    r.Field("shiftUpcardRightTime", &P::shiftUpcardRightTime);
    r.Field("upcardFlipTime", &P::upcardFlipTime);
}

REFLECT(CorvaneBiddingOverlay) { r.Field("hasBeenDisabled", &CorvaneBiddingOverlay::hasBeenDisabled); }

REFLECT(CorvaneAnimationEventDelegate) {
    r.Field("action", &CorvaneAnimationEventDelegate::action);
    r.Op("InvokeAnimationAction", &CorvaneAnimationEventDelegate::InvokeAnimationAction);
}

namespace {
bool GameInProgress() {
    CorvaneGameLogic* logic = corvane_ui::GameLogic();
    return logic && logic->IsGameInProgress();
}
}  // namespace

// Remembers a switch-off only while a game is running; outside a game, enabling the overlay again
// needs no restoring.
void CorvaneBiddingOverlay::OnDisabled() {
    if (GameInProgress()) hasBeenDisabled = true;
}

// Triggers the overlay again if the round is still dealing, bidding or discarding. For example, an
// overlay disabled during Bidding and enabled in the same state is triggered, but not once the
// round has moved to another state.
void CorvaneBiddingOverlay::OnEnabled() {
    if (hasBeenDisabled && GameInProgress()) {
        CorvaneModelRound* round = corvane_ui::CurrentRound();
        const bool beforeTricks = round && (round->state == CorvaneModelRoundState::Dealing ||
                                            round->state == CorvaneModelRoundState::Bidding ||
                                            round->state == CorvaneModelRoundState::Discard);
        if (beforeTricks)
            if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->TriggerBiddingOverlay(true);
    }
    // Cleared whether or not the overlay was triggered, so an old switch-off cannot affect a later
    // enable.
    hasBeenDisabled = false;
}

void CorvaneAnimationEventDelegate::InvokeAnimationAction() { action.Invoke(); }
