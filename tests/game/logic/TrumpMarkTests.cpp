// The gold marks on the user's trump cards once trump is made in the first bidding round, however the
// user's own bid came: passed for the user in the first lesson, or through the bidding view with a
// layout switch before a computer player ordered up.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoDeck.h"
#include "engine/scene/Node.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/table/CorvaneCardLoader.h"
#include "game/table/CorvaneHandCardStack.h"
#include "support/ShippedTableFixture.h"

namespace {

// Notes, for every face it is asked to set, whether the card would show its trump face.
class MarkRecordingLogic : public CorvaneCardAtlasLoaderLogic {
  public:
    MarkRecordingLogic() : CorvaneCardAtlasLoaderLogic(nullptr, nullptr, 1.0f) {}
    std::map<const KivoCard*, bool> marked;
    void SetCardImage(KivoCard& card, KivoCard::Side side, KivoCardDefinition*, float, float) override {
        if (side == KivoCard::Side::Front) marked[&card] = IsMarkedAsTrump(card.suit, card.rank, TrumpSuitForMarking());
    }
};

class TrumpMarkTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        auto recording = std::make_unique<MarkRecordingLogic>();
        faces = recording.get();
        loader.loaderLogic = std::move(recording);
        table->deck()->Init(&loader);
        logic->currentCardFace = MakeShared<KivoCardFaceDefinition>();
    }

    /// Runs the table; at the user's first bid `onUserBid` answers, then each later turn of the first
    /// round runs `onOtherTurn` once; stops when the first trick waits for a card.
    void PlayToTheFirstTrick(const std::function<void()>& onUserBid, const std::function<void()>& onOtherTurn) {
        bool userBid = false, switched = false;
        for (int i = 0; i < 6000; ++i) {
            auto* r = logic->round();
            if (r && r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>()) return;
            if (r && logic->model->IsWaitingForInput() && r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                if (r->currentTurnPlayerIndex == 0 && !userBid && logic->GetHumanPlayer()->isTakingTurn) {
                    userBid = true;
                    if (onUserBid) onUserBid();
                } else if (userBid && !switched && r->currentTurnPlayerIndex != 0) {
                    switched = true;
                    if (onOtherTurn) onOtherTurn();
                }
            }
            Frame();
        }
        FAIL() << "the first trick never came";
    }

    /// The user's cards whose mark differs from what the round's trump gives them.
    std::vector<std::string> WronglyMarked() {
        std::vector<std::string> wrong;
        const int trump = logic->round()->currentTrumpSuit;
        for (auto& card : table->handStacks()[0]->cards) {
            const bool expected = CorvaneCardAtlasLoaderLogic::IsMarkedAsTrump(card->suit, card->rank, trump);
            if (faces->marked[card.get()] != expected)
                wrong.push_back(card->node().name() + (expected ? " unmarked" : " marked"));
        }
        return wrong;
    }

    /// How many of the user's cards are trumps.
    int UsersTrumps() {
        int n = 0;
        for (auto& card : table->handStacks()[0]->cards)
            n += CorvaneCardAtlasLoaderLogic::IsMarkedAsTrump(card->suit, card->rank, logic->round()->currentTrumpSuit);
        return n;
    }

    KivoCardLoader loader;
    MarkRecordingLogic* faces = nullptr;
};

}  // namespace

// The first lesson passes for the user without the bidding view; the partner's order-up marks the
// user's trumps all the same.
TEST_F(TrumpMarkTest, TheFirstLessonsAutomaticPassLeavesTheUsersTrumpsMarked) {
    auto* ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
    ladder->nextLeaguesStartingDealsIndex = 1;
    auto deal = CorvaneDeal::CreateRandomDeal(11, CorvaneDeal::BotsDifficulty::Normal);
    deal->type = KivoDealBase::Type::Tutorial;
    deal->dealerIndex = 3;
    logic->DealGame(deal, false);
    ASSERT_TRUE(logic->IsLeaguesTutorialDeal(1));
    PlayToTheFirstTrick({}, {});
    auto* r = logic->round();
    ASSERT_TRUE(r->IsTrumpSuitEstablished());
    ASSERT_LE(r->GetCurrentNumberOfBids(), 4) << "trump was made in the first round";
    ASSERT_GT(UsersTrumps(), 0);
    EXPECT_EQ(WronglyMarked(), std::vector<std::string>{});
}

// The bidding view marks the upcard's suit while the user decides; a layout switch after the user's
// pass sets the faces plain again, and the order-up that follows must mark them once more.
TEST_F(TrumpMarkTest, ALayoutSwitchAfterTheUsersBidDoesNotLoseTheMarksOnceTrumpIsMade) {
    auto deal = CorvaneDeal::CreateRandomDeal(11, CorvaneDeal::BotsDifficulty::Normal);
    deal->dealerIndex = 3;
    logic->DealGame(deal, false);
    PlayToTheFirstTrick(
        [&] {
            logic->ApplyTrumpCardTreatment(true);  // as the bidding view does when it opens
            logic->SendInput(CorvaneModelInput::MakeBid(0, false));
        },
        [&] {
            logic->HandleCardAtlasChanged();  // what a switch of the window's layout does to the faces
            for (auto& card : table->handStacks()[0]->cards) EXPECT_FALSE(faces->marked[card.get()]);
        });
    auto* r = logic->round();
    ASSERT_TRUE(r->IsTrumpSuitEstablished());
    ASSERT_LE(r->GetCurrentNumberOfBids(), 4) << "trump was made in the first round";
    ASSERT_GT(UsersTrumps(), 0);
    EXPECT_EQ(WronglyMarked(), std::vector<std::string>{});
}
