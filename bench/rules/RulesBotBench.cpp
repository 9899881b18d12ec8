// The rules bot against the random bot, and the cost of one bot decision with its copy of the game.
// Over 2,000 deals, each played twice with the partnerships swapped, the rules bot should take
// clearly more tricks; one decision, copy included, should stay within 0.1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/bots/CorvaneBotSimple.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneUtil.h"

namespace {
CorvaneCardList Deck(int seed) {
    std::vector<CorvaneCardSlot> cards;
    for (auto& c : CorvaneCard::GetDeck()) {
        if (c->IsUsedInCorvane()) cards.push_back(c);
    }
    CorvaneUtil::ShuffleListInPlace(cards, seed);
    return CorvaneCardList(std::move(cards));
}

void Advance(CorvaneModelRound& round) {
    while (!round.IsWaitingForInput() && !round.IsRoundOver()) {
        if (!round.DetermineNextAction()) throw std::runtime_error("model error");
    }
}

int TrumpCount(const CorvaneCardList& hand, int suit) {
    int n = 0;
    for (auto& c : hand) n += c && CorvaneCardList::IsTrumpCard(*c, suit) ? 1 : 0;
    return n;
}

// One bidding rule for every seat, so that only the card play differs between the sides: order up
// or name a suit with three trumps; a dealer in round two names its longest other suit.
Shared<CorvaneModelInput> PlainBid(CorvaneModelRound& round) {
    auto& hand = round.GetActiveHand()->allCards;
    int up = round.GetUpcard()->suit;
    if (round.IsInOrderUpPhase()) return CorvaneModelInput::MakeBid(TrumpCount(hand, up) >= 3 ? up : 0, false);
    int best = 0, bestCount = -1;
    for (int suit = 1; suit <= 4; ++suit) {
        if (suit == up) continue;
        int n = TrumpCount(hand, suit);
        if (n > bestCount) best = suit, bestCount = n;
    }
    bool dealer = round.currentTurnPlayerIndex == round.GetDealerIndex();
    return CorvaneModelInput::MakeBid(bestCount >= 3 || dealer ? best : 0, false);
}

// Plays one deal with the rules bot on `rulesTeam` and the random bot on the other; answers the
// tricks the rules bot's side took.
int PlayDeal(int seed, int rulesTeam, CorvaneBotRules& rules, CorvaneBotRandom& random) {
    CorvaneModelGame game;
    game.LoadGame(CorvaneModelGameInput::Default());
    auto input = MakeShared<CorvaneModelRoundInput>();
    input->deck = MakeShared<CorvaneCardList>(Deck(seed));
    input->dealerIndex = seed % 4;
    input->numberOfRounds = 1;
    game.StartNewRound(input);
    auto& round = *game.currentRound();
    Advance(round);
    while (!round.IsRoundOver()) {
        int p = round.currentTurnPlayerIndex;
        Shared<CorvaneModelInput> move;
        if (round.IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
            move = PlainBid(round);
        } else {
            auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(game);
            bool discard = round.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
            CorvaneBotBase& bot = p % 2 == rulesTeam ? static_cast<CorvaneBotBase&>(rules) : random;
            auto card = discard
                            ? CorvaneBotRules::ChooseDiscard(round.GetActiveHand()->allCards, round.currentTrumpSuit)
                            : bot.PickATrickCard(*state, true);
            move = CorvaneModelInput::MakeCard(
                *card, p,
                discard ? CorvaneModelConsts::STACK_TYPE_DISCARD(p) : CorvaneModelConsts::STACK_TYPE_TRICK(p));
        }
        if (!round.HandleInput(move)) throw std::runtime_error("refused " + move->ToString());
        Advance(round);
    }
    int tricks = 0;
    for (auto& t : round.trickHistory) tricks += t->GetPlayerIndexTakingTrick(4) % 2 == rulesTeam ? 1 : 0;
    return tricks;
}

void BM_RulesBotAgainstRandom(benchmark::State& st) {
    CorvaneBotRules rules;
    rules.SeedDraws(7);
    CorvaneBotRandom random;
    CorvaneUtil::SetRandomSeed(11);
    constexpr int kDeals = 2000;
    long rulesTricks = 0;
    for (auto _ : st) {
        rulesTricks = 0;
        for (int seed = 1; seed <= kDeals; ++seed) {
            rulesTricks += PlayDeal(seed, 0, rules, random);
            rulesTricks += PlayDeal(seed, 1, rules, random);
        }
    }
    double share = rulesTricks / (kDeals * 2 * 5.0);
    st.counters["rules_trick_share"] = share;
    std::printf(
        "rules bot took %ld of %d tricks (%.1f %%) against the random bot over %d deals played from both sides\n",
        rulesTricks, kDeals * 2 * 5, share * 100.0, kDeals);
}
BENCHMARK(BM_RulesBotAgainstRandom)->Iterations(1)->Unit(benchmark::kMillisecond);

// A table in the second trick, a bot to follow: the controller's step for every bot card.
std::unique_ptr<CorvaneModelGame> MidRound() {
    auto game = std::make_unique<CorvaneModelGame>();
    game->LoadGame(CorvaneModelGameInput::Default());
    auto input = MakeShared<CorvaneModelRoundInput>();
    input->deck = MakeShared<CorvaneCardList>(Deck(12345));
    input->dealerIndex = 3;
    input->numberOfRounds = 1;
    game->StartNewRound(input);
    auto& round = *game->currentRound();
    Advance(round);
    while (round.GetTrickIndex() < 1 || round.currentTrick->GetNumberOfNonNullCards() < 2) {
        Shared<CorvaneModelInput> move;
        int p = round.currentTurnPlayerIndex;
        if (round.IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
            move = CorvaneModelInput::MakeBid(round.GetCurrentNumberOfBids() == 0 ? round.GetUpcard()->suit : 0, false);
        } else {
            bool discard = round.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
            move = CorvaneModelInput::MakeCard(
                *round.GetActiveHand()->playableCards[0], p,
                discard ? CorvaneModelConsts::STACK_TYPE_DISCARD(p) : CorvaneModelConsts::STACK_TYPE_TRICK(p));
        }
        round.HandleInput(move);
        Advance(round);
    }
    return game;
}

void BM_RulesBotCardWithCopy(benchmark::State& st) {
    auto game = MidRound();
    CorvaneBotRules bot;
    for (auto _ : st) {
        auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(*game);
        benchmark::DoNotOptimize(bot.PickATrickCard(*state, true));
    }
}
BENCHMARK(BM_RulesBotCardWithCopy)->Unit(benchmark::kMicrosecond);

void BM_ModelCopy(benchmark::State& st) {
    auto game = MidRound();
    for (auto _ : st) benchmark::DoNotOptimize(CorvaneBotGameState::GenerateBotGameStateFromModel(*game));
}
BENCHMARK(BM_ModelCopy)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
