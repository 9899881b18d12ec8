// A game taken up again on the shipped table, with the trick pips beside the seats: the resumed table
// shows what the table played to that point showed, also when the game is taken up while a trick is
// being gathered.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameSerializedData.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/ui/CorvaneBiddingPipController.h"
#include "game/ui/CorvaneUIManager.h"
#include "support/ShippedTableFixture.h"

namespace {

class ResumedTableTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        // The pips follow the user's setting, read through the game manager (on by default).
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        Node* canvas = Node::Create("UI", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        ui = canvas->AddComponent<CorvaneUIManager>();
        ui->wrenPrefabDefs = DataAsset::Load<CorvaneLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
        ui->InitializeBidPips();
        ASSERT_TRUE(ui->playerBidPipsController);
        ASSERT_TRUE(Pips());
    }

    /// The table's frame, with the routines by which the round's presentation and a resume go on.
    void Frame(float dt = 0.05f) {
        Time::BeginFrame(dt, Time::realtimeSinceStartup() + dt);
        ShippedTableFixture::Frame(dt);
        ui->KivoUIManagerBase::DoUpdate({dt, dt});
        SceneManager::instance().RunRoutines();
    }

    CorvaneBiddingPipElement* Pips() const { return ui->playerBidPipsController->currentlyDisplayedElement(); }
    /// What a seat's row shows: nothing when hidden, else the number of its pips on.
    int Shown(int seat) const {
        CorvaneBiddingPips* row = Pips()->playerBiddingPips[size_t(seat)].get();
        if (!row || !row->rootAlphaLayer || row->rootAlphaLayer->alpha() < 1) return -1;
        int on = 0;
        for (auto& pip : row->pipArray) on += pip && pip->activeSelf() ? 1 : 0;
        return on;
    }
    std::array<int, 4> AllShown() const { return {Shown(0), Shown(1), Shown(2), Shown(3)}; }

    bool UsersTurn() const {
        auto* r = logic->round();
        return r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
               logic->GetHumanPlayer()->isTakingTurn;
    }
    /// Frames until `done`: the user passes through its bidding view and plays its first playable card.
    bool RunUntil(const std::function<bool()>& done) {
        return UserPlaysUntil(
            done, [this](CorvaneModelRound& r) { logic->OnAppUserBidChosen(0, r.GetCurrentNumberOfBids(), 0); },
            [this] { Frame(); });
    }
    void Deal(int seed) { DealFromTheLeft(seed); }
    /// The game saved as a pause saves it, then taken up again from that record.
    void SaveAndResume() {
        KivoDictionaryStorage store;
        logic->SaveMyData(store);
        logic->LoadMyData(store);
        ASSERT_TRUE(logic->ResumeGameFromSerializedData(logic->lastSerializedActiveGameData));
    }
    int TricksTaken(int seat) const { return logic->round()->GetNumTricksTakenByPlayerIndex(seat); }

    CorvaneGameManager* gm = nullptr;
    CorvaneUIManager* ui = nullptr;
};

TEST_F(ResumedTableTest, EverySeatsTrickPipsComeBackAsTheTablePlayedToThatPointShowedThem) {
    Deal(3);
    ASSERT_TRUE(RunUntil([&] {
        auto* r = logic->round();
        return UsersTurn() && r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>() && r->GetTrickIndex() >= 2;
    }));
    for (int i = 0; i < 10; ++i) Frame();
    const std::array<int, 4> played = AllShown();
    int sum = 0;
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(played[size_t(seat)], TricksTaken(seat)) << "seat " << seat;
        sum += played[size_t(seat)];
    }
    ASSERT_EQ(sum, logic->round()->GetTrickIndex());

    SaveAndResume();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(AllShown(), played);
}

TEST_F(ResumedTableTest, AGameTakenUpWhileATrickIsGatheredLeavesTheGatheringUnfinishedAndShowsTheTrickTaken) {
    Deal(5);
    auto& gathering = *logic->collectTrickAnimationSequence;
    ASSERT_TRUE(RunUntil([&] { return gathering.isPlaying(); }));
    // Halfway through its slide onto the winner's spot.
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_TRUE(gathering.isPlaying());
    std::array<Ref<KivoCard>, 4> trick = gathering.trickCards;
    // The last visibility given to each (the test table draws nothing to ask); on show as they slide.
    std::array<bool, 4> shown = {true, true, true, true};
    for (size_t s = 0; s < 4; ++s)
        if (trick[s]) trick[s]->onVisibilityChanged = [&shown, s](bool visible) { shown[s] = visible; };
    int completions = 0;
    auto completion = gathering.onCompletion;
    gathering.SetCompletionHandler([&completions, completion] {
        ++completions;
        if (completion) completion();
    });

    SaveAndResume();
    EXPECT_FALSE(gathering.isPlaying());
    EXPECT_EQ(completions, 0) << "the gathering's ending ran into the resumed table";
    // The resumed table holds the trick in its winner's collected stack, out of sight.
    for (size_t s = 0; s < 4; ++s) {
        if (!trick[s]) continue;
        EXPECT_NE(dynamic_cast<CorvaneCollectedCardStack*>(trick[s]->myStack.get()), nullptr)
            << trick[s]->node().name();
        EXPECT_FALSE(shown[s]) << trick[s]->node().name() << " is on show";
    }
    int sum = 0;
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(Shown(seat), TricksTaken(seat)) << "seat " << seat;
        sum += TricksTaken(seat);
    }
    EXPECT_EQ(sum, 1);

    // Play goes on from the resumed table to the next trick, and the old ending never comes.
    ASSERT_TRUE(RunUntil([&] { return logic->round()->GetTrickIndex() == 2 && gathering.isPlaying(); }));
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(completions, 0);
    sum = 0;
    for (int seat = 0; seat < 4; ++seat) sum += Shown(seat);
    EXPECT_EQ(sum, 2);
}

// A lesson's round saved during its bidding, then every lesson counted as given before it is taken up
// (as a load does when the lessons' track is gone): the round comes back from the seat that dealt it,
// with the bids it had, and not from the last lesson's dealer.
TEST_F(ResumedTableTest, ALessonSavedMidBiddingComesBackFromItsOwnDealerOnceTheLessonsAreCounted) {
    auto* ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
    for (PlayerPosition dealer : {PlayerPosition::Right, PlayerPosition::Bottom}) {
        auto lesson = DataAsset::Create<CorvaneDealDataAsset>();
        lesson->dealer = dealer;
        ladder->leaguesStartingDeals.push_back(lesson);
    }
    auto deal = CorvaneDeal::CreateRandomDeal(7, CorvaneDeal::BotsDifficulty::Normal);
    deal->isLeaguesFTUEDeal = true;
    ladder->LeaguesStartingDealDealt();
    logic->DealGame(deal, false);
    ASSERT_EQ(logic->round()->GetDealerIndex(), 3);
    ASSERT_TRUE(RunUntil([&] {
        auto* r = logic->round();
        return logic->model->IsWaitingForInput() && r->IsWaitingForInputOfType<CorvaneModelPhaseBid>() &&
               r->GetCurrentNumberOfBids() >= 2;
    }));
    const int bids = logic->round()->GetCurrentNumberOfBids();
    const int turn = logic->round()->currentTurnPlayerIndex;

    KivoDictionaryStorage store;
    logic->SaveMyData(store);
    ladder->AssureLeaguesStartingDealsAreMarkedCompleted();
    logic->LoadMyData(store);
    ASSERT_TRUE(logic->ResumeGameFromSerializedData(logic->lastSerializedActiveGameData));
    auto* r = logic->round();
    ASSERT_TRUE(r && logic->model->roundInProgress()) << "the saved round was lost";
    EXPECT_EQ(r->GetDealerIndex(), 3);
    EXPECT_EQ(r->GetCurrentNumberOfBids(), bids);
    EXPECT_EQ(r->currentTurnPlayerIndex, turn);
}

}  // namespace
