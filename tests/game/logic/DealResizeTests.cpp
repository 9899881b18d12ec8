// A screen resized while the cards fly to the hands: the deal ends there and then, every card in its
// hand, also when the cards left before the shuffle sound had ended.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/Testing.h"

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/table/CorvaneHandCardStack.h"
#include "support/ShippedTableFixture.h"

namespace {

class DealResizeTest : public ShippedTableFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        if (HasFatalFailure()) return;
        // With the sound on, the shuffle holds the framework's own deal request back a while.
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        gm->gameSettings().isAudioEnabled = true;
    }
    void Deal(int seed) {
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        deal->dealerIndex = 1;
        logic->DealGame(deal, false);
    }
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// How many of the hands' cards lie away from their slots.
    int CardsAwayFromTheirSlots() const {
        int away = 0;
        for (const auto& hand : table->handStacks())
            for (int i = 0; i < hand->count(); ++i) {
                Vector3 at = hand->Item(i)->transform().localPosition();
                Vector3 slot = hand->GetPositionForCardIndex(i);
                if (std::abs(at.x - slot.x) > 0.01f || std::abs(at.y - slot.y) > 0.01f) ++away;
            }
        return away;
    }

    CorvaneGameManager* gm = nullptr;
};

}  // namespace

// true: the first round, its cards sent at once as soon as the deal resumes (the shuffle still
// sounding), as the first tutorial deal sends them. false: a later round, resized halfway.
TEST_P(DealResizeTest, AResizeDuringTheFlightEndsTheDealWithEveryCardInItsHand) {
    const bool sentBeforeTheShuffleEnds = GetParam();
    Deal(5);
    if (!sentBeforeTheShuffleEnds) {
        ASSERT_TRUE(RunUntil([this] { return logic->gameState() == KivoGameLogic::State::Normal; }));
        Deal(6);
        ASSERT_EQ(logic->logicState()->currentRoundIndex, 2);
        ASSERT_TRUE(RunUntil([this] { return logic->dealAnimationStarted; }));
        Frame();
    } else {
        ASSERT_TRUE(RunUntil([this] { return !logic->delayResumeDeal; }));
        ASSERT_TRUE(logic->cardsWaitingToAnimate) << "the shuffle was expected to be still sounding";
        logic->ContinueDeal();
        ASSERT_TRUE(logic->dealAnimationStarted);
    }
    ASSERT_EQ(logic->gameState(), KivoGameLogic::State::Dealing);

    Camera::SetScreenSize(960, 540);
    logic->HandleScreenSizeChanged();
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Normal);
    for (const auto& hand : table->handStacks()) ASSERT_EQ(hand->count(), 5);
    EXPECT_EQ(CardsAwayFromTheirSlots(), 0);
    // Nothing sends them off again: the shuffle's late request, or the deal's own tweens.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(CardsAwayFromTheirSlots(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rounds, DealResizeTest, ::testing::Bool());
