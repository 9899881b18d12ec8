// Which deal a new round gets while the tutorial runs: its scripted deals in order, and a deal all the
// same when the saved index is damaged or a scripted deal is missing.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "support/ShippedTableFixture.h"

namespace {

class TutorialDealTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        if (HasFatalFailure()) return;
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        scripted = DataAsset::LoadAll<CorvaneDealDataAsset>("data/deals/tutorial");
        ASSERT_GE(scripted.size(), 2u);
        gm->tutorialDeals = scripted;
    }

    /// The order of the cards of the deal at the table, or "" without one.
    std::string DealtOrder() const {
        CorvaneDeal* deal = logic->currDeal();
        return deal ? deal->GetEncodedDealOrder() : "";
    }
    static std::string ScriptedOrder(const CorvaneDealDataAsset& asset) {
        return CorvaneDeal::CreateTutorialDeal(asset.GetEncodedStringForDeal())->GetEncodedDealOrder();
    }

    CorvaneGameManager* gm = nullptr;
    std::vector<Shared<CorvaneDealDataAsset>> scripted;
};

}  // namespace

TEST_F(TutorialDealTest, TheScriptedDealsComeInOrderAndThenRandomOnes) {
    const int count = static_cast<int>(scripted.size());
    logic->ResetTutorialToBeginning();
    for (int i = 0; i < count; ++i) {
        logic->DealNewRandomGame();
        EXPECT_TRUE(logic->IsTutorialDeal()) << i;
        EXPECT_EQ(DealtOrder(), ScriptedOrder(*scripted[static_cast<size_t>(i)])) << i;
        EXPECT_EQ(logic->nextTutorialDealIndex, i + 1);
        EXPECT_EQ(logic->GetCurrentTutorialDealParams(), scripted[static_cast<size_t>(i)].get());
    }
    logic->DealNewRandomGame();
    EXPECT_FALSE(logic->IsTutorialDeal());
    EXPECT_EQ(logic->nextTutorialDealIndex, count);
}

TEST_F(TutorialDealTest, ADamagedIndexOrAMissingScriptedDealStillDealsARound) {
    const int count = static_cast<int>(scripted.size());
    // A saved index below the list ends the tutorial: a random deal follows.
    logic->nextTutorialDealIndex = -1;
    {
        ExpectErrors guard("out of range");
        logic->DealNewRandomGame();
        EXPECT_GE(guard.count(), 1);
    }
    ASSERT_NE(logic->currDeal(), nullptr);
    EXPECT_FALSE(logic->IsTutorialDeal());
    EXPECT_EQ(logic->nextTutorialDealIndex, count);

    // A missing scripted deal is passed over for the next one.
    gm->tutorialDeals[0] = nullptr;
    logic->ResetTutorialToBeginning();
    {
        ExpectErrors guard("out of range");
        logic->DealNewRandomGame();
        EXPECT_GE(guard.count(), 1);
    }
    EXPECT_TRUE(logic->IsTutorialDeal());
    EXPECT_EQ(DealtOrder(), ScriptedOrder(*scripted[1]));
    EXPECT_EQ(logic->nextTutorialDealIndex, 2);
}
