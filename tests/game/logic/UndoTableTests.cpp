// Undo on the shipped table: the cards that come back land where the rebuilt round puts them, and
// what the round keeps out of sight (the dealer's discard under the kitty) stays out of sight.
#include <gtest/gtest.h>

#include <functional>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

class UndoTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        CorvaneUtil::SetRandomSeed(7);
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        logic->gameplayTimingParameters = DataAsset::Load<CorvaneGameplayTimingParameters>("data/table/GameplayTiming");
        logic->collectTrickAnimationParameters =
            DataAsset::Load<CorvaneCollectTrickAnimationParameters>("data/table/CollectTrick");
        logic->InitializeInGameAnimationsHandlers();
        Shared<Template> asset = Template::Load("game/table/Table");
        ASSERT_TRUE(asset);
        root = Instantiate(asset);
        table = root->GetComponentInChildren<CorvanePlayfield>();
        ASSERT_TRUE(table);
        table->gameLogic = logic;
        table->DoFirstUpdate();
        auto suits = std::make_shared<const std::vector<KivoCard::Suit>>(logic->supportedSuits());
        table->InitializeDeck(nullptr, suits, logic->supportedRanks());
        table->ChangeLayout(CorvaneGameLogic::CORVANE_LAYOUT_ID);
        for (int i = 0; i < 4; ++i)
            logic->players[size_t(i)] =
                MakeShared<CorvanePlayer>(i == 0, PlayerPosition(i), MakeShared<CorvaneBotRules>());
        logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
        logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
        for (int i = 0; i < 4; ++i) logic->players[size_t(i)]->team = logic->teams[size_t(i % 2)];
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    void Frame(float dt = 0.05f) {
        timers->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
        if (!logic->gameWonPendingAnim) logic->DoUpdate({dt, dt});
    }
    bool UsersTurn() const {
        auto* r = logic->round();
        return r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
               logic->GetHumanPlayer()->isTakingTurn;
    }
    /// Runs frames until `done`; the user's turns go to `user`.
    bool RunUntil(const std::function<bool()>& done, const std::function<void(CorvaneModelRound&)>& user = {}) {
        for (int i = 0; i < 6000; ++i) {
            if (done()) return true;
            if (user && UsersTurn()) user(*logic->round());
            Frame();
        }
        return done();
    }
    /// Sends a card of the user's hand as the table's tap does: from the hand to the user's trick spot.
    void Send(const CorvaneCard& card) {
        logic->SendInput(
            CorvaneModelInput::MakeCard(card, table->handStacks()[0]->stackIndex, table->trickStacks()[0]->stackIndex));
    }
    static CorvaneCardSlot FirstPlayable(CorvaneModelRound& r) {
        for (auto& c : r.GetActiveHand()->playableCards)
            if (c) return c;
        return std::nullopt;
    }
    /// The stack that holds `card` among the table's stacks.
    KivoCardStack* Holder(KivoCard* card) const {
        for (auto& stack : table->allStacks())
            if (stack && stack->GetCardIndex(card) >= 0) return stack.get();
        return nullptr;
    }
    /// The discard lies in the kitty or a discard spot, hidden, and no trick spot holds it; the
    /// sitting-out partner's spot holds nothing.
    void ExpectDiscardOutOfSight(KivoCard* discard) {
        KivoCardStack* holder = Holder(discard);
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder == table->kittyStack() || dynamic_cast<CorvaneDiscardCardStack*>(holder))
            << holder->node().name();
        EXPECT_FALSE(shown) << "the discard is on show";
        for (auto& spot : table->trickStacks()) EXPECT_LT(spot->GetCardIndex(discard), 0) << spot->node().name();
        EXPECT_EQ(table->trickStacks()[2]->count(), 0);
    }

    // The last visibility given to the discard (the test table draws nothing to ask).
    bool shown = false;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CorvaneGameLogic* logic = nullptr;
    Node* root = nullptr;
    CorvanePlayfield* table = nullptr;
};

TEST_F(UndoTableTest, TheDealersDiscardStaysOutOfSightWhenALoneHandsTrickIsUndoneAndReplayed) {
    // The user deals, orders the upcard up alone and discards; the first trick is then undone and replayed.
    std::optional<CorvaneCard> discarded;
    for (int seed = 1; seed <= 40 && !discarded; ++seed) {
        if (seed > 1) {
            // A fresh table for each deal tried.
            TearDown();
            SetUp();
        }
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        deal->dealerIndex = 0;
        logic->DealGame(deal, false);
        ASSERT_TRUE(RunUntil([&] { return UsersTurn(); }));
        auto* r = logic->round();
        // Wanted: the computer players all pass the upcard to the user.
        if (!r->IsWaitingForInputOfType<CorvaneModelPhaseBid>() || !r->IsInOrderUpPhase()) continue;
        logic->SendInput(CorvaneModelInput::MakeBid(r->GetUpcard()->suit, true));
        ASSERT_TRUE(RunUntil(
            [&] { return UsersTurn() && logic->round()->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>(); }));
        r = logic->round();
        for (auto& c : r->GetActiveHand()->allCards)
            if (c && !(*c == *r->GetUpcard())) discarded = *c;
        ASSERT_TRUE(discarded);
        Send(*discarded);
    }
    ASSERT_TRUE(discarded) << "no deal let the user order up as dealer";
    KivoCard* discard = discarded->ToKivoCard();
    ASSERT_NE(discard, nullptr);
    discard->onVisibilityChanged = [this](bool visible) { shown = visible; };

    // The user plays into the first trick; the undo waits for the user's next turn.
    ASSERT_TRUE(
        RunUntil([&] { return UsersTurn() && logic->round()->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>(); }));
    ASSERT_TRUE(logic->GetHumanPlayer()->IsGoingAlone());
    ExpectDiscardOutOfSight(discard);
    CorvaneCard played = *FirstPlayable(*logic->round());
    Send(played);
    ASSERT_TRUE(RunUntil([&] { return UsersTurn() || logic->gameWonPendingAnim; }));
    ASSERT_FALSE(logic->gameWonPendingAnim);
    ASSERT_TRUE(logic->IsUndoAvailableForCurrentState());

    logic->PerformUndo();
    ASSERT_NE(logic->round(), nullptr);
    EXPECT_EQ(Holder(played.ToKivoCard()), static_cast<KivoCardStack*>(table->handStacks()[0].get()));
    ExpectDiscardOutOfSight(discard);
    for (int i = 0; i < 20; ++i) Frame();
    ExpectDiscardOutOfSight(discard);

    // Replayed, the trick is played and gathered again with the discard still out of sight.
    ASSERT_TRUE(RunUntil([&] { return UsersTurn(); }));
    Send(played);
    ASSERT_TRUE(RunUntil([&] { return UsersTurn() || logic->gameWonPendingAnim; }));
    ExpectDiscardOutOfSight(discard);
}

}  // namespace
