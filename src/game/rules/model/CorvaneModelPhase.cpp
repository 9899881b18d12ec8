/*
 * Carries out the moves of a round's three phases. In each phase UpdatePlayableCards marks what
 * the hand may play, the input check tests a move against those marks, and EvaluateHandleInput
 * then changes the round and returns an action describing the change. The phases keep no state of
 * their own, so everything passes through the round, its players and its stacks. The playable
 * cards must be up to date before a card is checked or picked.
 */
#include "game/rules/model/CorvaneModelPhase.h"

#include "game/rules/model/CorvaneIModelController.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"

namespace {
// The result is true for a card that may be played, and the two card phases return it unchanged
// from EvaluateIsInvalidInput. No hand or no card gives false.
bool HandPlayableContains(const CorvaneModelRound& round, const CorvaneModelInput& input) {
    auto* hand = round.GetActiveHand();
    return hand && input.inputCard && hand->playableCards.Contains(*input.inputCard);
}

Shared<TavoIModelInput> FirstPlayable(const CorvaneModelRound& round, int toStack) {
    auto* hand = round.GetActiveHand();
    if (!hand) return nullptr;
    for (auto& card : hand->playableCards) {
        // The player's index serves as the source stack because hand stacks are numbered by seat.
        if (card) return CorvaneModelInput::MakeCard(*card, round.currentTurnPlayerIndex, toStack);
    }
    return nullptr;
}
}  // namespace

// --- bidding ---

bool CorvaneModelPhaseBid::EvaluateIsInvalidInput(const CorvaneModelInput& input) {
    return input.inputButtonCode == CorvaneModelConsts::MOVE_TYPE_BID && input.inputButtonValue >= 0;
}

Shared<TavoIModelAction> CorvaneModelPhaseBid::EvaluateHandleInput(const CorvaneModelInput& input) {
    auto& r = *round;
    // Read before this bid is stored. Counts 0 to 3 belong to the first bidding round and 4
    // onwards to the second, which the division by 4 further down turns into 0 and 1.
    int bidsBefore = r.GetCurrentNumberOfBids();
    int value = input.inputButtonValue;
    int bidderIndex = r.currentTurnPlayerIndex;
    int dealer = r.GetDealerIndex();
    CorvaneModelPlayer& bidder = r.PlayerAt(bidderIndex);
    if (bidsBefore >= 4) {
        bidder.corvaneBid.bidTwo = value;
    } else {
        bidder.corvaneBid.bidOne = value;
    }
    bidder.goingAlone = input.inputButtonExtra;

    auto action = r.MakeAction<CorvaneModelActionMoveBid>();
    action->player = bidderIndex;
    action->round_ = bidsBefore / 4;
    action->suit = value;
    // Must follow the update of goingAlone above, since the bidder may be the dealer's own
    // partner. With dealer 3 the partner is seat 1, and if that seat plays alone the dealer sits
    // out.
    action->dealerNotPlaying = r.PlayerAt((dealer + 2) % 4).goingAlone == 1;

    // A pass stops here with only the bid recorded. A named suit fixes the roles and the trump: a
    // bid from seat 3 makes team 1 the makers and team 0 the defenders.
    if (CorvaneUtil::IsValidSuit(value)) {
        auto& game = *r.game;
        game.teams[static_cast<size_t>(bidderIndex % 2)]->SetTeamType(TeamType::Maker);
        game.teams[static_cast<size_t>((bidderIndex + 1) % 2)]->SetTeamType(TeamType::Defender);
        r.SetTrumpSuit(value);
        // Only a suit named in the first round takes the upcard. The card moves from the kitty to
        // the dealer's hand, whoever made the bid, so five cards become six until one is
        // discarded.
        if (action->round_ == 0) {
            auto up = r.kitty->GetBottomCard();
            action->upcard = up;
            r.SetUpcard(up);
            r.kitty->RemoveCard(up);
            r.hands[static_cast<size_t>(dealer)]->AddCard(up);
        }
    }
    return action;
}

// The pick is fixed, not drawn: a pass, which the input check accepts at any time.
Shared<TavoIModelInput> CorvaneModelPhaseBid::PickARandomValidMove() { return CorvaneModelInput::MakeBid(0, false); }

// --- the dealer's discard ---

bool CorvaneModelPhaseDiscard::EvaluateIsInvalidInput(const CorvaneModelInput& input) {
    return HandPlayableContains(*round, input);
}

Shared<TavoIModelAction> CorvaneModelPhaseDiscard::EvaluateHandleInput(const CorvaneModelInput& input) {
    auto& r = *round;
    // Expects a move that passed the input check, which has established that the active hand
    // exists and contains the card.
    r.GetActiveHand()->RemoveCard(input.inputCard);
    r.kitty->AddCard(input.inputCard);
    auto action = r.MakeAction<CorvaneModelActionMoveDiscard>();
    action->card = input.inputCard;
    action->player = r.currentTurnPlayerIndex;
    return action;
}

Shared<TavoIModelInput> CorvaneModelPhaseDiscard::PickARandomValidMove() {
    // The target is the seat's discard spot, 15 for seat 3, although handling the move puts the
    // card in the kitty without reading the target.
    return FirstPlayable(*round, CorvaneModelConsts::STACK_TYPE_DISCARD(round->currentTurnPlayerIndex));
}

void CorvaneModelPhaseDiscard::UpdatePlayableCards() {
    auto* hand = round->GetActiveHand();
    if (hand) hand->SetAllPlayable();
    // A replayed discard that is still awaited is offered once the replay ends.
    if (!round->game->isResimulatingInput()) OfferAltDiscardView();
}

void CorvaneModelPhaseDiscard::OfferAltDiscardView() {
    // A cloned game has no controller, so simulated discards end here.
    auto* controller = round->game->controller();
    if (!controller) return;
    if (controller->IsHumanPlayer(round->currentTurnPlayerIndex) && !controller->IsOneTapDiscardOn()) {
        controller->ShowAltDiscardView();
    }
}

// --- card play ---

bool CorvaneModelPhasePlayCard::EvaluateIsInvalidInput(const CorvaneModelInput& input) {
    return HandPlayableContains(*round, input);
}

Shared<TavoIModelAction> CorvaneModelPhasePlayCard::EvaluateHandleInput(const CorvaneModelInput& input) {
    auto& r = *round;
    // The card leaves the hand before it joins the trick, so it is never in both stacks.
    r.GetActiveHand()->RemoveCard(input.inputCard);
    r.GetActiveTrickStack()->AddCard(input.inputCard);
    auto action = r.MakeAction<CorvaneModelActionMovePlayCard>();
    action->card = input.inputCard;
    action->player = r.currentTurnPlayerIndex;
    return action;
}

Shared<TavoIModelInput> CorvaneModelPhasePlayCard::PickARandomValidMove() {
    return FirstPlayable(*round, CorvaneModelConsts::STACK_TYPE_TRICK(round->currentTurnPlayerIndex));
}

void CorvaneModelPhasePlayCard::UpdatePlayableCards() {
    auto& r = *round;
    // This seat sits out when its partner plays alone, so its hand is not marked. For seat 1 the
    // partner is seat 3.
    if (r.PlayerAt((r.currentTurnPlayerIndex + 2) % 4).goingAlone == 1) return;
    auto* hand = r.GetActiveHand();
    if (!hand) return;
    // Everything is playable by default; this stands when the player leads and is narrowed below
    // only if some card can follow.
    hand->SetAllPlayable();
    auto led = r.GetLeadingCard();
    if (!led) return;
    CorvaneCardList playable;
    // The trump is passed along because the left bower belongs to the trump suit and not to the
    // one printed on it.
    CorvaneUtil::AddCardsThatFollow(hand->allCards, *led, r.currentTrumpSuit, playable);
    // A hand that cannot follow, or whose only card of the suit is the left bower, plays anything.
    if (!playable.empty()) hand->SetPlayable(playable);
}
