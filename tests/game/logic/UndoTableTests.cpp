// Undo on the shipped table: the cards that come back land where the rebuilt round puts them, and
// what the round keeps out of sight (the dealer's discard under the kitty, the kitty, a loner's partner)
// stays out of sight.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "engine/scene/Transform.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "support/ShippedTableFixture.h"

namespace {

class UndoTableTest : public ShippedTableFixture {
  protected:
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
    /// Deals seed 3 with the user dealing and plays any moves until the user is to close a trick
    /// that the three others have led and followed.
    bool DealToTheUsersTrickClosingTurn() {
        auto deal = CorvaneDeal::CreateRandomDeal(3, CorvaneDeal::BotsDifficulty::Normal);
        deal->dealerIndex = 0;
        logic->DealGame(deal, false);
        auto closesTrick = [&] {
            if (!UsersTurn() || !logic->round()->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>()) return false;
            int played = 0;
            for (auto& spot : table->trickStacks()) played += spot->count() > 0 ? 1 : 0;
            return played == 3;
        };
        auto anyMove = [&](CorvaneModelRound& r) {
            if (r.IsWaitingForInputOfType<CorvaneModelPhasePlayCard>()) return;
            auto input = r.PickARandomValidMove().As<CorvaneModelInput>();
            if (!input) return;
            // A discard goes as the table's tap sends it; a bid is no card move.
            if (input->inputCard)
                Send(*input->inputCard);
            else
                logic->SendInput(input);
        };
        return RunUntil(closesTrick, anyMove);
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
    // The same for the cards that are out of play.
    std::map<KivoCard*, bool> outOfPlay;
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

    // Out of play before the undo, the kitty and the sitting-out partner's hand must stay hidden after it.
    for (KivoCardStack* stack : std::vector<KivoCardStack*>{table->kittyStack(), table->handStacks()[2].get()}) {
        ASSERT_GT(stack->count(), 0) << stack->node().name();
        for (auto& card : stack->cards) {
            if (card.get() == discard) continue;
            outOfPlay[card.get()] = false;
            KivoCard* c = card.get();
            card->onVisibilityChanged = [this, c](bool visible) { outOfPlay[c] = visible; };
        }
    }
    logic->PerformUndo();
    ASSERT_NE(logic->round(), nullptr);
    EXPECT_EQ(Holder(played.ToKivoCard()), static_cast<KivoCardStack*>(table->handStacks()[0].get()));
    ExpectDiscardOutOfSight(discard);
    for (auto& [card, visible] : outOfPlay) EXPECT_FALSE(visible) << card->node().name() << " is on show";
    for (int i = 0; i < 20; ++i) Frame();
    ExpectDiscardOutOfSight(discard);

    // Replayed, the trick is played and gathered again with the discard still out of sight.
    ASSERT_TRUE(RunUntil([&] { return UsersTurn(); }));
    Send(played);
    ASSERT_TRUE(RunUntil([&] { return UsersTurn() || logic->gameWonPendingAnim; }));
    ExpectDiscardOutOfSight(discard);
}

TEST_F(UndoTableTest, AnUndoWhileATrickIsGatheredLeavesNoComputerPlayerToMoveForTheUser) {
    // Cancelling the gathering runs its ending, which hands the turn on to the trick's winner; the
    // rebuilt round then waits on the user, and a computer player's delay left running would play
    // the user's card. Undo at each moment of the gathering of the first trick, which the user closes.
    int undone = 0;
    for (int wait = 0; wait <= 40; wait += 2) {
        if (wait > 0) {
            TearDown();
            SetUp();
        }
        ASSERT_TRUE(DealToTheUsersTrickClosingTurn()) << "wait " << wait;
        Send(*FirstPlayable(*logic->round()));
        for (int i = 0; i < wait; ++i) Frame();
        if (!logic->IsUndoAvailableForCurrentState()) continue;
        logic->PerformUndo();
        ++undone;
        ASSERT_TRUE(RunUntil([&] { return UsersTurn(); })) << "wait " << wait;
        size_t held = table->handStacks()[0]->count();
        for (int i = 0; i < 40; ++i) Frame();
        EXPECT_TRUE(UsersTurn()) << "wait " << wait;
        EXPECT_EQ(table->handStacks()[0]->count(), held) << "wait " << wait;
        for (int seat = 1; seat < 4; ++seat) {
            auto* player = logic->GetPlayer(seat, false);
            ASSERT_NE(player, nullptr);
            EXPECT_FALSE(player->isTakingTurn) << "seat " << seat << ", wait " << wait;
            EXPECT_EQ(player->botMoveTimer, nullptr) << "seat " << seat << ", wait " << wait;
        }
    }
    EXPECT_GT(undone, 5);
}

TEST_F(UndoTableTest, AnUndoDuringAGatheringRunsNoneOfItsEndingAndBringsItsCardsBack) {
    ASSERT_TRUE(DealToTheUsersTrickClosingTurn());
    CorvaneCard closing = *FirstPlayable(*logic->round());
    Send(closing);
    auto& gathering = *logic->collectTrickAnimationSequence;
    ASSERT_TRUE(RunUntil([&] { return gathering.isPlaying(); }));
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_TRUE(gathering.isPlaying());
    std::array<Ref<KivoCard>, 4> trick = gathering.trickCards;
    int completions = 0;
    auto completion = gathering.onCompletion;
    gathering.SetCompletionHandler([&completions, completion] {
        ++completions;
        if (completion) completion();
    });
    ASSERT_TRUE(logic->IsUndoAvailableForCurrentState());

    logic->PerformUndo();
    EXPECT_FALSE(gathering.isPlaying());
    EXPECT_EQ(completions, 0) << "the gathering's ending ran before the round was rebuilt";
    // The user's card goes back to the hand, the others to their trick spots.
    for (size_t s = 0; s < 4; ++s) {
        ASSERT_TRUE(trick[s]);
        KivoCardStack* want = s == 0 ? static_cast<KivoCardStack*>(table->handStacks()[0].get())
                                     : static_cast<KivoCardStack*>(table->trickStacks()[s].get());
        EXPECT_EQ(Holder(trick[s].get()), want) << "seat " << s;
    }
    ASSERT_TRUE(RunUntil([&] { return UsersTurn(); }));
    for (size_t s = 1; s < 4; ++s)
        EXPECT_EQ(trick[s]->transform().localScale(), trick[s]->GetNormalScale()) << "seat " << s;
    EXPECT_EQ(completions, 0);
}

}  // namespace
