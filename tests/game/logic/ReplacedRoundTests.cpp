// A deal dealt while the last one is still being dealt or its last trick is still being shown (a new
// game or a special deal started from a screen): what is left of the replaced round (its resume, its
// upcard, its trick's gathering and the steps after them) must leave the new round's flow and cards alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "support/ShippedTableFixture.h"

namespace {

class ReplacedRoundTest : public ShippedTableFixture, public ::testing::WithParamInterface<int> {
  protected:
    bool UsersTurn() const {
        auto* r = logic->round();
        return r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
               logic->GetHumanPlayer()->isTakingTurn;
    }
    /// The seat on the user's left deals; the user passes every bid and plays its first playable card.
    void Deal(int seed) {
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        deal->dealerIndex = 1;
        logic->DealGame(deal, false);
    }
    void UserMove() {
        auto* r = logic->round();
        if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
            logic->SendInput(CorvaneModelInput::MakeBid(0, false));
            return;
        }
        CorvaneCardSlot card;
        for (auto& c : r->GetActiveHand()->playableCards)
            if (c && !card) card = c;
        logic->SendInput(CorvaneModelInput::MakeCard(*card, table->handStacks()[0]->stackIndex,
                                                     table->trickStacks()[0]->stackIndex));
    }
    bool RunUntil(const std::function<bool()>& done, const std::function<void()>& atUsersTurn = {}) {
        for (int i = 0; i < 6000; ++i) {
            if (done()) return true;
            if (UsersTurn()) {
                if (atUsersTurn) atUsersTurn();
                UserMove();
            }
            Frame();
        }
        return done();
    }
    /// What each trick spot holds, against the cards of the trick under way.
    void ExpectTrickSpotsHoldTheCurrentTrick() {
        auto* r = logic->round();
        for (int seat = 0; seat < 4; ++seat) {
            std::vector<KivoCard*> expected;
            if (r->currentTrick)
                if (auto c = r->currentTrick->GetCardForPlayerIndex(seat)) expected.push_back(logic->GetDeckCard(*c));
            std::vector<KivoCard*> held;
            for (auto& c : table->trickStacks()[size_t(seat)]->cards) held.push_back(c.get());
            EXPECT_EQ(held, expected) << "seat " << seat << ", trick " << r->GetTrickIndex();
        }
    }
};

TEST_P(ReplacedRoundTest, ANewDealWhileATrickIsShownPlaysItsOwnRoundWithEveryTrickGathered) {
    const int moment = GetParam();
    Deal(3);
    auto& gathering = *logic->collectTrickAnimationSequence;
    auto reached = [&] {
        auto* r = logic->round();
        if (!r) return false;
        switch (moment) {
            case 0:  // the gathering under way
                return gathering.isPlaying();
            case 1:  // its start still counted down
                return logic->collectTrickDelayTimer != nullptr;
            default:  // the last trick gathered, the score boxes' outro playing
                return r->GetTrickIndex() == 5 && !gathering.isPlaying() && !logic->collectTrickDelayTimer &&
                       !r->IsRoundOver();
        }
    };
    ASSERT_TRUE(RunUntil(reached));

    Deal(4);
    ASSERT_TRUE(RunUntil([&] { return logic->model->IsRoundOver(); },
                         [&] {
                             if (logic->round()->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>())
                                 ExpectTrickSpotsHoldTheCurrentTrick();
                         }));
    EXPECT_EQ(logic->round()->GetTrickIndex(), 5);
    int collected = 0;
    for (auto& stack : table->collectedStacks()) collected += stack->count();
    // Every card of the new round's five tricks was gathered (a lone hand's have three or four each).
    EXPECT_GE(collected, 15);
    for (auto& spot : table->trickStacks()) EXPECT_EQ(spot->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, ReplacedRoundTest, ::testing::Values(0, 1, 2));

// Left to reach the new round, the replaced deal's resume or upcard would open its first turn a
// second time, and the table would stall.
struct OverDealing {
    const char* moment;
    KivoDealBase::Type type;
};

class DealOverDealingTest : public ReplacedRoundTest {
  protected:
    static OverDealing Case(int i) {
        static const OverDealing cases[] = {
            {"resume held back", KivoDealBase::Type::Winning}, {"cards dealt", KivoDealBase::Type::Winning},
            {"upcard turning", KivoDealBase::Type::Winning},   {"resume held back", KivoDealBase::Type::TravelEvent},
            {"cards dealt", KivoDealBase::Type::Daily},        {"upcard turning", KivoDealBase::Type::WeeklyEvent},
        };
        return cases[i];
    }
};

TEST_P(DealOverDealingTest, TheNewDealIsBidAndPlayedToItsEnd) {
    const OverDealing c = Case(GetParam());
    SCOPED_TRACE(c.moment);
    // An event's deal or a day's challenge starts a game of its own, with its own computer players.
    logic->normalBotDefinitions = {MakeShared<CorvaneBotDefinition>(), MakeShared<CorvaneBotDefinition>()};
    Deal(3);
    const std::string moment = c.moment;
    ASSERT_TRUE(RunUntil([&] {
        const bool dealing = logic->gameState() == KivoGameLogic::State::Dealing;
        if (moment == "resume held back") return dealing && logic->delayResumeDeal;
        if (moment == "cards dealt") return dealing && !logic->delayResumeDeal;
        return !dealing && !logic->upcardWasShown;
    }));
    auto deal = CorvaneDeal::CreateRandomDeal(4, CorvaneDeal::BotsDifficulty::Normal);
    deal->type = c.type;
    logic->DealGame(deal, false);
    auto* replacing = logic->round();
    ASSERT_TRUE(RunUntil([&] { return logic->model->IsRoundOver(); }));
    EXPECT_EQ(logic->round(), replacing);
    EXPECT_EQ(logic->round()->GetTrickIndex(), 5);
}

INSTANTIATE_TEST_SUITE_P(Moments, DealOverDealingTest, ::testing::Range(0, 6));

}  // namespace
