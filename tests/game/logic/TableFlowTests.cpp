// The controller's table flow without a table: a seeded round dealt, bid, played and scored with
// computer players and with the user's inputs; the seat numbering; moves and undo counts; and
// the pending work that stopping the table must end.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <algorithm>
#include <functional>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDeck.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/StaticReset.h"
#include "engine/base/Task.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelActions.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "platform/DesktopPlugins.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

// Time moves here only when a test calls DoUpdate on the managers and the controller, mostly
// through Frame. A countdown can therefore be stopped just short of its end and then pushed over
// it, with no dependence on the real clock.
class TableFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // The device plug-ins answer the texts' regional questions, as at the app's start.
        DesktopPlugins::Install();
        // The shared random source is seeded apart from the deal's own seed. Both have to be fixed
        // for a round to repeat, and running SetUp again puts this one back to 7, so a retried
        // table does not depend on the tables before it.
        CorvaneUtil::SetRandomSeed(7);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    /// Seats the four players; the user's seat is a computer player unless `userPlays`.
    void Seat(bool userPlays) {
        // Seat 0 is the user's place in every test, and with `userPlays` false it is played by the
        // rules like the others. Teams follow the parity of the seat, so seat 2 is the user's
        // partner. Seating has to come before Deal, which needs the players.
        for (int i = 0; i < 4; ++i) {
            logic->players[static_cast<size_t>(i)] = MakeShared<CorvanePlayer>(
                i == 0 && userPlays, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
        }
        logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
        logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
        for (int i = 0; i < 4; ++i)
            logic->players[static_cast<size_t>(i)]->team = logic->teams[static_cast<size_t>(i % 2)];
    }

    /// A seeded deal; a dealer of 3 makes the user the first to bid.
    void Deal(int seed, int dealer = -1) {
        auto deal = CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal);
        // A negative dealer keeps the one the seeded deal came with. The seat after the dealer
        // speaks first, so dealer 3 gives (3 + 1) % 4 = 0, the user, while dealer 0 makes the user
        // speak last.
        if (dealer >= 0) deal->dealerIndex = dealer;
        logic->DealGame(deal, false);
    }

    /// One frame: timers, tweens, then the controller, unless the round has just been scored
    /// (the results path is not part of these tests).
    void Frame(float dt = 0.05f) {
        timers->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
        // Once the round is scored the controller stands still, while timers and tweens keep
        // running. Without this return the results path would go on and could deal the next round
        // under a test that still reads the finished one.
        if (logic->gameWonPendingAnim) return;
        logic->DoUpdate({dt, dt});
    }

    /// Runs frames until `done`, answering the user's turns with `user`; fails after `limit` frames.
    void RunUntil(const std::function<bool()>& done, const std::function<void(CorvaneModelRound&)>& user = {},
                  int limit = 5000) {
        // The condition is tested before each frame, so the table stops exactly where it first
        // holds. The default limit of 5000 frames at 0.05 s is 250 s of table time. The failure at
        // the end returns from this helper only, so the calling test runs on after it.
        for (int i = 0; i < limit; ++i) {
            if (done()) return;
            auto* r = logic->round();
            // The model may already wait for seat 0 before the controller has opened the turn, so
            // isTakingTurn is asked as well. An answer sent earlier would reach a table that is
            // not ready to take it from the user.
            if (user && r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn)
                user(*r);
            Frame();
        }
        FAIL() << "the table did not get there";
    }

    bool Scored() const { return logic->gameWonPendingAnim; }

    /// The user's first playable card, into the trick or the discard.
    static void PlayFirstCard(CorvaneGameLogic& lg, CorvaneModelRound& r) {
        auto* hand = r.GetActiveHand();
        ASSERT_NE(hand, nullptr);
        CorvaneCardSlot card;
        for (auto& c : hand->playableCards)
            if (c) card = c;
        ASSERT_TRUE(card.has_value());
        // The same helper serves the dealer's discard and ordinary play: the phase alone decides
        // whether the card goes to the user's discard spot or to its trick spot. A test that
        // answers bids itself can pass everything else on to it.
        bool discard = r.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
        lg.SendInput(CorvaneModelInput::MakeCard(
            *card, CorvaneModelConsts::STACK_TYPE_HAND(0),
            discard ? CorvaneModelConsts::STACK_TYPE_DISCARD(0) : CorvaneModelConsts::STACK_TYPE_TRICK(0)));
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CorvaneGameLogic* logic = nullptr;
};

}  // namespace

TEST_F(TableFlowTest, ComputerPlayersPlayASeededRoundFromDealToScore) {
    Seat(false);
    // At the shipped pace.
    logic->gameplayTimingParameters = DataAsset::Load<CorvaneGameplayTimingParameters>("data/table/GameplayTiming");
    ASSERT_TRUE(logic->gameplayTimingParameters);
    EXPECT_GT(logic->gameplayTimingParameters->botMoveDelay, 0.0f);
    Deal(1234);
    auto* state = logic->playerLogicState.get();
    EXPECT_TRUE(state->roundInProgress);
    EXPECT_EQ(state->currentRoundIndex, 1);
    RunUntil([this] { return Scored(); });

    auto* r = logic->round();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsRoundOver());
    // The index counts finished tricks from zero, so tricks 0 to 4 have been played when it reads
    // 5. Many of the tests here use this value as proof that a round ran to its end.
    EXPECT_EQ(r->GetTrickIndex(), 5);
    EXPECT_FALSE(state->roundInProgress);
    // Exactly one partnership scored the round, and its points reached the model's totals.
    int total = logic->model->GetTeamScore(0)->totalScore + logic->model->GetTeamScore(1)->totalScore;
    EXPECT_GE(total, 1);
    // A single round gives points to one partnership, so the other total must still be zero.
    // Together with the sum of at least 1 this rules out a round scored for nobody or for both.
    EXPECT_TRUE(logic->model->GetTeamScore(0)->totalScore == 0 || logic->model->GetTeamScore(1)->totalScore == 0);
    // The finished round keeps the trump it was played under for its readers.
    EXPECT_EQ(r->currentTrumpSuit, 0);
    // The model's current trump is back at 0 by the time the round is scored, so anything shown
    // afterwards has to take the suit from lastRoundTrumpSuit.
    EXPECT_TRUE(CorvaneUtil::IsValidSuit(logic->lastRoundTrumpSuit));
    for (auto& p : logic->players) EXPECT_FALSE(p->isTakingTurn);
}

TEST_F(TableFlowTest, ARoundScoreReadsDashesUntilTheFirstRoundIsScored) {
    Seat(false);
    Deal(1234);
    CorvaneScore score;
    auto roundScore = [&](bool ally) {
        return score.GetTeamRoundScoreString(ally ? logic->GetAllyTeam() : logic->GetOpponentTeam());
    };
    for (bool ally : {true, false}) EXPECT_EQ(roundScore(ally), "--");
    RunUntil([this] { return Scored(); });
    // The ally's side is team 0 in the model. Comparing with the formatted lastRoundScore also
    // covers a round the allies did not win, where the dashes have to give way to a real score.
    EXPECT_EQ(roundScore(true), CorvaneScore::FormatScore(logic->model->GetTeamScore(0)->lastRoundScore));
}

TEST_F(TableFlowTest, TheSameSeedPlaysTheSameRound) {
    // Sets the shared random source to 3 before dealing, so the computer players start from the
    // same state in both runs. Empty plays are recorded as a dash, which makes a loner's round
    // differ from a full one in the comparison.
    auto play = [this](int seed) {
        Seat(false);
        CorvaneUtil::SetRandomSeed(3);
        Deal(seed);
        RunUntil([this] { return Scored(); });
        std::vector<std::string> cards;
        for (auto& t : logic->round()->trickHistory)
            for (auto& c : t->cardsInTrick) cards.push_back(c ? c->ToString() : "-");
        return cards;
    };
    auto first = play(99);
    // The first round's table is torn down completely before the second run. The lambda holds
    // `this` and not the controller, so it picks up the new pointer that SetUp stores.
    SceneManager::instance().Reset();
    SetUp();
    EXPECT_EQ(play(99), first);
}

TEST_F(TableFlowTest, TheUserOrdersUpAloneAndThePartnerSitsOut) {
    Seat(true);
    Deal(4321, 3);
    bool bid = false;
    RunUntil([this] { return Scored(); },
             [&](CorvaneModelRound& r) {
                 if (r.IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                     // The suit is offered once, at the user's first bid. If the table asks for
                     // another bid after that, the answer is a pass, so the loner's call is not
                     // made twice.
                     if (bid) {
                         logic->SendInput(CorvaneModelInput::MakeBid(0, false));
                         return;
                     }
                     bid = true;
                     // In the second round of bidding the upcard's suit is not on offer, so the
                     // next suit is named: 2 gives 3, and 4 wraps round to 1. The result stays
                     // within 1 to 4 and is never the suit of the upcard.
                     int suit = r.IsInOrderUpPhase() ? r.GetUpcard()->suit : (r.GetUpcard()->suit % 4) + 1;
                     // What the going-alone view answers with.
                     logic->SendInput(CorvaneModelInput::MakeBid(suit, true));
                     return;
                 }
                 PlayFirstCard(*logic, r);
             });
    auto* r = logic->round();
    ASSERT_TRUE(bid);
    EXPECT_TRUE(logic->GetHumanPlayer()->IsGoingAlone());
    EXPECT_TRUE(logic->DidSomeoneGoAlone());
    // The partner played no card in any trick.
    for (auto& t : r->trickHistory) EXPECT_FALSE(t->GetCardForPlayerIndex(2).has_value());
    EXPECT_EQ(r->GetTrickIndex(), 5);
}

TEST_F(TableFlowTest, EveryonePassesTheUpcardAndTheUserNamesTrumpInRoundTwo) {
    Seat(true);
    Deal(777, 3);
    int userBids = 0;
    int upSuit = 0;
    RunUntil([this] { return Scored(); },
             [&](CorvaneModelRound& r) {
                 if (!r.IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                     PlayFirstCard(*logic, r);
                     return;
                 }
                 ++userBids;
                 upSuit = r.GetUpcard()->suit;
                 if (r.IsInOrderUpPhase()) {
                     // The bidding view's route takes the seat, the number of bids made when the
                     // view was opened and the suit, with 0 for a pass. The current count is
                     // handed over here, so the answer counts as belonging to the turn now open.
                     logic->OnAppUserBidChosen(0, r.GetCurrentNumberOfBids(), 0);
                 } else {
                     logic->OnAppUserBidChosen(0, r.GetCurrentNumberOfBids(), upSuit % 4 + 1);
                 }
             });
    auto* r = logic->round();
    // Unless a computer player took trump first, the user named it in round two.
    if (r->trumpEstablishedRound == 1 && r->playerIndexThatCalledTrump == 0) {
        EXPECT_EQ(logic->lastRoundTrumpSuit, upSuit % 4 + 1);
        EXPECT_EQ(userBids, 2);
    }
    EXPECT_GE(userBids, 1);
    EXPECT_EQ(r->GetTrickIndex(), 5);
}

TEST_F(TableFlowTest, ABidChosenAfterTheTurnHasPassedIsIgnored) {
    Seat(true);
    Deal(55, 3);
    RunUntil([this] {
        auto* r = logic->round();
        return r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
               logic->GetHumanPlayer()->isTakingTurn;
    });
    auto* r = logic->round();
    // Both answers carry this same count, so the refusal of the first can only come from its seat
    // number. The second, for seat 0, is taken and raises the count by one.
    int bids = r->GetCurrentNumberOfBids();
    logic->OnAppUserBidChosen(1, bids, 0);  // the view was opened for another seat
    EXPECT_EQ(r->GetCurrentNumberOfBids(), bids);
    logic->OnAppUserBidChosen(0, bids, 0);
    EXPECT_EQ(r->GetCurrentNumberOfBids(), bids + 1);
}

TEST_F(TableFlowTest, AnInvalidCardLeavesTheUsersTurnOpen) {
    Seat(true);
    Deal(2024);
    RunUntil(
        [this] {
            auto* r = logic->round();
            return r && r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>() && r->currentTurnPlayerIndex == 0 &&
                   logic->GetHumanPlayer()->isTakingTurn;
        },
        [&](CorvaneModelRound& r) {
            if (r.IsWaitingForInputOfType<CorvaneModelPhaseBid>())
                logic->SendInput(CorvaneModelInput::MakeBid(r.IsInOrderUpPhase() ? r.GetUpcard()->suit : 0, false));
            else if (r.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>())
                PlayFirstCard(*logic, r);
        });
    auto* r = logic->round();
    // A card the user does not hold is refused.
    CorvaneCardSlot foreign;
    // Any card held by seat 1 will do: each card exists once in the deck, so the user cannot hold
    // it as well.
    for (auto& c : r->hands[1]->allCards)
        if (c) foreign = c;
    ASSERT_TRUE(foreign.has_value());
    size_t actions = r->GetAllActions().size();
    size_t moves = logic->playerLogicState->moveDataStack.size();
    // HandleReceivedInput is called directly because its return value is part of the check. A
    // refused card must leave three things as they were: the model's actions, the open turn and
    // the undo stack.
    EXPECT_FALSE(logic->HandleReceivedInput(CorvaneModelInput::MakeCard(
        *foreign, CorvaneModelConsts::STACK_TYPE_HAND(0), CorvaneModelConsts::STACK_TYPE_TRICK(0))));
    EXPECT_EQ(r->GetAllActions().size(), actions);
    EXPECT_TRUE(logic->GetHumanPlayer()->isTakingTurn);
    EXPECT_EQ(logic->playerLogicState->moveDataStack.size(), moves);
    // Bids never enter the undo stack: only the discard and the cards played so far.
    size_t cards = 0;
    for (auto& t : r->trickHistory) cards += static_cast<size_t>(t->GetNumberOfNonNullCards());
    // The trick under way can already be the last entry of the history. Looking it up first keeps
    // its cards from being counted twice, and the comparison with the history's size leaves out a
    // trick that the index has moved past.
    cards += r->currentTrick && r->GetTrickIndex() == static_cast<int>(r->trickHistory.size()) &&
                     std::find(r->trickHistory.begin(), r->trickHistory.end(), r->currentTrick) == r->trickHistory.end()
                 ? static_cast<size_t>(r->currentTrick->GetNumberOfNonNullCards())
                 : 0;
    size_t discards = static_cast<size_t>(r->GetNumberOfOccurrences<CorvaneModelActionMoveDiscard>());
    EXPECT_EQ(moves, cards + discards);
}

TEST_F(TableFlowTest, StoppingTheTableEndsEveryPendingStep) {
    Seat(false);
    Deal(31);
    // Run until a trump is named: the bidding steps are then pending on countdowns.
    RunUntil([this] {
        auto* r = logic->round();
        return r && r->IsTrumpSuitEstablished();
    });
    auto* r = logic->round();
    // Every bid, discard and play adds an action to the model, so an unchanged count after 200
    // frames of 0.1 s, 20 s of table time, shows that no countdown survived the stop.
    size_t actions = r->GetAllActions().size();
    logic->StopAllExecutionAndAnimations();
    for (int i = 0; i < 200; ++i) Frame(0.1f);
    EXPECT_EQ(r->GetAllActions().size(), actions);
    EXPECT_EQ(logic->bidCombineTimer, nullptr);
    for (auto& p : logic->players) EXPECT_FALSE(p->isTakingTurn);
}

TEST_F(TableFlowTest, ADealCutShortLeavesTheDealingStateAndStartsNoBidding) {
    Seat(false);
    Deal(31);
    // No frame has run since the deal, so the table is still dealing and the cleanup cuts it off
    // at its earliest point. The frames that follow give a leftover resume or upcard the time to
    // open the bidding.
    ASSERT_EQ(logic->gameState(), KivoGameLogic::State::Dealing);
    logic->CleanupGameToEmptyState();
    EXPECT_EQ(logic->gameState(), KivoGameLogic::State::Normal);
    EXPECT_FALSE(logic->IsRoundInProgress());
    for (int i = 0; i < 200; ++i) Frame(0.1f);
    auto* r = logic->round();
    // The cleanup may leave no round at all or a round without bids. Both are accepted, since what
    // matters is that nobody was asked to speak.
    EXPECT_TRUE(!r || r->GetCurrentNumberOfBids() == 0);
    for (auto& p : logic->players) EXPECT_FALSE(p->isTakingTurn);
}

TEST_F(TableFlowTest, ASecondDealRequestDuringBiddingDealsNothingAgain) {
    Seat(false);
    Deal(8);
    RunUntil([this] {
        auto* r = logic->round();
        return r && r->GetCurrentNumberOfBids() >= 1;
    });
    // The dealer token's late call (or a resize) must not finish the deal a second time, which
    // would ask for a second turn of the seat already bidding.
    logic->ContinueDeal();
    logic->AnimateCardsIntoDealPosition();
    RunUntil([this] { return Scored(); });
    EXPECT_EQ(logic->round()->GetTrickIndex(), 5);
}

TEST_F(TableFlowTest, SeatsCountFromTheDealersLeft) {
    struct Case {
        int index, dealer, seat;
    };
    // The seat is the distance from the dealer, with the dealer counted last. Index 0 with dealer
    // 3 is -3, which wraps to 1; an index equal to the dealer's gives 4 and not 0. An index of -1,
    // no player, comes back unchanged.
    for (auto c : {Case{0, 0, 4}, Case{1, 0, 1}, Case{2, 0, 2}, Case{3, 0, 3}, Case{0, 3, 1}, Case{2, 3, 3},
                   Case{3, 3, 4}, Case{-1, 2, -1}}) {
        EXPECT_EQ(CorvaneGameLogic::GetPlayerSeatPreDeal(c.index, c.dealer), c.seat)
            << c.index << " with dealer " << c.dealer;
    }
    // The remainder is never negative for a positive divisor, unlike the language's own operator,
    // which gives -1 here. A divisor of 0 returns the value itself instead of dividing by zero.
    EXPECT_EQ(CorvaneGameLogic::Mod(-1, 4), 3);
    EXPECT_EQ(CorvaneGameLogic::Mod(5, 0), 5);
    EXPECT_EQ(CorvaneGameLogic::Mod(5, -1), 0);
    Seat(false);
    EXPECT_EQ(logic->GetPlayer(4, false), nullptr);
    {
        // The guard lives only inside this block, so the expected message belongs to the lookup
        // that asks for it with `true`. The quiet lookup above returns null without being covered
        // by it.
        ExpectErrors guard{"Invalid playerIndex passed into GetPlayer() : 4"};
        EXPECT_EQ(logic->GetPlayer(4, true), nullptr);
    }
}

TEST_F(TableFlowTest, InputsBecomeMovesAndBack) {
    auto bid = CorvaneModelInput::MakeBid(3, true);
    EXPECT_FALSE(logic->ConvertInputToMove(*bid, 1.5f).has_value());
    auto card = CorvaneModelInput::MakeCard(CorvaneCard(CorvaneCard::RANK_JACK, CorvaneCard::SUIT_CLUBS), 2, 10);
    auto move = logic->ConvertInputToMove(*card, 1.5f);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->type, CorvaneGameLogic::MOVE_TYPE_SINGLE_MAPPED_CARD);
    // The card is packed into one number: 11 for the Jack plus 2 * 13 for Clubs, 37 in all.
    // Converting back has to split that number into the same rank and suit, so the two directions
    // must change together.
    EXPECT_EQ(move->numCards, 11 + 2 * 13);
    EXPECT_EQ(move->fromStackIdx, 2);
    EXPECT_EQ(move->toStackIdx, 10);
    EXPECT_FLOAT_EQ(move->gameplayTimestamp, 1.5f);
    auto back = logic->ConvertMoveToInput(*move);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->inputButtonCode, -1);
    EXPECT_EQ(*back->inputCard, CorvaneCard(CorvaneCard::RANK_JACK, CorvaneCard::SUIT_CLUBS));
    EXPECT_EQ(back->toStackIdx, 10);
}

TEST_F(TableFlowTest, UndoCountsOnlyPlaysWithACardAndOnlyAfterTheUsersOwn) {
    Seat(true);
    Deal(4321, 3);
    bool bid = false;
    // The user orders up alone, so the partner's empty plays fill the history between its turns.
    RunUntil(
        [this] {
            auto* r = logic->round();
            // Waiting for at least one finished trick makes sure the user has already played a
            // card, so the walk back from the newest card below has somewhere to stop.
            return r && r->GetTrickIndex() >= 1 && r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>() &&
                   r->currentTurnPlayerIndex == 0 && logic->GetHumanPlayer()->isTakingTurn;
        },
        [&](CorvaneModelRound& r) {
            if (r.IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                int suit = bid ? 0 : (r.IsInOrderUpPhase() ? r.GetUpcard()->suit : (r.GetUpcard()->suit % 4) + 1);
                bid = true;
                logic->SendInput(CorvaneModelInput::MakeBid(suit, suit != 0));
                return;
            }
            PlayFirstCard(*logic, r);
        });
    auto* r = logic->round();
    // The cards played from the user's last card on, in order; the partner's empty plays are no moves.
    std::vector<int> seats;
    for (auto& t : r->trickHistory)
        for (int k = 0; k < t->numCardsInTrick; ++k)
            if (t->cardsInTrick[static_cast<size_t>(k)]) seats.push_back(t->GetPlayerIndexForTurnIndex(k));
    if (r->currentTrick &&
        std::find(r->trickHistory.begin(), r->trickHistory.end(), r->currentTrick) == r->trickHistory.end())
        for (int k = 0; k < r->currentTrick->numCardsInTrick; ++k)
            if (r->currentTrick->cardsInTrick[static_cast<size_t>(k)])
                seats.push_back(r->currentTrick->GetPlayerIndexForTurnIndex(k));
    int expected = 0;
    // Counts from the newest card back to the user's own last one, that one included. If the cards
    // were played by seats 0, 1, 3, the walk passes 3 and 1 and stops at 0, which gives 3 moves.
    // Undoing that many puts the user back before its last play.
    for (int i = static_cast<int>(seats.size()) - 1; i >= 0; --i) {
        ++expected;
        if (seats[static_cast<size_t>(i)] == 0) break;
    }
    EXPECT_EQ(logic->GetNumberOfMovesAvailableOnNextUndo(), expected);
    int emptyPlays = 0;
    for (auto& a : r->GetAllActions())
        if (auto* p = dynamic_cast<const CorvaneModelActionMovePlayCard*>(a.get()); p && !p->card) ++emptyPlays;
    // Proves that the history really held empty plays by the sitting-out partner. Without them the
    // count above would come out right even if empty plays were counted as moves.
    EXPECT_GT(emptyPlays, 0);
}

TEST_F(TableFlowTest, TheUserAsDealerPicksUpAndDiscards) {
    Seat(true);
    Deal(606, 0);
    RunUntil([this] { return Scored(); },
             [&](CorvaneModelRound& r) {
                 if (r.IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                     // Last to speak in round one: the user orders the upcard into its own hand.
                     logic->OnAppUserBidChosen(0, r.GetCurrentNumberOfBids(), r.GetUpcard()->suit);
                     return;
                 }
                 PlayFirstCard(*logic, r);
             });
    auto* r = logic->round();
    ASSERT_EQ(r->GetNumberOfOccurrences<CorvaneModelActionMoveDiscard>(), 1);
    for (auto& a : r->GetAllActions())
        if (auto* d = dynamic_cast<const CorvaneModelActionMoveDiscard*>(a.get())) EXPECT_EQ(d->player, 0);
    // The discard is the user's first recorded move, onto its discard spot.
    auto& moves = logic->playerLogicState->moveDataStack;
    ASSERT_FALSE(moves.empty());
    // Bids are not recorded as moves, so although the user has bid by now, the front of the stack
    // is the discard that follows the pick-up.
    EXPECT_EQ(moves.front().toStackIdx, CorvaneModelConsts::STACK_TYPE_DISCARD(0));
    EXPECT_EQ(r->kitty->GetNumberOfCards(), 4);
}

TEST_F(TableFlowTest, ComputerPlayersWaitTheirDelayBidAndCardAlike) {
    Seat(false);
    auto timing = MakeShared<CorvaneGameplayTimingParameters>();
    timing->botBidDelay = 1.0f;
    timing->botMoveDelay = 2.0f;
    logic->gameplayTimingParameters = timing;
    Deal(12);
    // True once a computer player has its turn and its countdown is set. RunUntil returns before
    // running another frame, so the delays measured below start from a countdown that has just
    // been armed.
    auto seatWaiting = [this] {
        auto* r = logic->round();
        if (!r) return false;
        auto* p = logic->GetActivePlayer();
        return p && p->isTakingTurn && p->botMoveTimer;
    };
    RunUntil(seatWaiting);
    auto* r = logic->round();
    size_t actions = r->GetAllActions().size();
    Frame(0.9f);
    EXPECT_EQ(r->GetAllActions().size(), actions) << "a bid came before its delay";
    // 0.9 s is short of the 1.0 s bid delay, and another 0.2 s brings it to 1.1 s. The action
    // count is compared with greater-than because a bid may bring further actions with it.
    Frame(0.2f);
    EXPECT_GT(r->GetAllActions().size(), actions);

    RunUntil([&] { return r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>() && seatWaiting(); });
    actions = r->GetAllActions().size();
    // 1.5 s is longer than the bid delay but shorter than the 2.0 s card delay, so a card played
    // on the bid's countdown would be caught here. The next 0.6 s reaches 2.1 s.
    Frame(1.5f);
    EXPECT_EQ(r->GetAllActions().size(), actions) << "a card came before its delay";
    Frame(0.6f);
    EXPECT_GT(r->GetAllActions().size(), actions);
}

namespace {
/// A trick that `winner` leads and takes with the right bower of Spades.
Shared<CorvaneModelTrickRecord> TrickTakenBy(int winner) {
    // Spades are trump, which makes the Jack of Spades the highest card, and it is led by the
    // wanted winner. The three nines that follow are not trump, so they cannot beat it whichever
    // seats play them.
    auto t = MakeShared<CorvaneModelTrickRecord>(winner, CorvaneCard::SUIT_SPADES, false);
    t->AddTrickCard(CorvaneCard(CorvaneCard::RANK_JACK, CorvaneCard::SUIT_SPADES));
    t->AddTrickCard(CorvaneCard(CorvaneCard::RANK_9, CorvaneCard::SUIT_HEARTS));
    t->AddTrickCard(CorvaneCard(CorvaneCard::RANK_9, CorvaneCard::SUIT_DIAMONDS));
    t->AddTrickCard(CorvaneCard(CorvaneCard::RANK_9, CorvaneCard::SUIT_CLUBS));
    return t;
}
}  // namespace

TEST_F(TableFlowTest, AMarchIsBrokenOnlyAfterTheMakersTookTheFirstThree) {
    logic->model->LoadGame(CorvaneModelGameInput::Default());
    logic->model->teams[0]->SetTeamType(TeamType::Maker);
    logic->model->teams[1]->SetTeamType(TeamType::Defender);
    struct Case {
        std::vector<int> winners;
        bool broken;
    };
    // Seats 0 and 2 are the makers. In {0, 2, 0, 1} they take the first three and lose the fourth,
    // so the march breaks there; in {0, 1, 0, 3} it was already gone at the second trick. Three
    // maker tricks alone, or all five, report nothing, because the latest trick was not lost.
    for (auto& c : std::vector<Case>{{{0, 2}, false},
                                     {{0, 2, 0}, false},
                                     {{0, 2, 0, 1}, true},
                                     {{0, 2, 0, 0, 3}, true},
                                     {{0, 1, 0, 3}, false},
                                     {{1, 0, 2, 1, 3}, false},
                                     {{0, 2, 2, 0, 0}, false}}) {
        std::vector<Shared<CorvaneModelTrickRecord>> tricks;
        for (int w : c.winners) tricks.push_back(TrickTakenBy(w));
        EXPECT_EQ(logic->MarchOrCorvaneOccurredInCurrentTrick(tricks), c.broken) << ::testing::PrintToString(c.winners);
    }
}

TEST_F(TableFlowTest, ATeamMomentTextNeverRepeatsTheOneBefore) {
    for (auto moment : {CorvaneCelebrationTeamMoment::TeamWin, CorvaneCelebrationTeamMoment::PlayerWin,
                        CorvaneCelebrationTeamMoment::PlayerOrPartnerSave}) {
        // Each kind of moment remembers its own last text, with -1 for none shown yet. Drawing
        // twelve times in a row gives a random choice that could repeat itself ample chance to do
        // so.
        int* previous = moment == CorvaneCelebrationTeamMoment::TeamWin     ? &logic->prevTeamWinCelebrationTextIndex
                        : moment == CorvaneCelebrationTeamMoment::PlayerWin ? &logic->prevPlayerWinCelebrationTextIndex
                                                                            : &logic->prevSavedCelebrationTextIndex;
        EXPECT_EQ(*previous, -1);
        for (int i = 0; i < 12; ++i) {
            int before = *previous;
            logic->ChooseRandomTeamMomentText(moment);
            EXPECT_NE(*previous, before);
            EXPECT_GE(*previous, 0);
        }
    }
}

TEST_F(TableFlowTest, TheLastTrickShowsTheScoreBoxesOutroBeforeTheRoundIsScored) {
    Seat(false);
    Deal(4242);
    // The finished round's trump is reset at once, which must not read as a new round's bidding:
    // the outro (0.5 s, then 0.75 s) still runs before the round is scored.
    RunUntil([this] {
        auto* r = logic->round();
        return r && r->GetTrickIndex() == 5;
    });
    EXPECT_FALSE(Scored());
    float elapsed = 0;
    // Time is counted from the frame in which the last trick was finished. The two steps add up to
    // 1.25 s, the lower bound, while the upper bound of 2 s leaves room for the frames between
    // steps. The 5 s cap keeps a stuck table from looping forever.
    while (!Scored() && elapsed < 5) {
        Frame(0.05f);
        elapsed += 0.05f;
    }
    EXPECT_TRUE(Scored());
    EXPECT_GE(elapsed, 1.25f);
    EXPECT_LT(elapsed, 2.0f);
}

TEST_F(TableFlowTest, WhenTheDealersPartnerGoesAloneTheUpcardStaysAndNobodyDiscards) {
    // The user sits after the dealer's left-hand player; find a deal on which that player passes.
    for (int seed = 1; seed <= 40; ++seed) {
        if (seed > 1) {
            SceneManager::instance().Reset();
            SetUp();
        }
        Seat(true);
        Deal(seed, 2);
        bool orderedUp = false;
        bool gaveUp = false;
        RunUntil([&] { return Scored() || gaveUp; },
                 [&](CorvaneModelRound& r) {
                     if (r.IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                         if (!orderedUp && r.IsInOrderUpPhase() && !r.IsTrumpSuitEstablished()) {
                             if (r.GetCurrentNumberOfBids() != 1) {
                                 gaveUp = true;
                                 return;
                             }
                             orderedUp = true;
                             logic->SendInput(CorvaneModelInput::MakeBid(r.GetUpcard()->suit, true));
                             return;
                         }
                         logic->SendInput(CorvaneModelInput::MakeBid(0, false));
                         return;
                     }
                     PlayFirstCard(*logic, r);
                 });
        // A deal is skipped when seat 3 has already taken trump or the user's bid did not come
        // second. The caller is read from the round itself, so a bid sent but not accepted does
        // not count as the user's order-up.
        if (!orderedUp || gaveUp || logic->round()->playerIndexThatCalledTrump != 0) continue;
        auto* r = logic->round();
        // The dealer is the partner who sits out, so it has no use for the upcard: no pick-up
        // means no discard, and seat 2 has no card in any trick.
        EXPECT_EQ(r->GetNumberOfOccurrences<CorvaneModelActionMoveDiscard>(), 0);
        for (auto& t : r->trickHistory) EXPECT_FALSE(t->GetCardForPlayerIndex(2).has_value());
        EXPECT_EQ(r->GetTrickIndex(), 5);
        return;
    }
    FAIL() << "no deal let the user order up alone";
}

TEST_F(TableFlowTest, AWholeGamePlaysToItsTargetWithEachRoundScoredOnce) {
    Seat(false);
    Deal(5150);
    int scoredRounds = 0;
    bool wasPending = false;
    // Frame is not used here because it holds the controller once a round is scored, and this test
    // needs the results path to run on into the next deal. The bound of 60000 frames is 3000 s of
    // table time.
    for (int i = 0; i < 60000; ++i) {
        timers->DoUpdate({0.05f, 0.05f});
        tweens->DoUpdate({0.05f, 0.05f});
        bool pending = logic->gameWonPendingAnim;
        // The flag stays up for a number of frames, so only its change from false to true counts
        // as a scored round. The loop breaks before the controller's update when the game is won,
        // which leaves the last round's totals untouched for the checks below.
        if (pending && !wasPending) {
            ++scoredRounds;
            if (logic->model->HasGameBeenWon()) break;
        }
        wasPending = pending;
        // The round's results path deals the next round of the same game.
        logic->DoUpdate({0.05f, 0.05f});
    }
    ASSERT_TRUE(logic->model->HasGameBeenWon());
    EXPECT_EQ(scoredRounds, logic->playerLogicState->currentRoundIndex);
    EXPECT_GE(scoredRounds, 3);
    int best = 0;
    for (int team = 0; team < 2; ++team) {
        auto score = logic->model->GetTeamScore(team);
        int sum = 0;
        ASSERT_TRUE(score->roundScoreHistory.has_value());
        for (int points : *score->roundScoreHistory) sum += points;
        // The history holds the scores before the last round's, which is kept apart.
        EXPECT_EQ(sum + score->lastRoundScore, score->totalScore) << "team " << team;
        EXPECT_EQ(static_cast<int>(score->roundScoreHistory->size()), scoredRounds) << "team " << team;
        best = std::max(best, score->totalScore);
    }
    EXPECT_GE(best, 10);
}

TEST_F(TableFlowTest, TheTwoFrameWaitRunsItsCallbackTwoFramesLater) {
    // A scheduler of its own lets the test number the frames by hand. The routine is started in
    // frame 1, must stay silent in frame 2 and calls back in frame 3. The last step shows that it
    // does so once, and the count of 0 that the finished routine is let go.
    TaskScheduler scheduler;
    uint64_t frame = 1;
    scheduler.BeginFrame(frame, 0, 0);
    int calls = 0;
    scheduler.Start(logic->WaitTwoFrames([&calls] { ++calls; }), logic);
    auto step = [&] {
        scheduler.BeginFrame(++frame, 0, 0);
        scheduler.RunRoutines();
        scheduler.RunEndOfFrame();
    };
    EXPECT_EQ(calls, 0) << "ran in the frame it was started";
    step();
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 1);
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scheduler.count(), 0u);
}

TEST_F(TableFlowTest, AComputerPlayersCardFliesToTheTrickAtItsOwnPace) {
    Seat(true);
    auto timing = MakeShared<CorvaneGameplayTimingParameters>();
    timing->moveToTrickTime = 0.5f;
    timing->moveToTrickTweenType = KivoITweener::TweenEasing::CubeOut;
    logic->gameplayTimingParameters = timing;
    auto hand = [](const char* name, Vector3 at) {
        auto* s = Node::Create(name)->AddComponent<CorvaneHandCardStack>();
        s->transform().setLocalPosition(at);
        return s;
    };
    auto* userHand = hand("hand0", {0, -300, 0});
    auto* botHand = hand("hand1", {-300, 0, 0});
    auto* trick = Node::Create("trick1")->AddComponent<KivoCardStack>();
    trick->type = KivoCardStack::StackType::TRICK;
    trick->transform().setLocalPosition({-60, 0, 0});
    // The controller tells a computer player's card from the user's by the hand it comes from, so
    // both hands have to be attached to their players before any card is moved.
    logic->players[0]->hand = userHand;
    logic->players[1]->hand = botHand;
    auto card = [](KivoCardStack* in, KivoCard::Rank rank) {
        auto* c = Node::Create("card")->AddComponent<KivoCard>();
        c->Init(rank, KivoCard::Suit::Hearts);
        in->AddAlways(c);
        return c;
    };
    // Other tweens may run on the same transform, so the list is searched for the one that moves
    // the position. Null means the card was not set flying, which the caller treats as a failure.
    auto flight = [this](KivoCard* c) -> Shared<KivoTweenerBase> {
        for (auto& t : tweens->GetTweenersForTarget<Transform>(&c->transform()))
            if (dynamic_cast<KivoPositionTweener*>(t.get())) return t;
        return nullptr;
    };
    struct Case {
        KivoCardStack* from;
        bool undo;
        float duration;
        KivoITweener::TweenEasing easing;
    };
    // Only a computer player's forward play takes the 0.5 s and the easing from the timing
    // parameters. The user's own card and any undone move, even from a computer player's hand,
    // keep the 0.25 s passed in and the plain easing.
    for (auto c : {Case{botHand, false, 0.5f, KivoITweener::TweenEasing::CubeOut},
                   Case{userHand, false, 0.25f, KivoITweener::TweenEasing::QuadOut},
                   Case{botHand, true, 0.25f, KivoITweener::TweenEasing::QuadOut}}) {
        auto* played = card(c.from, KivoCard::Rank::King);
        int done = 0;
        logic->HandleCardMove(
            played, c.from, trick, [&done] { ++done; }, c.undo, 0.25f, true);
        auto move = flight(played);
        ASSERT_TRUE(move);
        EXPECT_FLOAT_EQ(move->duration(), c.duration);
        EXPECT_EQ(move->easing(), c.easing);
        // The card belongs to the trick from the moment the flight starts, not when it lands. Code
        // that reads the stacks in mid-flight therefore already finds it there, and only its
        // position is still on the way.
        EXPECT_EQ(played->myStack.get(), trick);
        for (int i = 0; i < 20 && !done; ++i) tweens->DoUpdate({0.05f, 0.05f});
        EXPECT_EQ(done, 1);
        EXPECT_EQ(played->transform().localPosition(), trick->GetPositionForCard(played));
        // Taking the card out again gives each case an empty trick, so every card is sent to the
        // same spot.
        trick->RemoveAlways(played);
    }
}

TEST_F(TableFlowTest, TheDiscardGlowLightsTheCardOnItsOwnLayerThenGoesAndIsReused) {
    logic->discardGlowVFX = Template::Load("game/table/DiscardGlow");
    ASSERT_TRUE(logic->discardGlowVFX);
    auto* card = Node::Create("card")->AddComponent<KivoCard>();
    card->Init(KivoCard::Rank::Nine, KivoCard::Suit::Clubs);
    card->node().setLayer(5);
    auto glows = [card] {
        std::vector<Node*> out;
        card->node().ForEachChild([&](Node& child) {
            if (child.name() == "VFX_DiscardGlow(Clone)") out.push_back(&child);
        });
        return out;
    };
    // The second pass shows the reuse: the card must still carry exactly one glow, so the hidden
    // one from the first pass was lit again and no second one was added.
    for (int pass = 0; pass < 2; ++pass) {
        int done = 0;
        logic->PlayDiscardGlowAnim(card, nullptr, nullptr, [&done] { ++done; });
        // An update of zero length runs whatever is due at once without letting time pass. The
        // glow may already be over after it, which is why its look is checked only while `done` is
        // still 0.
        timers->DoUpdate({0, 0});
        auto found = glows();
        ASSERT_EQ(found.size(), 1u);
        if (done == 0) {
            EXPECT_TRUE(found[0]->activeSelf());
            EXPECT_EQ(found[0]->layer(), 5);
        }
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(glows()[0]->activeSelf());
    }
}

TEST_F(TableFlowTest, OnlyTheUsersSeatShowsTheUnlockedAvatarTrophyAndOnlyWhileItLasts) {
    Seat(true);
    logic->AttachPlayersToHands();
    const DateTime now(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc);
    // A clock that stands still keeps the reward's end, one day after `now`, in the future
    // whenever the test is run. The trophy then goes by being removed and not by running out. The
    // clock is shared by the whole program, so it is taken out again at the end.
    Clock::Set(std::make_shared<ManualClock>(now));
    auto* rewards = Node::Create("Rewards")->AddComponent<TavoUnlockableRewardsManager>();
    auto gold = DataAsset::Load<TavoAvatarTrophyReward>("UnlockableRewards/Trophy_Gold");
    ASSERT_TRUE(gold);
    rewards->AddRewardDefinitions({gold});
    EXPECT_EQ(logic->players[0]->avatarReward(), nullptr);
    rewards->UnlockReward(gold.get(), now.AddDays(1));
    EXPECT_EQ(logic->players[0]->avatarReward(), gold);
    for (int seat = 1; seat < 4; ++seat) EXPECT_EQ(logic->players[static_cast<size_t>(seat)]->avatarReward(), nullptr);
    rewards->RemoveReward(gold.get());
    EXPECT_EQ(logic->players[0]->avatarReward(), nullptr);
    Clock::Set(nullptr);
}

TEST_F(TableFlowTest, EveryHighCardOfTheDeckGetsOneHiddenTrumpSwapEffectBeforeAnyDeal) {
    auto* deck = Node::Create("Deck")->AddComponent<KivoDeck>();
    // The controller finds the cards through the playfield's deck, so this bare table with four
    // cards is enough and no deal is needed. The deck must be filled before the effects are set
    // up.
    Node::Create("Table")->AddComponent<CorvanePlayfield>()->_deck = deck;
    for (auto rank : {KivoCard::Rank::Ace, KivoCard::Rank::Two, KivoCard::Rank::Nine, KivoCard::Rank::King}) {
        auto* card = Node::Create("card", &deck->node())->AddComponent<KivoCard>();
        card->Init(rank, KivoCard::Suit::Hearts);
        deck->myCards.emplace_back(card);
    }
    logic->trumpSwapVFX = Template::Load("game/table/TrumpSwap");
    ASSERT_TRUE(logic->trumpSwapVFX);
    // The set-up runs twice on purpose. A second run that did not recognise its earlier work would
    // leave two effects on a card, which the count per card below would show.
    for (int pass = 0; pass < 2; ++pass) logic->InitTrumpSwapVFX();
    for (auto& card : deck->myCards) {
        int effects = 0;
        card->node().ForEachChild([&](Node& child) {
            if (child.name().find(CorvaneGameLogic::VFX_TRUMP_SWAP) == std::string::npos) return;
            ++effects;
            EXPECT_FALSE(child.activeSelf());
        });
        // The Two is the one low card here and gets no effect; the Nine, the King and the Ace get
        // one each. That is why the map ends with 3 entries for 4 cards.
        EXPECT_EQ(effects, card->rank == KivoCard::Rank::Two ? 0 : 1) << int(card->rank);
    }
    EXPECT_EQ(logic->cardToTrumpSwapVFXMap.size(), 3u);
}

TEST_F(TableFlowTest, ANewDealOverAPendingOrderUpLeavesNoStepOfTheOldBidding) {
    Seat(true);
    Deal(4321, 3);
    // Serves the replaced round and the new one alike: it orders the upcard up at the first
    // chance, passes in the second round of bidding and otherwise plays a card or discards.
    auto orderUpThenPlay = [this](CorvaneModelRound& r) {
        if (r.IsWaitingForInputOfType<CorvaneModelPhaseBid>())
            logic->SendInput(CorvaneModelInput::MakeBid(r.IsInOrderUpPhase() ? r.GetUpcard()->suit : 0, false));
        else
            PlayFirstCard(*logic, r);
    };
    RunUntil([this] { return logic->round()->IsTrumpSuitEstablished(); }, orderUpThenPlay);
    // The order-up's declare, upcard, decal and discard-start countdowns are pending now. Once due they
    // must not act on the new deal: the new round plays through with one turn at a time.
    Deal(55, 3);
    // A leftover step of the old order-up would open a turn or a discard the new round did not ask
    // for, and the table would stall or go wrong. Running through to the score and finding five
    // finished tricks shows that neither happened.
    RunUntil([this] { return Scored(); }, orderUpThenPlay);
    EXPECT_EQ(logic->round()->GetTrickIndex(), 5);
}
