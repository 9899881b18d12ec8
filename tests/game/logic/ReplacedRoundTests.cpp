// A deal dealt while the last trick is still being shown (a new game started from the menu): the
// old trick's gathering and the steps after it belong to the round that was replaced and must leave
// the new round's flow and cards alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "game/logic/CorvaneDeal.h"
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

}  // namespace
