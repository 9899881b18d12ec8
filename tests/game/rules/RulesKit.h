#pragma once
// Builds Corvane games in memory and drives them through the model's inputs, as the controller does.
#include <array>
#include <functional>
#include <random>

#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneUtil.h"

namespace rules_kit {

/// The 24 cards of the game in a seeded order.
inline CorvaneCardList ShuffledDeck(int seed) {
    std::vector<CorvaneCardSlot> cards;
    for (auto& c : CorvaneCard::GetDeck()) {
        if (c->IsUsedInCorvane()) cards.push_back(c);
    }
    CorvaneUtil::ShuffleListInPlace(cards, seed);
    return CorvaneCardList(std::move(cards));
}

/// A deck given as text ("Ah Kh ..."); the rest of the 24 cards follow in a fixed order.
inline CorvaneCardList DeckFrom(const std::string& front) {
    CorvaneCardList deck = CorvaneCardList::FromString(front);
    for (auto& c : CorvaneCard::GetDeck()) {
        if (c->IsUsedInCorvane() && !deck.Contains(*c)) deck.Add(c);
    }
    return deck;
}

inline Shared<CorvaneModelRoundInput> RoundInput(const CorvaneCardList& deck, int dealer, int number, int seed = 1) {
    auto input = MakeShared<CorvaneModelRoundInput>();
    input->deck = MakeShared<CorvaneCardList>(deck);
    input->dealerIndex = dealer;
    input->numberOfRounds = number;
    input->seed = seed;
    return input;
}

inline std::unique_ptr<CorvaneModelGame> NewGame(bool firstPacketToZero = true) {
    auto game = std::make_unique<CorvaneModelGame>();
    auto input = CorvaneModelGameInput::Default();
    input->alwaysStartDealAtFirstPlayer = firstPacketToZero;
    game->LoadGame(input);
    return game;
}

/// Runs DetermineNextAction until the round waits or ends; answers the last action.
inline Shared<TavoIModelAction> Advance(CorvaneModelRound& round) {
    Shared<TavoIModelAction> last;
    do {
        last = round.DetermineNextAction();
        if (!last) return last;
    } while (!round.IsWaitingForInput() && !round.IsRoundOver());
    return last;
}

inline Shared<CorvaneModelInput> CardInput(const CorvaneModelRound& round, const CorvaneCard& card, bool discard) {
    int p = round.currentTurnPlayerIndex;
    return CorvaneModelInput::MakeCard(
        card, p, discard ? CorvaneModelConsts::STACK_TYPE_DISCARD(p) : CorvaneModelConsts::STACK_TYPE_TRICK(p));
}

/// What a seat does when asked: a bid, a discard or a card.
struct Policy {
    std::function<Shared<CorvaneModelInput>(CorvaneModelGame&, CorvaneModelRound&)> bid;
    std::function<CorvaneCard(CorvaneModelGame&, CorvaneModelRound&)> discard;
    std::function<CorvaneCard(CorvaneModelGame&, CorvaneModelRound&)> play;
};

/// Plays the current round to its end; `onInput` sees every input before it is handed in.
inline void PlayRound(CorvaneModelGame& game, const Policy& policy,
                      const std::function<void(CorvaneModelRound&, const CorvaneModelInput&)>& onInput = {}) {
    auto& round = *game.currentRound();
    Advance(round);
    int guard = 0;
    while (!round.IsRoundOver()) {
        if (++guard > 200) throw std::runtime_error("round did not end");
        Shared<CorvaneModelInput> input;
        if (round.IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
            input = policy.bid(game, round);
        } else if (round.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>()) {
            input = CardInput(round, policy.discard(game, round), true);
        } else {
            input = CardInput(round, policy.play(game, round), false);
        }
        if (onInput) onInput(round, *input);
        if (!round.CheckMoveValidity(input, round.currentTurnPlayerIndex))
            throw std::runtime_error("refused input " + input->ToString());
        if (!round.HandleInput(input)) throw std::runtime_error("input not handled " + input->ToString());
        if (!Advance(round)) throw std::runtime_error("no next action");
    }
}

/// Seeded bidding that reaches every outcome: passes, order-ups and suits named in round two,
/// with or without going alone, from every seat; a dealer never passes in round two.
inline Policy RandomPolicy(std::mt19937& rng, int aloneChancePercent = 25) {
    Policy p;
    p.bid = [&rng, aloneChancePercent](CorvaneModelGame&, CorvaneModelRound& round) {
        int bids = round.GetCurrentNumberOfBids();
        bool dealer = round.currentTurnPlayerIndex == round.GetDealerIndex();
        bool alone = static_cast<int>(rng() % 100) < aloneChancePercent;
        int upSuit = round.GetUpcard()->suit;
        if (bids < 4) {
            bool orderUp = rng() % 4 == 0;
            return CorvaneModelInput::MakeBid(orderUp ? upSuit : 0, orderUp && alone);
        }
        bool name = dealer || rng() % 3 == 0;
        if (!name) return CorvaneModelInput::MakeBid(0, false);
        int suit = upSuit;
        while (suit == upSuit) suit = static_cast<int>(rng() % 4) + 1;
        return CorvaneModelInput::MakeBid(suit, alone);
    };
    p.discard = [&rng](CorvaneModelGame&, CorvaneModelRound& round) {
        auto& cards = round.GetActiveHand()->playableCards;
        return *cards[static_cast<int>(rng() % static_cast<unsigned>(cards.Count()))];
    };
    p.play = p.discard;
    return p;
}

/// The deck that deals these hands (five cards each, player 0 first) and kitty (upcard first),
/// when the first packet goes to player 0.
inline CorvaneCardList DeckForHands(const std::array<std::string, 4>& hands, const std::string& kitty) {
    std::array<CorvaneCardList, 4> h;
    for (int i = 0; i < 4; ++i) h[static_cast<size_t>(i)] = CorvaneCardList::FromString(hands[static_cast<size_t>(i)]);
    CorvaneCardList deck;
    static constexpr int kPackets[2][4] = {{3, 2, 3, 2}, {2, 3, 2, 3}};
    int taken[4] = {0, 0, 0, 0};
    for (auto& pass : kPackets) {
        for (int p = 0; p < 4; ++p) {
            for (int n = 0; n < pass[p]; ++n) deck.Add(h[static_cast<size_t>(p)][taken[p]++]);
        }
    }
    deck.AddRange(CorvaneCardList::FromString(kitty));
    return deck;
}

/// Hands one input to the waiting round and plays the round on to its next wait; fails loudly
/// when the input is refused.
inline Shared<TavoIModelAction> Feed(CorvaneModelRound& round, const Shared<CorvaneModelInput>& input) {
    Advance(round);
    auto action = round.HandleInput(input);
    if (!action) throw std::runtime_error("refused input " + input->ToString());
    Advance(round);
    return action;
}
inline Shared<TavoIModelAction> Bid(CorvaneModelRound& round, int value, bool alone = false) {
    return Feed(round, CorvaneModelInput::MakeBid(value, alone));
}
inline Shared<TavoIModelAction> Play(CorvaneModelRound& round, const std::string& card) {
    Advance(round);
    CorvaneCard c;
    c.SetFromString(card);
    bool discard = round.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
    return Feed(round, CardInput(round, c, discard));
}

/// Every real card of the round, wherever it lies.
inline CorvaneCardList AllCardsInRound(const CorvaneModelRound& round) {
    CorvaneCardList all;
    auto add = [&](const CorvaneModelStack& s) {
        for (auto& c : s.allCards) {
            if (c) all.Add(c);
        }
    };
    for (auto& s : round.hands) add(*s);
    for (auto& s : round.tricks) add(*s);
    for (auto& s : round.collects) add(*s);
    for (auto& s : round.discards) add(*s);
    add(*round.kitty);
    return all;
}

}  // namespace rules_kit
