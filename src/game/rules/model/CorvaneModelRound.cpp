/*
 * Deals the cards and then steers the round by its last recorded action: DetermineNextAction reads
 * that action and answers with the next turn, input request, trick start, trick end or score.
 * AddAction turns trick actions into trick records as they are logged, so later decisions read
 * state that is already up to date. Seats run from 0 to 3, partners sit two apart, and a seat's
 * number also selects its hand, trick, collect and discard stack. When a player goes alone, the
 * partner's turn is logged as an empty play, which keeps trick slots in step with seats. CloneFrom
 * rebuilds these links in a copy.
 */
#include "game/rules/model/CorvaneModelRound.h"

#include "game/rules/model/CorvaneIModelController.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneUtil.h"

void CorvaneModelRound::Init(TavoIModelGame* owner, int roundSeed) {
    TavoCardModelRound::Init(owner, roundSeed);
    game = dynamic_cast<CorvaneModelGame*>(owner);
    // PlayerAt and the dealing code use game without a null check, so a wrong owner has to fail
    // here.
    if (!game) throw InvalidCastException("a Corvane round needs a Corvane game");
}

void CorvaneModelRound::PopulatePhases() {
    phases.push_back(MakeShared<CorvaneModelPhaseBid>());
    phases.push_back(MakeShared<CorvaneModelPhaseDiscard>());
    phases.push_back(MakeShared<CorvaneModelPhasePlayCard>());
}

CorvaneModelPlayer& CorvaneModelRound::PlayerAt(int index) const { return *game->PlayerAt(index); }

int CorvaneModelRound::GetDealerIndex() const {
    auto& input = game->currentRoundInput;
    // Seat 0 deals when there is no round input yet.
    return input ? input->dealerIndex : 0;
}

// Both checks throw before anything is changed, so a rejected deck leaves the round and the
// players as they were. After that the stacks are rebuilt and bound to the players, the bid phase
// is selected and the dealt hands are cached for the statistics.
void CorvaneModelRound::DealCards(const Shared<TavoICardModelCardList>& deckList) {
    auto* deck = dynamic_cast<const CorvaneCardList*>(deckList.get());
    if (!deck) throw InvalidCastException("a Corvane round deals from a Corvane card list");
    if (deck->Count() < CorvaneModelConsts::NUM_CARDS_USED) {
        throw ArgumentException("a deck of " + std::to_string(deck->Count()) + " cards cannot be dealt");
    }
    int dealer = GetDealerIndex();
    for (auto& p : game->players()) p->corvaneBid = CorvaneModelPlayerBid{};

    hands.clear();
    for (int i = 0; i < 4; ++i) {
        auto hand = MakeShared<CorvaneModelStackHand>(CorvaneModelConsts::STACK_TYPE_HAND(i));
        hand->allCards = CorvaneCardList::WithCapacity(CorvaneModelConsts::NUM_CARDS_START_IN_HAND + 1);
        hands.push_back(hand);
        PlayerAt(i).hand = hand;
    }

    auto& gameInput = game->currentGameInput;
    // The seat after the dealer gets the first packet, so dealer 3 starts the deal at seat 0. The
    // input flag moves only the start of the deal; bidding order still follows the dealer through
    // currentTurnPlayerIndex.
    int first = gameInput && gameInput->alwaysStartDealAtFirstPlayer ? 0 : (dealer + 1) % 4;
    // Each row is one pass around the table and each column adds up to five: the first seat served
    // gets 3 then 2, the second 2 then 3. Both passes together hand out 20 cards, and `next` ends
    // as the index of the first undealt card.
    static constexpr int kPackets[2][4] = {{3, 2, 3, 2}, {2, 3, 2, 3}};
    int next = 0;
    for (auto& pass : kPackets) {
        for (int k = 0; k < 4; ++k) {
            auto& hand = *hands[static_cast<size_t>((first + k) % 4)];
            // Recalculation is held back while the hand is incomplete and runs once per hand after
            // the deal.
            for (int n = 0; n < pass[k]; ++n) hand.AddCard((*deck)[next++], true);
        }
    }

    kitty = MakeShared<CorvaneModelStackKitty>(CorvaneModelConsts::STACK_TYPE_KITTY);
    discards.clear();
    for (int i = 0; i < 4; ++i) {
        discards.push_back(MakeShared<CorvaneModelStackDiscard>(CorvaneModelConsts::STACK_TYPE_DISCARD(i)));
    }
    // Whatever the passes left over goes to the kitty in deck order; a deck of 24 would leave four
    // cards.
    for (int i = next; i < deck->Count(); ++i) kitty->AddCard((*deck)[i]);

    for (auto& hand : hands) hand->Recalculate(std::nullopt, true);
    tricks.clear();
    collects.clear();
    for (int i = 0; i < 4; ++i) {
        tricks.push_back(MakeShared<CorvaneModelStackTrick>(CorvaneModelConsts::STACK_TYPE_TRICK(i)));
        collects.push_back(MakeShared<CorvaneModelStack>(CorvaneModelConsts::STACK_TYPE_COLLECT(i)));
        auto& player = PlayerAt(i);
        player.trick = tricks.back();
        player.collect = collects.back();
        player.discard = discards[static_cast<size_t>(i)];
    }

    // The turn starts on the dealer because the first DetermineNextAction call finds no action and
    // advances by one, which makes the seat after the dealer the first bidder.
    currentTurnPlayerIndex = dealer;
    SwitchPhase(PhaseIndexOf(typeid(CorvaneModelPhaseBid)));

    cachedPlayerHands.resize(4);
    // Taken before any discard or play, so the hand statistics keep describing the cards as dealt.
    for (int i = 0; i < 4; ++i) cachedPlayerHands[static_cast<size_t>(i)] = hands[static_cast<size_t>(i)]->allCards;

    auto* controller = game->controller();
    gamesCompletedAtRoundStart = controller ? controller->GetTotalGamesCompleted() : 0;
}

// Swaps the general action kinds for this game's own types. DetermineNextAction depends on it:
// pendingDiscard exists on the Corvane turn change, and its casts look for that type. Other kinds
// yield null.
CorvaneModelRound::Action CorvaneModelRound::MakeCustomAction(std::type_index kind) {
    if (kind == typeid(TavoIModelActionWaitingForInput)) return MakeShared<CorvaneModelActionWaitingForInput>();
    if (kind == typeid(TavoIModelActionChangeTurn)) return MakeShared<CorvaneModelActionChangeTurn>();
    if (kind == typeid(TavoIModelActionRoundComplete)) return MakeShared<CorvaneModelActionRoundComplete>();
    return nullptr;
}

// The base logs the action first, then the trick state follows it. A start opens a new record with
// the trump and going-alone state of that moment, a play fills the next slot, and an end appends
// the record to the history. currentTrick is not cleared at the end, so it and the last history
// entry are then the same object.
CorvaneModelRound::Action CorvaneModelRound::AddAction(Action action) {
    TavoCardModelRound::AddAction(action);
    if (auto* start = dynamic_cast<const CorvaneModelActionStartTrick*>(action.get())) {
        currentTrick =
            MakeShared<CorvaneModelTrickRecord>(start->leadingPlayer, currentTrumpSuit, someoneIsGoingAlone());
    } else if (auto* play = dynamic_cast<const CorvaneModelActionMovePlayCard*>(action.get())) {
        if (currentTrick) currentTrick->AddTrickCard(play->card);
    } else if (dynamic_cast<const CorvaneModelActionEndTrick*>(action.get())) {
        if (currentTrick) trickHistory.push_back(currentTrick);
    }
    return action;
}

CorvaneModelRound::Action CorvaneModelRound::IncrementPlayerTurnCorvane() {
    int count = game->GetParticipants().Count();
    int next = currentTurnPlayerIndex + 1;
    if (next >= count) next = 0;
    // The seat two places on is the partner of `next`. If that partner goes alone, `next` sits
    // out: with seat 0 alone and seat 1 just done, seat 2 gets an empty play and the turn passes
    // to seat 3.
    if (PlayerAt((next + 2) % 4).goingAlone == 1) {
        PopulateDataForSkipTurn(next);
        next = (next + 1) % 4;
    }
    return SetPlayerTurn(next);
}

void CorvaneModelRound::PopulateDataForSkipTurn(int player) {
    // The empty entry goes on the seat's trick stack, and the action, whose card is left unset,
    // takes up a slot in the current trick record through AddAction.
    tricks[static_cast<size_t>(player)]->AddCard(std::nullopt);
    auto skip = MakeAction<CorvaneModelActionMovePlayCard>();
    skip->player = player;
    AddAction(skip);
}

CorvaneModelRound::Action CorvaneModelRound::StartFirstTrick() {
    int dealer = GetDealerIndex();
    int leader = (dealer + 1) % 4;
    // The usual leader sits out when its partner goes alone. With dealer 0 and seat 3 alone, seat
    // 1 is passed over and seat 2 leads. No empty play is logged here; seat 1's comes at its
    // normal place, at the end of the trick.
    if (PlayerAt((leader + 2) % 4).goingAlone == 1) leader = (dealer + 2) % 4;
    auto start = MakeAction<CorvaneModelActionStartTrick>();
    start->leadingPlayer = leader;
    return AddAction(start);
}

// Winner and cards are gathered while the cards still lie on the trick spots, then the end is
// logged, and only then do the cards move to the winner's collected stack. Without a winner (-1)
// they stay where they are.
CorvaneModelRound::Action CorvaneModelRound::CloseTrick() {
    auto end = MakeAction<CorvaneModelActionEndTrick>();
    end->trickPlayer = currentTrick->GetPlayerIndexTakingTrick(4);
    end->trickCard = currentTrick->GetCardTakingTrick(4);
    std::vector<std::pair<int, CorvaneCard>> moving;
    for (int i = 0; i < 4; ++i) {
        for (auto& c : tricks[static_cast<size_t>(i)]->allCards) {
            // Empty plays remain on a trick stack, so the search passes over them and takes the
            // first real card.
            if (c) {
                moving.emplace_back(i, *c);
                end->cards.Add(c);
                break;
            }
        }
    }
    AddAction(end);
    if (end->trickPlayer >= 0) {
        auto& winner = *collects[static_cast<size_t>(end->trickPlayer)];
        for (auto& [player, card] : moving) {
            tricks[static_cast<size_t>(player)]->RemoveCard(card);
            winner.AddCard(card);
        }
    }
    return end;
}

// A state machine keyed on the type of the last action. Each call makes one step, and the caller
// repeats it until input is needed or the round is complete.
CorvaneModelRound::Action CorvaneModelRound::DetermineNextAction() {
    auto last = GetLastAction();
    if (!last) return IncrementPlayerTurnCorvane();

    if (auto* change = dynamic_cast<const CorvaneModelActionChangeTurn*>(last.get())) {
        // Trump is tested before pendingDiscard, since a discard or a play makes sense only once
        // trump is named.
        if (!IsTrumpSuitEstablished()) {
            state = CorvaneModelRoundState::Bidding;
            return WaitForInput<CorvaneModelPhaseBid>();
        }
        if (change->pendingDiscard) {
            state = CorvaneModelRoundState::Discard;
            return WaitForInput<CorvaneModelPhaseDiscard>();
        }
        return WaitForInput<CorvaneModelPhasePlayCard>();
    }
    if (auto* bid = dynamic_cast<const CorvaneModelActionMoveBid*>(last.get())) {
        // Bidding uses the plain turn increment, which logs no empty plays; no trick is open yet.
        if (!IsTrumpSuitEstablished()) return IncrementPlayerTurn();
        // Trump named in the first bidding round obliges the dealer to discard, unless the dealer
        // sits out. If it is not already the dealer's turn, the turn change is flagged so that the
        // next call asks for the discard instead of a card to play.
        if (bid->round_ == 0 && !bid->dealerNotPlaying) {
            int dealer = GetDealerIndex();
            if (currentTurnPlayerIndex == dealer) return WaitForInput<CorvaneModelPhaseDiscard>();
            auto turn = SetPlayerTurn(dealer);
            if (auto* toDealer = dynamic_cast<CorvaneModelActionChangeTurn*>(turn.get()))
                toDealer->pendingDiscard = true;
            return turn;
        }
        return StartFirstTrick();
    }
    if (dynamic_cast<const CorvaneModelActionMoveDiscard*>(last.get())) return StartFirstTrick();
    if (dynamic_cast<const CorvaneModelActionMovePlayCard*>(last.get())) {
        if (!currentTrick) {
            CorvaneUtil::LogError("Error no current trick when attempting to play card.");
            return nullptr;
        }
        if (currentTrick->numCardsInTrick < 4) {
            // Three real cards complete a trick with a lone player, but the sitting-out seat may
            // still lack its slot. With seat 0 alone and seat 3 leading, seats 3, 0 and 1 play,
            // then seat 2's empty play fills the fourth slot before the trick closes. When that
            // seat comes earlier in the order, the turn increment has already logged it.
            if (!someoneIsGoingAlone() || currentTrick->GetNumberOfNonNullCards() < 3)
                return IncrementPlayerTurnCorvane();
            PopulateDataForSkipTurn((currentTurnPlayerIndex + 1) % 4);
        }
        return CloseTrick();
    }
    if (auto* start = dynamic_cast<const CorvaneModelActionStartTrick*>(last.get())) {
        state = CorvaneModelRoundState::TrickTaking;
        return SetPlayerTurn(start->leadingPlayer);
    }
    if (auto* end = dynamic_cast<const CorvaneModelActionEndTrick*>(last.get())) {
        // AddAction has already put the ended trick in the history, so the count includes it and
        // reaches 5 after the last one.
        if (GetTrickIndex() >= 5) return ScoreRound();
        auto start = MakeAction<CorvaneModelActionStartTrick>();
        start->leadingPlayer = end->trickPlayer;
        return AddAction(start);
    }
    // Returning the same action makes repeated calls harmless while the round waits or after it
    // has ended: nothing new is logged.
    if (dynamic_cast<const TavoIModelActionWaitingForInput*>(last.get()) ||
        dynamic_cast<const TavoIModelActionRoundComplete*>(last.get())) {
        return last;
    }
    CorvaneUtil::LogError("Next action undetermined, error in model. All cases must be defined");
    return nullptr;
}

CorvaneCardList CorvaneModelRound::GetAllPlayableCards() const {
    CorvaneCardList all;
    for (auto& s : hands) all.AddRange(s->playableCards);
    for (auto& s : tricks) all.AddRange(s->playableCards);
    for (auto& s : collects) all.AddRange(s->playableCards);
    return all;
}

void CorvaneModelRound::ResetPlayableCards() {
    for (auto& s : hands) s->playableCards.Clear();
    for (auto& s : tricks) s->playableCards.Clear();
    for (auto& s : collects) s->playableCards.Clear();
}

CorvaneModelStackHand* CorvaneModelRound::GetActiveHand() const {
    if (currentTurnPlayerIndex < 0 || currentTurnPlayerIndex >= static_cast<int>(hands.size())) return nullptr;
    return hands[static_cast<size_t>(currentTurnPlayerIndex)].get();
}

CorvaneModelStackTrick* CorvaneModelRound::GetActiveTrickStack() const {
    if (currentTurnPlayerIndex < 0 || currentTurnPlayerIndex >= static_cast<int>(tricks.size())) return nullptr;
    return tricks[static_cast<size_t>(currentTurnPlayerIndex)].get();
}

CorvaneCardSlot CorvaneModelRound::GetLeadingCard() const {
    if (!currentTrick) return std::nullopt;
    return currentTrick->GetCardForPlayerIndex(currentTrick->leadPlayerIndex);
}

int CorvaneModelRound::GetNumTricksTakenByPlayerIndex(int player) const {
    int n = 0;
    // Winners are worked out again from the records on each call, so nothing has to be kept in
    // step. The trick in progress does not count.
    for (auto& t : trickHistory) n += t->GetPlayerIndexTakingTrick(4) == player ? 1 : 0;
    return n;
}

CorvaneCardSlot CorvaneModelRound::GetUpcard() const {
    // A card set explicitly wins over the kitty's bottom card.
    if (upcard) return upcard;
    return kitty ? kitty->GetBottomCard() : std::nullopt;
}

bool CorvaneModelRound::someoneIsGoingAlone() const {
    for (auto& team : game->teams) {
        if (team->goingAlone()) return true;
    }
    return false;
}

// Call this while the turn is still on the caller and before the naming bid is logged. After three
// passes the dealer's bid sees a count of 3 and gives round 0; logged first, it would count 4 and
// be taken for round two.
void CorvaneModelRound::SetTrumpSuit(int suit) {
    int bidsBefore = GetCurrentNumberOfBids();
    currentTrumpSuit = suit;
    int caller = currentTurnPlayerIndex;
    int dealer = GetDealerIndex();
    playerIndexThatCalledTrump = caller;
    // With dealer 3 and caller 0, Mod(-3, 4) gives seat 1, the dealer's left. The dealer's own
    // difference would be 0, so it is mapped to 4.
    seatThatCalledTrump = caller == dealer ? 4 : CorvaneUtil::Mod(caller - dealer, 4);
    trumpEstablishedRound = bidsBefore > 3 ? 1 : 0;
}

bool CorvaneModelRound::WasTrumpLedInAnyTrick() const {
    auto ledTrump = [&](const CorvaneModelTrickRecord& t) {
        auto& lead = t.cardsInTrick[0];
        return lead && CorvaneCardList::IsTrumpCard(*lead, currentTrumpSuit);
    };
    for (auto& t : trickHistory) {
        if (ledTrump(*t)) return true;
    }
    // An unfinished trick is not in the history and needs its own test; testing a finished one
    // twice does not alter the answer.
    return currentTrick && ledTrump(*currentTrick);
}

int CorvaneModelRound::GetTotalHighCardsInHandForPlayer(int player) const {
    if (player < 0 || player > 3 || cachedPlayerHands.size() < 4) return 0;
    int n = 0;
    for (auto& c : cachedPlayerHands[static_cast<size_t>(player)]) {
        // The ace has its own test, so the count does not rely on its rank number being above the
        // jack's.
        if (c && (c->rank == CorvaneCard::RANK_ACE || c->rank >= CorvaneCard::RANK_JACK)) ++n;
    }
    return n;
}

int CorvaneModelRound::GetTotalCardsInHandForPlayerBySuit(int player, int suit) const {
    if (player < 0 || player > 3 || cachedPlayerHands.size() < 4) return 0;
    return cachedPlayerHands[static_cast<size_t>(player)].NumCardsOfSuit(suit);
}

int CorvaneModelRound::GetTotalUnbalancedSuitsInHandForPlayer(int player) const {
    if (player < 0 || player > 3 || cachedPlayerHands.size() < 4) return 0;
    auto& hand = cachedPlayerHands[static_cast<size_t>(player)];
    if (hand.Count() != 5) return 0;
    int n = 0;
    // A suit with two cards counts, a suit with three does not.
    for (int suit : hand.GetSuits()) n += hand.NumCardsOfSuit(suit) < 3 ? 1 : 0;
    return n;
}

int CorvaneModelRound::GetNumberSpecificCardInAppUserHandAfterSwap(const CorvaneCard& card) const {
    if (cachedPlayerHands.empty()) return 0;
    // Looks at seat 0 in the cached hands, not at its live stack, and so does not change as cards
    // are played.
    return cachedPlayerHands[0].Contains(card) ? 1 : 0;
}

void CorvaneModelRound::CloneFrom(const CorvaneModelRound& source, CorvaneModelGame* owner) {
    CopyBaseFrom(source, owner);
    game = owner;
    auto copyStacks = [](auto& to, const auto& from) {
        to.clear();
        for (auto& s : from) {
            // The copy keeps the stack's kind and id, because CloneFrom on a stack transfers only
            // its cards.
            auto copy = MakeShared<typename std::decay_t<decltype(*s)>>(s->id);
            copy->CloneFrom(*s);
            to.push_back(copy);
        }
    };
    copyStacks(hands, source.hands);
    copyStacks(tricks, source.tricks);
    copyStacks(collects, source.collects);
    copyStacks(discards, source.discards);
    if (source.kitty) {
        kitty = MakeShared<CorvaneModelStackKitty>(source.kitty->id);
        kitty->CloneFrom(*source.kitty);
    }
    trickHistory.clear();
    currentTrick.reset();
    for (auto& t : source.trickHistory) {
        trickHistory.push_back(MakeShared<CorvaneModelTrickRecord>(*t));
        // Between tricks, currentTrick is also the last history entry. Pointing at the copied
        // entry keeps the two a single object in the clone; a trick still in progress is copied
        // separately below.
        if (t == source.currentTrick) currentTrick = trickHistory.back();
    }
    if (source.currentTrick && !currentTrick) currentTrick = MakeShared<CorvaneModelTrickRecord>(*source.currentTrick);
    // The owner's players must exist before this call. Binding them to the new stacks keeps moves
    // in the copy away from the source's cards.
    for (size_t i = 0; i < hands.size() && static_cast<int>(i) < owner->players().Count(); ++i) {
        auto& player = *owner->PlayerAt(static_cast<int>(i));
        player.hand = hands[i];
        if (i < tricks.size()) player.trick = tricks[i];
        if (i < collects.size()) player.collect = collects[i];
        if (i < discards.size()) player.discard = discards[i];
    }
    upcard = source.upcard;
    currentTrumpSuit = source.currentTrumpSuit;
    playerIndexThatCalledTrump = source.playerIndexThatCalledTrump;
    seatThatCalledTrump = source.seatThatCalledTrump;
    trumpEstablishedRound = source.trumpEstablishedRound;
    trumpHasBeenLeadSuit = source.trumpHasBeenLeadSuit;
    gamesCompletedAtRoundStart = source.gamesCompletedAtRoundStart;
    seatsThatPassedOnUpCard = source.seatsThatPassedOnUpCard;
    state = source.state;
    cachedPlayerHands = source.cachedPlayerHands;
    cachedSuggestedPlayerBid = source.cachedSuggestedPlayerBid;
}
