// An online round laid again on the shipped table from the room's state: after the app was killed
// (its table emptied at start-up) or over the table it still shows, the seats, the dealer's and the
// trump caller's badges and every card come back as the round stands.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDeck.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneScore.h"
#include "game/results/CorvaneRoundResultsController.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/ui/TavoOnlineTextAnimatedMultipleLineUI.h"
#include "support/ShippedTableFixture.h"
#include "ui/views/KivoLayout.h"

namespace {

/// What the room holds of a round: enough to lay it again.
struct RoomState {
    Shared<TavoIModelRoundInput> round;
    Shared<TavoIModelGameInput> game;
    std::unique_ptr<TavoIModelInputList> moves;
};

class OnlineReloadTest : public ShippedTableFixture {
  protected:
    void SetUp() override {
        ShippedTableFixture::SetUp();
        Node* canvas = Node::Create("UI", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        huds = Instantiate(Template::Load("game/seats/PlayerHUDs"), canvas)->GetComponent<CorvanePlayerHUDController>();
        ASSERT_NE(huds, nullptr);
    }
    /// The seats join once the round is dealt: their entrance at a game's start is not played here.
    /// From then on each card's last visibility is kept (the test table draws nothing to ask).
    void SeatsAtTheTable() {
        huds->Init(&layout, &layout);
        huds->SetVisibilityForAllHUDs(true, false);
        for (auto& card : table->deck()->myCards) {
            onShow[card.get()] = true;
            card->onVisibilityChanged = [this, card = card.get()](bool visible) { onShow[card] = visible; };
        }
    }

    void Frame(float dt = 0.05f) {
        Time::BeginFrame(dt, Time::realtimeSinceStartup() + dt);
        ShippedTableFixture::Frame(dt);
        SceneManager::instance().RunRoutines();
        AnimationSystem::Update(dt, dt);
    }
    /// Frames of the round, the user passing (or going alone) and playing its first playable card, until `done`.
    bool RunUntil(const std::function<bool()>& done) {
        return UserPlaysUntil(
            done,
            [this](CorvaneModelRound& r) {
                // Given the chance, the user orders the upcard up to play alone.
                const bool orders = goAlone && r.IsInOrderUpPhase();
                logic->SendInput(CorvaneModelInput::MakeBid(orders ? r.GetUpcard()->suit : 0, orders));
            },
            [this] { Frame(); });
    }
    void Deal(int seed) { DealFromTheLeft(seed); }
    RoomState Room() const {
        CorvaneModelRound* r = logic->round();
        return {logic->model->GetRoundInput(), logic->model->currentGameInput, r->GetAllInputs().CopyList()};
    }
    bool Reload(const RoomState& room) {
        return logic->ReloadRoundWithNewInputForOnline(room.round, room.game, *room.moves);
    }
    /// The app killed and started again: the table it starts with is empty, its seats hidden.
    void KillAndRestart() {
        logic->CleanupGameToEmptyState();
        for (int seat = 0; seat < 4; ++seat) ASSERT_FALSE(huds->GetActiveHUDByIndex(seat)->isShowing);
    }

    bool Shown(int seat) const {
        CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(seat);
        return hud->isShowing && hud->node().activeInHierarchy();
    }
    bool OrderUpBadge(int seat) const { return huds->GetActiveHUDByIndex(seat)->avatarOrderUpContainer->activeSelf(); }
    bool DealerBadgeLit(int seat) const {
        Animator* badge = huds->GetActiveHUDByIndex(seat)->GetDealerContainerAnimator();
        return badge && badge->GetBool("Highlight");
    }
    /// Every seat on show; the dealer's badge lit only while the bids go round, the trump caller's
    /// order-up badge alone once trump is named.
    void ExpectSeatsAsTheRoundStands() const {
        CorvaneModelRound* r = logic->round();
        const bool bidding = logic->model->IsBiddingPhase();
        const bool trump = r->IsTrumpSuitEstablished();
        for (int seat = 0; seat < 4; ++seat) {
            EXPECT_TRUE(Shown(seat)) << "seat " << seat;
            EXPECT_EQ(OrderUpBadge(seat), trump && seat == r->playerIndexThatCalledTrump) << "seat " << seat;
            EXPECT_EQ(DealerBadgeLit(seat), bidding && seat == r->GetDealerIndex()) << "seat " << seat;
        }
    }
    std::vector<int> Lit() const {
        std::vector<int> seats;
        auto turn = [](const AnimatorStateInfo& s) {
            return s.IsName(CorvanePlayerHUD::kAvatarTurnState) || s.IsName(CorvanePlayerHUD::kAvatarTurnHoldState);
        };
        for (int seat = 0; seat < 4; ++seat) {
            Animator* animator = huds->GetActiveHUDByIndex(seat)->avatarAnimator.get();
            if (turn(animator->GetCurrentStateInfo(0)) || turn(animator->GetNextStateInfo(0))) seats.push_back(seat);
        }
        return seats;
    }

    /// Every card the table holds lies in one stack only, the one the round puts it in, and the cards
    /// of the seats' hands lie where their hand lays them, on show.
    void ExpectTableAsTheRoundStands() {
        std::map<KivoCard*, int> holders;
        for (const auto& stack : table->allStacks())
            for (const auto& card : stack->cards) ++holders[card.get()];
        for (auto& [card, count] : holders) EXPECT_EQ(count, 1) << card->node().name() << " lies in " << count;
        CorvaneModelRound* r = logic->round();
        // Only the upcard's bidding shows the kitty; the dealer's discard lies out of sight.
        for (const auto& card : table->kittyStack()->cards)
            EXPECT_EQ(onShow[card.get()], logic->model->IsBiddingPhase() && r->IsInOrderUpPhase())
                << card->node().name() << " of the kitty";
        for (const auto& stack : table->discardStacks())
            for (const auto& card : stack->cards)
                EXPECT_FALSE(onShow[card.get()]) << card->node().name() << " discarded";
        for (int seat = 0; seat < 4; ++seat) {
            CorvaneHandCardStack* hand = table->handStacks()[size_t(seat)].get();
            ASSERT_EQ(hand->count(), r->hands[size_t(seat)]->allCards.Count()) << "seat " << seat;
            const bool sitsOut = logic->GetPlayer(seat, false)->IsTeammateGoingAlone();
            for (int i = 0; i < hand->count(); ++i) {
                KivoCard* card = hand->Item(i);
                EXPECT_EQ(onShow[card], !sitsOut) << card->node().name() << " of seat " << seat;
                EXPECT_LT((card->transform().localPosition() - hand->GetPositionForCardIndex(i)).sqrMagnitude(), 1e-4f)
                    << card->node().name() << " of seat " << seat << " is not where its hand lays it";
            }
        }
    }

    KivoLayout layout;
    CorvanePlayerHUDController* huds = nullptr;
    std::map<KivoCard*, bool> onShow;
    bool goAlone = false;
};

struct Moment {
    const char* name;
    int seed;
    bool userGoesAlone;
    std::function<bool(CorvaneModelRound&)> reached;
};

class OnlineReloadAt : public OnlineReloadTest, public ::testing::WithParamInterface<Moment> {};

// Reloaded after a restart: the seats are on show at once, the dealer's badge lit while the bids go
// round, the trump caller's badge alone once trump is named, and the seat on turn glows.
TEST_P(OnlineReloadAt, AReloadAfterARestartShowsTheSeatsAndTheirBadges) {
    goAlone = GetParam().userGoesAlone;
    Deal(GetParam().seed);
    ASSERT_TRUE(RunUntil([&] {
        CorvaneModelRound* r = logic->round();
        return r && logic->model->IsWaitingForInput() && GetParam().reached(*r);
    }));
    SeatsAtTheTable();
    RoomState room = Room();
    KillAndRestart();

    ASSERT_TRUE(Reload(room));
    ExpectSeatsAsTheRoundStands();
    ExpectTableAsTheRoundStands();
    for (int i = 0; i < 20; ++i) AnimationSystem::Update(0.05f, 0.05f);
    EXPECT_EQ(Lit(), std::vector<int>{logic->round()->currentTurnPlayerIndex});
}

INSTANTIATE_TEST_SUITE_P(Moments, OnlineReloadAt,
                         ::testing::Values(Moment{"Bidding", 11, false,
                                                  [](CorvaneModelRound& r) { return r.GetCurrentNumberOfBids() >= 2; }},
                                           Moment{"Discard", 1, false,
                                                  [](CorvaneModelRound& r) {
                                                      return r.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
                                                  }},
                                           Moment{"CardPlay", 11, false,
                                                  [](CorvaneModelRound& r) {
                                                      return r.IsWaitingForInputOfType<CorvaneModelPhasePlayCard>() &&
                                                             r.GetTrickIndex() >= 2;
                                                  }},
                                           Moment{"CardPlayAlone", 4, true,
                                                  [](CorvaneModelRound& r) {
                                                      return r.IsWaitingForInputOfType<CorvaneModelPhasePlayCard>() &&
                                                             r.GetTrickIndex() >= 1 && r.someoneIsGoingAlone();
                                                  }}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

// Over the table it still shows: the room's state a few cards behind the table (its moves were
// refused), then back in the bids, then in the play again. Every card goes back where the room has
// it, none left in two stacks, and the badges follow the round each time.
TEST_F(OnlineReloadTest, AReloadOverTheShownTableLeavesEveryCardInOneStackAndTheBadgesAsTheRoundStands) {
    Deal(11);
    ASSERT_TRUE(RunUntil([&] { return logic->round() && logic->round()->GetCurrentNumberOfBids() >= 2; }));
    SeatsAtTheTable();
    RoomState bids = Room();
    ASSERT_TRUE(RunUntil([&] {
        CorvaneModelRound* r = logic->round();
        return r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>() && r->GetTrickIndex() >= 1;
    }));
    RoomState play = Room();
    const int movesThen = play.moves->Count();
    ASSERT_TRUE(RunUntil([&] { return logic->round()->GetAllInputs().Count() >= movesThen + 3; }));

    for (const RoomState* room : {&play, &bids, &play}) {
        ASSERT_TRUE(Reload(*room));
        EXPECT_EQ(logic->round()->GetAllInputs().Count(), room->moves->Count());
        ExpectTableAsTheRoundStands();
        ExpectSeatsAsTheRoundStands();
    }
}

// With the game's UI manager, its round results and the score boxes: what the table shows between rounds.
class OnlineReloadBetweenRoundsTest : public OnlineReloadTest {
  protected:
    /// Made once the round is played: the table deals and plays here without the UI manager's banners.
    void GameUI() {
        // The views find the table through the game manager, as in the app.
        Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
        logic->score = MakeShared<CorvaneScore>();
        Node* root = Node::Create("GameUI", nullptr, &RectTransform::StaticType());
        auto* canvas = root->AddComponent<Canvas>();
        ui = root->AddComponent<CorvaneUIManager>();
        ui->uiRootCanvas.canvas = canvas;
        ui->uiRootCanvas.scaler = root->AddComponent<CanvasScaler>();
        Node* made = Instantiate(Template::Load("game/results/RoundResults"), root);
        auto* results = made ? made->GetComponent<CorvaneRoundResultsController>() : nullptr;
        ASSERT_NE(results, nullptr);
        results->Init(&layout, &layout);
        ui->corvaneRoundResultsControllerV2 = Ref<CorvaneRoundResultsController>(results);
        Node* boxesNode = Instantiate(Template::Load("game/seats/ScoreBoxes"), root);
        boxes = boxesNode ? boxesNode->GetComponent<CorvaneTeamScoreBoxController>() : nullptr;
        ASSERT_NE(boxes, nullptr);
        boxes->Init(&layout, &layout);
    }
    std::string Total(bool ally) const {
        CorvaneTeamScoreBox* box = boxes->currentlyDisplayedElement()->GetBox(ally);
        return box && box->totalScoreText ? box->totalScoreText->text() : std::string();
    }
    bool WaitingText() const {
        CorvanePlayerHUDElement* shown = huds->currentlyDisplayedElement();
        return shown && shown->onlineMatchmakingLabel && shown->onlineMatchmakingLabel->node().activeInHierarchy();
    }

    CorvaneUIManager* ui = nullptr;
    CorvaneTeamScoreBoxController* boxes = nullptr;
};

// Killed while a round's results were up and laid again from the room's state: the seats, the
// partnerships' totals and the round's results are back at once, not a bare table until the next deal;
// a user who had readied up before the state arrived sees the table wait for the next round instead.
TEST_F(OnlineReloadBetweenRoundsTest, AReloadAfterARestartBetweenRoundsShowsTheSeatsTheTotalsAndTheResults) {
    Deal(11);
    ASSERT_TRUE(RunUntil([&] { return logic->round() && logic->model->IsRoundOver(); }));
    ASSERT_FALSE(logic->model->HasGameBeenWon());
    SeatsAtTheTable();
    GameUI();
    RoomState room = Room();
    KillAndRestart();
    ASSERT_FALSE(ui->IsRoundResultsShowing());

    ASSERT_TRUE(Reload(room));
    for (int seat = 0; seat < 4; ++seat) EXPECT_TRUE(Shown(seat)) << "seat " << seat;
    EXPECT_TRUE(ui->IsRoundResultsShowing());
    EXPECT_EQ(Total(true), std::to_string(logic->GetAllyTeam()->totalScore()));
    EXPECT_EQ(Total(false), std::to_string(logic->GetOpponentTeam()->totalScore()));
    EXPECT_GT(logic->GetAllyTeam()->totalScore() + logic->GetOpponentTeam()->totalScore(), 0)
        << "the round's points were not counted";
    EXPECT_FALSE(WaitingText());

    logic->HandleReadyForRoundFromOnline(false);
    EXPECT_FALSE(ui->IsRoundResultsShowing());
    EXPECT_TRUE(WaitingText());
    for (int seat = 0; seat < 4; ++seat) EXPECT_TRUE(Shown(seat)) << "seat " << seat;
}

}  // namespace
