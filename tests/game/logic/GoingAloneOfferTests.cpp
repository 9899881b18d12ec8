// How often a new user's bid is strong enough to be asked whether to go alone, with the threshold the
// game ships: over many random deals the user's hand is scored as its bid would score it, in round
// one for the upcard's suit and in round two for its best other suit.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

class GoingAloneOfferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        CorvaneUtil::SetRandomSeed(5);
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)] =
                MakeShared<CorvanePlayer>(i == 0, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
        logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
        logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)]->team = logic->teams[static_cast<size_t>(i % 2)];
        logic->score = MakeShared<CorvaneScore>();
        logic->model->LoadGame(CorvaneModelGameInput::Default());
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    /// The round of a random deal after four passes, so that round two's bonuses apply.
    void Deal(int seed, int dealer) {
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        auto* state = logic->playerLogicState.get();
        state->setCurrDealBase(deal);
        state->gameInProgress = state->roundInProgress = true;
        state->currentRoundIndex = 1;
        state->currentRoundDealerIndex = dealer;
        auto input = MakeShared<CorvaneModelRoundInput>();
        auto deck = MakeShared<CorvaneCardList>();
        for (const auto& pair : deal->cardOrderList) deck->Add(CorvaneCard(int(pair.rank), int(pair.suit)));
        input->deck = deck;
        input->dealerIndex = dealer;
        input->numberOfRounds = 1;
        TavoModelInputList<CorvaneModelInput> passes;
        for (int i = 0; i < 4; ++i) passes.Add(CorvaneModelInput::MakeBid(0, false));
        logic->model->LoadRoundWithInput(input, passes);
        logic->AttachPlayersToHands();
    }

    /// The best score the user's bid could reach in this deal: ordering up the upcard's suit (as the
    /// dealer with the upcard in place of its lowest card of that suit) or naming another suit.
    double BestBidScore(int dealer) {
        const CorvanePlayer& user = *logic->players[0];
        CorvaneModelRound* r = logic->round();
        const CorvaneCard up = *r->GetUpcard();
        double best = logic->EvaluateHandWithSeatBonuses(user, up.suit, nullptr, true, true);
        if (dealer == 0) {
            CorvaneCardList hand = r->hands[0]->allCards;
            if (auto lowest = logic->GetLowestCard(hand, up.suit)) hand.Remove(*lowest);
            hand.Add(up);
            best = std::max(best, logic->EvaluateHandWithSeatBonuses(user, up.suit, &hand, true, true));
        }
        roundOne = best;
        for (int suit = 1; suit <= 4; ++suit)
            if (suit != up.suit)
                best = std::max(best, logic->EvaluateHandWithSeatBonuses(user, suit, nullptr, true, false));
        return best;
    }

    CorvaneGameLogic* logic = nullptr;
    double roundOne = 0;
};

double ShippedThreshold() {
    std::ifstream in(SourcePath("content/settings.json"));
    const auto settings = nlohmann::json::parse(in);
    return settings.at("remoteConfig").at("going_alone_ftue_hand_score_threshold").get<double>();
}

}  // namespace

// The shipped value asks only about a strong hand: both bowers and the ace of trump, ordered up from
// the seat left of the dealer, but only a few hands in a hundred when ordering up the upcard.
TEST_F(GoingAloneOfferTest, TheShippedThresholdAsksAboutStrongHandsOnly) {
    const double threshold = ShippedThreshold();
    constexpr int kDeals = 10000;
    int orderUp = 0, anyBid = 0;
    for (int seed = 1; seed <= kDeals; ++seed) {
        const int dealer = seed % 4;
        Deal(seed, dealer);
        if (BestBidScore(dealer) >= threshold) ++anyBid;
        if (roundOne >= threshold) ++orderUp;
    }
    const double orderUpShare = 100.0 * orderUp / kDeals, anyBidShare = 100.0 * anyBid / kDeals;
    std::printf("at %.2f the question comes in %.2f%% of %d deals ordering up, %.2f%% at the best bid\n", threshold,
                orderUpShare, kDeals, anyBidShare);
    EXPECT_GE(orderUpShare, 1.0);
    EXPECT_LE(orderUpShare, 10.0);

    // The user left of the dealer (seat 1 of the round), hearts turned up.
    const CorvaneCardList strong{CorvaneCard(11, CorvaneCard::SUIT_HEARTS), CorvaneCard(11, CorvaneCard::SUIT_DIAMONDS),
                                 CorvaneCard(1, CorvaneCard::SUIT_HEARTS), CorvaneCard(9, CorvaneCard::SUIT_SPADES),
                                 CorvaneCard(10, CorvaneCard::SUIT_CLUBS)};
    Deal(1, 3);
    EXPECT_EQ(logic->GetPlayerSeat(0), 1);
    EXPECT_GE(logic->EvaluateHandWithSeatBonuses(*logic->players[0], CorvaneCard::SUIT_HEARTS, &strong, true, true),
              threshold);
    const CorvaneCardList plain{CorvaneCard(11, CorvaneCard::SUIT_HEARTS), CorvaneCard(13, CorvaneCard::SUIT_HEARTS),
                                CorvaneCard(1, CorvaneCard::SUIT_SPADES), CorvaneCard(9, CorvaneCard::SUIT_DIAMONDS),
                                CorvaneCard(10, CorvaneCard::SUIT_CLUBS)};
    EXPECT_LT(logic->EvaluateHandWithSeatBonuses(*logic->players[0], CorvaneCard::SUIT_HEARTS, &plain, true, true),
              threshold);
}
