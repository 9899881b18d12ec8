// The controller's own decisions and records on fixed hands: computer players' bids and discards,
// the deal filter and the dealer draw of leagues rounds, the seats' saved bids, the resume of a saved
// round by replay and the undo of the user's last card.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <functional>
#include <set>

#include "cardtable/deals/KivoDealDataAsset.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameSerializedData.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/bots/CorvaneDealerWeightParameters.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

using Hands = std::vector<std::vector<std::string>>;
// Short names for the suit numbers, used both as a card's suit and as the trump of a bid. In a
// bid, 0 takes the place of a suit and means a pass.
constexpr int S = CorvaneCard::SUIT_SPADES, D = CorvaneCard::SUIT_DIAMONDS, C = CorvaneCard::SUIT_CLUBS,
              H = CorvaneCard::SUIT_HEARTS;

// Turns "9H TH" into the two codes 9H and TH, rank first and suit second. Repeated blanks add no
// empty entries, and the codes themselves are not checked here.
std::vector<std::string> Cards(const std::string& text) {
    return Str::Split(text, ' ', Str::SplitOptions::RemoveEmpty);
}

/// Every tuning value that adds to a hand score or a bid bar set to 0, so a test sets only its own.
CorvaneBotParameters Flat() {
    // Starts from the default parameters, so whatever is not listed here keeps its default, the
    // bid thresholds and the going alone settings among them. A test that depends on a bar must
    // therefore set it too, usually through SetThresholds.
    CorvaneBotParameters p;
    p.RightBowerHandScore = p.LeftBowerHandScore = p.AnyNonBowerTrumpHandScore = 0;
    p.ThreeOrMoreTrumpsHandScore = p.AnyNonTrumpAceHandScore = 0;
    p.OnlyTwoSuitsInHandScore = p.OnlyThreeSuitsInHandScore = p.FourSuitsInHandScore = 0;
    p.Seat1Round1BidBonus = p.Seat2Round1BidBonus = p.Seat3Round1BidBonus = p.Seat4Round1BidBonus = 0;
    p.Seat1Round2BidBonus = p.Seat1Round2BidBonusIfNext = p.Seat2Round2BidBonus = p.Seat3Round2BidBonus =
        p.Seat4Round2BidBonus = 0;
    return p;
}

// Sets the partner and the opponent bar of all four seats to one value, so a test need not work
// out which of the eight a given bid is measured against.
void SetThresholds(CorvaneBotParameters& p, double bar) {
    p.Seat1BidThresholdPartner = p.Seat2BidThresholdPartner = p.Seat3BidThresholdPartner = p.Seat4BidThresholdPartner =
        bar;
    p.Seat1BidThresholdOpponent = p.Seat2BidThresholdOpponent = p.Seat3BidThresholdOpponent =
        p.Seat4BidThresholdOpponent = bar;
}

// Runs a real CorvaneGameLogic without an engine loop: time moves only when a test calls Frame,
// directly or through RunUntil. Tests either build an exact position with LoadRound, or seat the
// players and deal a seeded game with DealGame.
class ControllerTest : public ::testing::Test {
  protected:
    // Some tests call this again after resetting the scene, to get a fresh table for each case. It
    // must therefore fill every pointer of the fixture anew. Static state is cleared before the
    // resource roots and the random seed are set, so that neither is lost again.
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        // A fixed seed keeps whatever is drawn at random the same from run to run.
        CorvaneUtil::SetRandomSeed(11);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        // Four computer players by default; a test that needs the user at the table calls Seat
        // again before it deals.
        Seat(*logic, false);
    }
    // The fixture's pointers own nothing. After this reset they may not be used until SetUp has
    // run again.
    void TearDown() override { SceneManager::instance().Reset(); }

    // Seat numbers follow PlayerPosition: 0 is the user's place at the bottom, then 1 left, 2 top
    // and 3 right. Players, teams and score are all replaced, so call this before a deal, not
    // during a round. Each seat gets its own CorvaneBotRules, which lets a test tune one seat
    // without changing the others.
    static void Seat(CorvaneGameLogic& lg, bool userPlays) {
        for (int i = 0; i < 4; ++i)
            lg.players[static_cast<size_t>(i)] = MakeShared<CorvanePlayer>(
                i == 0 && userPlays, static_cast<PlayerPosition>(i), MakeShared<CorvaneBotRules>());
        lg.teams[0] = MakeShared<CorvaneTeam>(lg.players[0], lg.players[2]);
        lg.teams[1] = MakeShared<CorvaneTeam>(lg.players[1], lg.players[3]);
        // The link back from player to team can only be made once both teams exist. Seats 0 and 2
        // go to team 0, seats 1 and 3 to team 1, as in the two lines above.
        for (int i = 0; i < 4; ++i) lg.players[static_cast<size_t>(i)]->team = lg.teams[static_cast<size_t>(i % 2)];
        lg.score = MakeShared<CorvaneScore>();
        // Two opponents' definitions for each new game.
        lg.normalBotDefinitions = {MakeShared<CorvaneBotDefinition>(), MakeShared<CorvaneBotDefinition>()};
    }

    /// Rebuilds a round of fixed hands (user, left, top, right; the kitty's first card is the upcard)
    /// after the given bids, as the resume does.
    void LoadRound(const Hands& hands, const std::string& kitty, int dealer,
                   const std::vector<std::pair<int, bool>>& bids = {}) {
        // The hands and the kitty are first put into one deal order and then encoded, because the
        // factory for fixed deals takes an encoded string.
        auto deal = CorvaneDeal::CreateTutorialDeal(KivoDealDataAsset::GetEncodedStringForDeal(
            CorvaneDeal::CreateDealOrderStringFromSpecifiedCards(hands, Cards(kitty))));
        // The factory marks its deals as tutorial deals; the type is changed so that the round
        // counts as an ordinary random one.
        deal->type = KivoDealBase::Type::Random;
        auto* state = logic->playerLogicState.get();
        state->setCurrDealBase(deal);
        // DealGame is not used here, so the saved state has to be told by hand that a game and its
        // first round are running, and who deals.
        state->gameInProgress = true;
        state->roundInProgress = true;
        state->currentRoundIndex = 1;
        state->currentRoundDealerIndex = dealer;
        logic->model->LoadGame(CorvaneModelGameInput::Default());
        auto input = MakeShared<CorvaneModelRoundInput>();
        auto deck = MakeShared<CorvaneCardList>();
        for (const auto& pair : deal->cardOrderList) deck->Add(CorvaneCard(int(pair.rank), int(pair.suit)));
        input->deck = deck;
        input->dealerIndex = dealer;
        input->numberOfRounds = 1;
        TavoModelInputList<CorvaneModelInput> inputs;
        // Bids carry no seat. They are taken in turn from the seat after the dealer, so with
        // dealer 0 three passes leave the turn with seat 0, the dealer itself.
        for (auto [suit, alone] : bids) inputs.Add(CorvaneModelInput::MakeBid(suit, alone));
        logic->model->LoadRoundWithInput(input, inputs);
        // Has to follow the loading of the round, since the hands to attach exist only from then
        // on. Without it the seats would have no model to read their bids from.
        logic->AttachPlayersToHands();
    }

    // Returns a reference to the live parameters of that seat's bot, so writing to it changes the
    // seat's next decision.
    CorvaneBotParameters& Params(int seat) { return logic->players[static_cast<size_t>(seat)]->bot->botParams; }

    /// One frame; unless `throughRoundEnds`, a scored round waits (its end is not every test's part).
    void Frame(CorvaneGameLogic& lg, bool throughRoundEnds = false, float dt = 0.05f) {
        // Timers and tweens move before the logic, so what they finish in this frame is already
        // visible to the logic's own step.
        timers->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
        // While gameWonPendingAnim is set the logic stands still, but timers and tweens go on.
        // This is what holds a table on a round's results until a test passes true.
        if (throughRoundEnds || !lg.gameWonPendingAnim) lg.DoUpdate({dt, dt});
    }

    /// Frames until `done`, the user playing its first playable card and bidding as `bid` says.
    void RunUntil(CorvaneGameLogic& lg, const std::function<bool()>& done, int limit = 5000) {
        // The condition is tested before each frame, so a state that already holds costs no time.
        // At 0.05 seconds a frame, the default limit comes to 250 seconds of game time.
        for (int i = 0; i < limit; ++i) {
            if (done()) return;
            auto* r = lg.round();
            // The model waiting for seat 0 is not enough: the player must also have begun its
            // turn, or the input would be sent too early.
            if (r && lg.model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
                lg.GetHumanPlayer()->isTakingTurn) {
                if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                    // The user orders up the upcard whenever it is asked in the first bidding
                    // round, and passes in any later one.
                    lg.SendInput(CorvaneModelInput::MakeBid(r->IsInOrderUpPhase() ? r->GetUpcard()->suit : 0, false));
                } else {
                    CorvaneCardSlot card;
                    // Slots may be empty, so those are stepped over. There is no break, so the
                    // card kept is the last filled one.
                    for (auto& c : r->GetActiveHand()->playableCards)
                        if (c) card = c;
                    // A discard and a play both start from the user's hand and differ only in the
                    // stack they go to.
                    bool discard = r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
                    lg.SendInput(CorvaneModelInput::MakeCard(
                        *card, CorvaneModelConsts::STACK_TYPE_HAND(0),
                        discard ? CorvaneModelConsts::STACK_TYPE_DISCARD(0) : CorvaneModelConsts::STACK_TYPE_TRICK(0)));
                }
            }
            Frame(lg);
        }
        // FAIL returns from this helper only. The calling test runs on, so it still has to check
        // any state it is about to rely on.
        FAIL() << "the table did not get there";
    }

    /// The user's turn to play a card in a trick after the first.
    static bool UsersCardTurnLater(CorvaneGameLogic& lg) {
        // Trick indexes start at 0, so an index of 1 or more means that the user has a card in an
        // earlier trick that could be undone. A table without a round gives false.
        auto* r = lg.round();
        return r && lg.model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
               r->IsWaitingForInputOfType<CorvaneModelPhasePlayCard>() && r->GetTrickIndex() >= 1 &&
               lg.GetHumanPlayer()->isTakingTurn;
    }

    /// Deals a game in which the user names trump alone at its first bid, and plays the user's cards until its
    /// turn in a trick after the first (or until a computer player took trump first).
    void DealWithTheUserAloneToALaterCardTurn(CorvaneGameLogic& lg) {
        // Seats the user itself, so the caller need not. The loop may also stop at its limit
        // without failing, so callers assert UsersCardTurnLater and then ask whether the user
        // really is alone.
        Seat(lg, true);
        lg.DealGame(CorvaneDeal::CreateRandomDeal(4321, CorvaneDeal::BotsDifficulty::Normal), false);
        bool bid = false;
        for (int i = 0; i < 5000 && !UsersCardTurnLater(lg); ++i) {
            auto* r = lg.round();
            if (r && lg.model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
                lg.GetHumanPlayer()->isTakingTurn) {
                if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                    // When the upcard was turned down its suit may not be named, so the next suit
                    // number is taken: spades 1 gives 2, and hearts 4 gives 4 % 4 + 1 = 1. The
                    // result can never equal the upcard's suit.
                    int suit = r->IsInOrderUpPhase() ? r->GetUpcard()->suit : r->GetUpcard()->suit % 4 + 1;
                    // The first bid names a suit with the alone flag set; any later one, as in a
                    // following round, is a plain pass.
                    lg.SendInput(CorvaneModelInput::MakeBid(bid ? 0 : suit, !bid));
                    bid = true;
                } else {
                    CorvaneCardSlot card;
                    for (auto& c : r->GetActiveHand()->playableCards)
                        if (c) card = c;
                    bool discard = r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
                    lg.SendInput(CorvaneModelInput::MakeCard(
                        *card, CorvaneModelConsts::STACK_TYPE_HAND(0),
                        discard ? CorvaneModelConsts::STACK_TYPE_DISCARD(0) : CorvaneModelConsts::STACK_TYPE_TRICK(0)));
                }
            }
            Frame(lg);
        }
    }

    /// What a saved round must bring back: every hand, every trick and whose turn it is.
    static std::string Snapshot(CorvaneGameLogic& lg) {
        // Two tables without a round compare as equal, so a test using this should also check that
        // a round exists. Scores are not part of the text and need checks of their own.
        auto* r = lg.round();
        if (!r) return "no round";
        std::string out = Format("turn {0} trump {1} bids {2}|", r->currentTurnPlayerIndex, r->currentTrumpSuit,
                                 r->GetCurrentNumberOfBids());
        for (auto& hand : r->hands) out += hand->allCards.ToString() + "|";
        // An empty slot is written as "--" instead of being left out, so the same cards at other
        // places in a trick give a different text. This matters when a partner sits out a lone
        // hand.
        for (auto& trick : r->trickHistory)
            for (auto& c : trick->cardsInTrick) out += c ? c->ToString() : "--";
        // There may be no current trick, so it is tested before its cards are read.
        if (r->currentTrick)
            for (auto& c : r->currentTrick->cardsInTrick) out += c ? c->ToString() : "--";
        return out;
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CorvaneGameLogic* logic = nullptr;
};

// The user holds two hearts, two clubs and a diamond. Left has only spades and top only diamonds,
// while right has four clubs and the king of hearts.
const Hands kPlainHands = {Cards("9H TH 9C TC 9D"), Cards("AS KS QS JS TS"), Cards("AD KD QD JD TD"),
                           Cards("AC KC QC JC KH")};

}  // namespace

// The weights 1, 10 and 100 cannot be mistaken for each other in a sum, so the total shows which
// rules were applied.
TEST_F(ControllerTest, AHandScoreCountsTheLeftBowerAsTrumpOfNoSuit) {
    CorvaneBotParameters p = Flat();
    p.LeftBowerHandScore = 1;
    p.OnlyTwoSuitsInHandScore = 10;
    p.OnlyThreeSuitsInHandScore = 100;
    // Hearts trump: the jack of diamonds is the only trump; the hand's suits are spades and clubs.
    CorvaneCardList hand{CorvaneCard(11, D), CorvaneCard(9, S), CorvaneCard(10, S), CorvaneCard(9, C),
                         CorvaneCard(10, C)};
    // The left bower adds 1 and the two suits add 10. Had the jack of diamonds counted for hearts
    // or for diamonds, there would be three suits and the result would be 101.
    EXPECT_DOUBLE_EQ(CorvaneGameLogic::EvaluateHandWithParameters(p, hand, H), 11);
    // Without any trump the suits add nothing.
    CorvaneCardList noTrump{CorvaneCard(9, S), CorvaneCard(10, C)};
    // Two suits are present here as well, yet the 10 is not given: the suit bonus needs at least
    // one trump.
    EXPECT_DOUBLE_EQ(CorvaneGameLogic::EvaluateHandWithParameters(p, noTrump, H), 0);

    CorvaneBotParameters d;  // the shipped defaults
    // The ace of hearts is a trump, so it counts among the two plain trumps at 0.5 each, and only
    // the ace of spades earns the side ace value. The suits are hearts and spades.
    CorvaneCardList strong{CorvaneCard(11, H), CorvaneCard(11, D), CorvaneCard(1, H), CorvaneCard(1, S),
                           CorvaneCard(13, H)};
    // Right 1 + left 1 + two plain trumps 1 + three or more 0.75 + a side ace 0.5 + two suits 0.75.
    EXPECT_DOUBLE_EQ(CorvaneGameLogic::EvaluateHandWithParameters(d, strong, H), 5.0);
}

TEST_F(ControllerTest, TheLowestCardCountsTheAceAsOneAndSparesTrump) {
    CorvaneCardList hand{CorvaneCard(9, H), CorvaneCard(10, H), CorvaneCard(1, S),
                         CorvaneCard(9, C), CorvaneCard(9, D),  CorvaneCard(12, H)};
    // The ace has rank 1 and so lies below the nines of clubs and diamonds. Hearts are passed
    // over, although the hand has a nine there too.
    EXPECT_EQ(CorvaneGameLogic::GetLowestCard(hand, H), CorvaneCard(1, S));
    CorvaneCardList trumpsOnly{CorvaneCard(12, H), CorvaneCard(9, H)};
    // With nothing but trumps the first card of the list is returned, here the queen although a
    // nine follows. The result then depends on the order of the hand.
    EXPECT_EQ(CorvaneGameLogic::GetLowestCard(trumpsOnly, H), CorvaneCard(12, H));
}

TEST_F(ControllerTest, RoundOneBidsAtTheBarAndTheDealerCountsTheUpcard) {
    // Dealer 0: the left opponent bids first. Hearts are turned up.
    LoadRound({Cards("9H TH AS 9C 9D"), Cards("QH KH 9S TS TC"), Cards("AD KD QD JD TD"), Cards("AC KC QC JC JS")},
              "AH JH TD 9S", 0);
    for (int i = 0; i < 4; ++i) {
        Params(i) = Flat();
        Params(i).AnyNonBowerTrumpHandScore = 1;
    }
    // The left opponent holds the queen and king of hearts, worth 1 each. A score of 2 meets a bar
    // of 2.0, since reaching the bar is enough, but it falls short of 2.01 and gives a pass.
    SetThresholds(Params(1), 2.0);
    EXPECT_EQ(logic->AskBotToPlaceBid(), std::make_pair(H, false));
    SetThresholds(Params(1), 2.01);
    EXPECT_EQ(logic->AskBotToPlaceBid(), std::make_pair(0, false));

    // Three passes: the dealer holds two hearts and takes the ace of hearts for its side ace.
    LoadRound({Cards("9H TH AS 9C 9D"), Cards("QS KS 9S TS TC"), Cards("AD KD QD JD TD"), Cards("AC KC QC JC JS")},
              "AH JH TD 9S", 0, {{0, false}, {0, false}, {0, false}});
    ASSERT_EQ(logic->GetActivePlayerIndex(), 0);
    for (int i = 0; i < 4; ++i) {
        Params(i) = Flat();
        Params(i).AnyNonBowerTrumpHandScore = 1;
        SetThresholds(Params(i), 3.0);
    }
    // The ten and nine of hearts make 2. With the ace of hearts in place of the ace of spades the
    // score is 3, which just meets the bar, so a dealer that ignored the upcard would pass here.
    EXPECT_EQ(logic->AskBotToPlaceBid(), std::make_pair(H, false));
}

TEST_F(ControllerTest, RoundTwoNamesTheBestOtherSuitAndOnlyTheDealerMustName) {
    // Four passes close the first bidding round, so the turn is back at seat 1, and the turned up
    // suit can no longer be named.
    std::vector<std::pair<int, bool>> passes(4, {0, false});
    LoadRound(kPlainHands, "AH JH QH 8S", 0, passes);
    for (int i = 0; i < 4; ++i) Params(i) = Flat();
    // Every suit scores 0: ties go to the first candidate, and hearts were turned up.
    SetThresholds(Params(1), 0);
    EXPECT_EQ(logic->AskBotToPlaceBid(), std::make_pair(C, false));
    SetThresholds(Params(1), 100);
    // A seat that is not the dealer may pass when its best suit stays below the bar.
    EXPECT_EQ(logic->AskBotToPlaceBid(), std::make_pair(0, false));

    // The dealer below its bar still names its best suit.
    passes.insert(passes.end(), 3, {0, false});
    LoadRound(kPlainHands, "AH JH QH 8S", 0, passes);
    ASSERT_EQ(logic->GetActivePlayerIndex(), 0);
    for (int i = 0; i < 4; ++i) {
        Params(i) = Flat();
        Params(i).AnyNonBowerTrumpHandScore = 1;
        SetThresholds(Params(i), 100);
    }
    // The dealer holds two clubs, two hearts (turned up) and a diamond: clubs is its best.
    EXPECT_EQ(logic->AskBotToPlaceBid(), std::make_pair(C, false));
}

// The cases start from one that does go alone and change one thing at a time: the bot's switch,
// the user in the seat, and the team's total.
TEST_F(ControllerTest, GoingAloneNeedsTheBotsSwitchAndNeverComesForTheUser) {
    struct Case {
        bool userSeat;
        bool canGoAlone;
        int teamTotal;
        bool expectAlone;
    };
    for (const Case& c : {Case{false, true, 0, true}, Case{false, false, 0, false}, Case{true, true, 0, false},
                          Case{false, true, 8, false}}) {
        // Team totals and seats would carry over from the previous case, so each case gets a new
        // table.
        SceneManager::instance().Reset();
        SetUp();
        Seat(*logic, c.userSeat);
        // Dealer 3: the user (seat 0) bids first.
        LoadRound({Cards("JH JD AH KH QH"), Cards("9S TS 9C TC 9D"), Cards("AD KD QD TD AS"), Cards("AC KC QC JC KS")},
                  "9H JS TH QS", 3);
        Params(0) = Flat();
        // With all else at 0, the jack of hearts alone makes the hand worth 4, well over the bid
        // bar of 1. Hearts are therefore named in every case and only the alone flag varies.
        Params(0).RightBowerHandScore = 4;
        Params(0).BotsCanGoAlone = c.canGoAlone;
        SetThresholds(Params(0), 1);
        // A score of 4 reaches the low score threshold of 4 but not the high score one of 5. At a
        // team total of 0 the seat goes alone; at 8 the higher threshold applies and it does not.
        Params(0).OpponentGoingAloneThresholdLowScore = 4;
        Params(0).OpponentGoingAloneThresholdHighScore = 5;
        logic->model->GetTeamScore(0)->totalScore = c.teamTotal;
        // The logic is asked for a bid even where seat 0 is the user. Such a bid names hearts but
        // must leave going alone to the user.
        EXPECT_EQ(logic->AskBotToPlaceBid(), std::make_pair(H, c.expectAlone))
            << c.userSeat << c.canGoAlone << c.teamTotal;
    }
}

TEST_F(ControllerTest, TheDealerDiscardsToVoidASuitElseItsLowestSideCardElseAnAce) {
    struct Case {
        std::string dealerHand;
        CorvaneCard expected;
    };
    // The left opponent orders up the upcard, the jack of hearts, which goes into the dealer's hand.
    for (const Case& c : {Case{"AS AC 9D 9H TH", CorvaneCard(9, D)}, Case{"AS AC AD 9H TH", CorvaneCard(1, S)},
                          Case{"KS 9S AC 9H TH", CorvaneCard(9, S)}, Case{"QH KH AH 9H TH", CorvaneCard(9, H)}}) {
        LoadRound({Cards(c.dealerHand), Cards("QS KS JS TS TC"), Cards("KD QD JD TD KC"), Cards("QC JC TD 9C 9S")},
                  "JH 8S 8C 8D", 0, {{H, false}});
        // The one bid must already have moved the turn from seat 1 to the dealer, otherwise
        // PickADiscardCard would be asked about the wrong hand.
        ASSERT_EQ(logic->GetActivePlayerIndex(), 0) << c.dealerHand;
        ASSERT_TRUE(logic->round()->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>());
        EXPECT_EQ(logic->PickADiscardCard(), c.expected) << c.dealerHand;
    }
}

TEST_F(ControllerTest, TheDealFilterDealsWeakHandsUntilTheRunReachesItsTrigger) {
    // Only the user's hand and the dealer vary between the deals; the nine of hearts is the upcard
    // each time.
    auto deal = [](const char* userHand, int dealer) {
        auto d = CorvaneDeal::CreateTutorialDeal(
            KivoDealDataAsset::GetEncodedStringForDeal(CorvaneDeal::CreateDealOrderStringFromSpecifiedCards(
                {Cards(userHand), Cards("AS KS QS JS TS"), Cards("AD KD QD JD TD"), Cards("AC KC QC JC KH")},
                Cards("9H JS TH QS"))));
        d->type = KivoDealBase::Type::Random;
        d->dealerIndex = dealer;
        return d;
    };
    auto& bot = *logic->players[0]->bot;
    // A hand scoring below 2.5 counts as weak, and two weak deals in a row are let through before
    // the filter steps in.
    bot.botParams.DealFilterHandScoreThreshold = 2.5;
    bot.botParams.DealFilterStreakTriggerKey = 2;
    const char* weak = "9S TC 9D TD QC";
    const char* strong = "JH JD AH KH QH";
    // Confirms that the two sample hands lie on different sides of the threshold, as the steps
    // below depend on it. Seat 1 deals, so the upcard plays no part in the user's score.
    EXPECT_LT(logic->CalculatePlayerHandScoreForDeal(*deal(weak, 1)), 2.5);
    EXPECT_GE(logic->CalculatePlayerHandScoreForDeal(*deal(strong, 1)), 2.5);

    // True means that the deal may be used. The first weak deal takes the run to 1 and the second
    // to 2; the third finds the trigger reached and is refused.
    EXPECT_TRUE(logic->FilterDeal(bot, *deal(weak, 1)));
    EXPECT_TRUE(logic->FilterDeal(bot, *deal(weak, 1)));
    EXPECT_EQ(logic->currentDealsInARowBelowThreshold, 2);
    EXPECT_FALSE(logic->FilterDeal(bot, *deal(weak, 1)));
    auto accepted = deal(strong, 1);
    // A strong deal that arrives after the trigger was reached is accepted and marked as filtered,
    // and the run starts again from 0. The mark is what gives it the "Filter" shuffle type.
    EXPECT_TRUE(logic->FilterDeal(bot, *accepted));
    EXPECT_TRUE(accepted->wasFiltered);
    EXPECT_EQ(logic->currentDealsInARowBelowThreshold, 0);
    EXPECT_EQ(logic->GetShuffleTypeString(accepted), "Filter");

    // With a trigger of 0 a run of 0 has already reached it, so even the first weak deal is
    // refused.
    bot.botParams.DealFilterStreakTriggerKey = 0;
    EXPECT_FALSE(logic->FilterDeal(bot, *deal(weak, 1)));

    // The dealing user also scores the hand after taking the upcard for its lowest side card.
    const char* twoTrumps = "9S TH QH 9C 9D";
    double dealt = logic->CalculatePlayerHandScoreForDeal(*deal(twoTrumps, 1));
    // The hand has two hearts. As dealer the user also takes the nine of hearts and then has
    // three, so the same cards must score higher with dealer 0 than with dealer 1.
    double dealing = logic->CalculatePlayerHandScoreForDeal(*deal(twoTrumps, 0));
    EXPECT_GT(dealing, dealt);
}

TEST_F(ControllerTest, TheFirstDealerIsDrawnByTheWeightsInTheOrderUserPartnerLeftRight) {
    struct Case {
        int user, partner, left, right, expected;
    };
    // Giving the whole weight to one seat makes the draw certain, so the expected seat can be
    // stated exactly. The weights are listed as user, partner, left, right, but the seats are 0,
    // 2, 1 and 3. With all weights at 0 the user deals.
    for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{100, 0, 0, 0, 0}, Case{0, 100, 0, 0, 2}, Case{0, 0, 100, 0, 1},
                          Case{0, 0, 0, 100, 3}}) {
        auto weights = MakeShared<CorvaneDealerWeightParametersObject>();
        weights->parameters.userDealerWeight = c.user;
        weights->parameters.aiPartnerDealerWeight = c.partner;
        weights->parameters.leftOpponentAIDealerWeight = c.left;
        weights->parameters.rightOpponentAIDealerWeight = c.right;
        logic->currentDealerWeights = {weights};
        // Repeated because a single random draw could hit the right seat by luck.
        for (int n = 0; n < 5; ++n) EXPECT_EQ(logic->GetDealerBasedOnDealerWeightConfigs(), c.expected);
    }
    logic->currentDealerWeights.clear();
    // An empty list is reported as an error and still yields a usable dealer, the user's seat 0.
    // The guard is told to expect that error.
    ExpectErrors guard("No dealer weights");
    EXPECT_EQ(logic->GetDealerBasedOnDealerWeightConfigs(), 0);
}

TEST_F(ControllerTest, ASeatSavesItsModelBidsAndItsOwnGoingAloneFlag) {
    // Seat 3 deals, so the single bid belongs to seat 0: hearts, alone.
    LoadRound(kPlainHands, "AH JH QH 8S", 3, {{H, true}});
    auto& user = *logic->players[0];
    ASSERT_TRUE(user.playerModel);
    EXPECT_EQ(user.playerModel->goingAlone, 1);
    KivoDictionaryStorage store;
    user.SaveMyData(store);
    // The fallback of -9 is not a value a seat is expected to save, so a missing key cannot pass
    // for a bid. It matters for the second bid, where -1 is really stored and means that none was
    // made.
    EXPECT_EQ(store.GetInt("BidOne", -9), H);
    EXPECT_EQ(store.GetInt("BidTwo", -9), -1);
    EXPECT_EQ(store.GetInt("BidGoingAlone", -9), 1);
    EXPECT_TRUE(store.HasKey("BotUniqueID"));

    // This player has no round behind it. The stored bids therefore land in its lastSaved fields,
    // where they can wait until a round is rebuilt.
    CorvanePlayer loaded(false, PlayerPosition::Bottom, MakeShared<CorvaneBotRules>());
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.lastSavedCorvaneBidOne, H);
    EXPECT_EQ(loaded.lastSavedCorvaneGoingAlone, 1);
    EXPECT_TRUE(user.hasPlacedBid());
    EXPECT_TRUE(user.IsGoingAlone());
    // Seat 2 made no bid; it learns that it sits out through its team, which Seat has linked to
    // both partners.
    EXPECT_TRUE(logic->players[2]->IsTeammateGoingAlone());
}

TEST_F(ControllerTest, BidsBecomeInputsFromTheSeatAfterTheDealerUpToTheFirstSuit) {
    // Each entry holds the first bid, the second bid and the alone flag. A bid of 0 is a pass and
    // -1 a bid not made yet.
    std::map<int, CorvaneModelPlayerBid> bids;
    bids[0] = {0, 3, 0};
    bids[1] = {0, -1, 0};
    bids[2] = {0, -1, 0};
    bids[3] = {0, 0, 0};
    // Dealer 2: seats 3, 0, 1, 2 pass, then 3 passes again and 0 names clubs alone.
    bids[0].goingAlone = 1;
    auto inputs = logic->ConvertMovesToInput(2, bids, {});
    // The first bidding round gives four passes, the second gives seat 3's pass and the user's
    // clubs. Naming a suit ends the list, so the missing second bids of seats 1 and 2 are not
    // reached.
    ASSERT_EQ(inputs.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(inputs[static_cast<size_t>(i)]->inputButtonValue, 0);
    EXPECT_EQ(inputs[5]->inputButtonValue, 3);
    EXPECT_TRUE(inputs[5]->IsGoingAlone());
    // A bid not made yet ends them: seat 3 and the user have passed, seat 1 has not bid.
    bids[1].bidOne = -1;
    // Order matters here: seat 2 has a first bid on record, but it comes after the gap at seat 1
    // and so must not be turned into an input.
    EXPECT_EQ(logic->ConvertMovesToInput(2, bids, {}).size(), 2u);
}

TEST_F(ControllerTest, ASavedRoundIsRebuiltByReplayAtEveryStep) {
    struct Step {
        const char* name;
        std::function<bool(CorvaneGameLogic&)> reached;
    };
    // One stop in the bidding, one just after the first card, and one two cards into the third
    // trick, since trick indexes start at 0. Together they cover a replay of bids alone, of bids
    // with a card, and of finished tricks.
    const Step steps[] = {
        {"two bids", [](CorvaneGameLogic& lg) { return lg.round() && lg.round()->GetCurrentNumberOfBids() == 2; }},
        {"first card",
         [](CorvaneGameLogic& lg) { return lg.round() && lg.round()->GetCurrentNumberOfPlayCardMoves() == 1; }},
        {"mid trick",
         [](CorvaneGameLogic& lg) {
             auto* r = lg.round();
             return r && r->GetTrickIndex() == 2 && r->currentTrick && r->currentTrick->GetNumCardsPlayed() == 2;
         }},
    };
    for (const Step& step : steps) {
        SceneManager::instance().Reset();
        SetUp();
        Seat(*logic, true);
        logic->DealGame(CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal), false);
        // While inputs are being replayed the round passes through old positions, so a match at
        // such a moment does not count.
        RunUntil(*logic, [&] { return step.reached(*logic) && !logic->model->isResimulatingInput(); });
        std::string before = Snapshot(*logic);
        KivoDictionaryStorage store;
        logic->SaveMyData(store);
        EXPECT_TRUE(store.HasKey("CurrDealCardOrderList")) << step.name;
        EXPECT_TRUE(store.HasKey("Player0BidOne")) << step.name;
        EXPECT_TRUE(store.HasKey("Team0TotalScore")) << step.name;
        EXPECT_TRUE(store.HasKey("RoundInProgress")) << step.name;

        // A second logic stands in for the next launch. The test hands it neither seats nor a
        // deal, so all that it shows afterwards has to come from the storage.
        auto* resumed = Node::Create("Resumed")->AddComponent<CorvaneGameLogic>();
        resumed->LoadMyData(store);
        ASSERT_TRUE(resumed->ResumeGameFromSerializedData(resumed->lastSerializedActiveGameData)) << step.name;
        EXPECT_EQ(Snapshot(*resumed), before) << step.name;
        // The replay must not record its moves a second time, or a game saved and resumed twice
        // would have too many.
        EXPECT_EQ(resumed->playerLogicState->moveDataStack, logic->playerLogicState->moveDataStack) << step.name;
        EXPECT_EQ(resumed->playerLogicState->currentRoundIndex, 1);
        EXPECT_TRUE(resumed->model->roundInProgress());
    }
}

TEST_F(ControllerTest, ARecordThatCannotBeReplayedForfeitsTheGameAndResumesNothing) {
    Seat(*logic, true);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(5, CorvaneDeal::BotsDifficulty::Normal), false);
    RunUntil(*logic, [&] { return logic->round() && logic->round()->GetCurrentNumberOfPlayCardMoves() == 2; });
    // A move of a card that lies in no hand.
    logic->playerLogicState->moveDataStack.emplace_back(0, 8, 2, 0.0f, 1, false);
    KivoDictionaryStorage store;
    logic->SaveMyData(store);

    auto* resumed = Node::Create("Resumed")->AddComponent<CorvaneGameLogic>();
    resumed->LoadMyData(store);
    {
        // The guard lives only as long as this block, so errors are expected from the resume and
        // from nothing after it.
        ExpectErrors guard("Exception");
        EXPECT_FALSE(resumed->ResumeGameFromSerializedData(resumed->lastSerializedActiveGameData));
    }
    // Failure is reported by the return value and leaves a clear state behind: forfeited, no
    // longer in progress, and counted as completed.
    EXPECT_TRUE(resumed->playerLogicState->isCurrentGameInForfeitedState);
    EXPECT_FALSE(resumed->playerLogicState->gameInProgress);
    EXPECT_TRUE(resumed->IsGameCompleted());
}

TEST_F(ControllerTest, UndoTakesBackTheUsersLastCardAndEveryCardAfterIt) {
    Seat(*logic, true);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal), false);
    RunUntil(*logic, [&] { return UsersCardTurnLater(*logic); });
    std::string atTurn = Snapshot(*logic);
    // A copy, because the undo works on the stack itself. The second stack is remembered by its
    // size only, since it keeps undone moves and goes on growing.
    auto movesAtTurn = logic->playerLogicState->moveDataStack;
    size_t totalAtTurn = logic->playerLogicState->totalMovesDataStack.size();

    // The user plays, the computer players follow; at the user's next turn undo it all.
    auto* r = logic->round();
    CorvaneCardSlot card;
    for (auto& c : r->GetActiveHand()->playableCards)
        if (c) card = c;
    logic->SendInput(CorvaneModelInput::MakeCard(*card, CorvaneModelConsts::STACK_TYPE_HAND(0),
                                                 CorvaneModelConsts::STACK_TYPE_TRICK(0)));
    // The computer players answer until the user is to play again, or until the round is scored,
    // in which case there is no later turn to undo from.
    RunUntil(*logic, [&] { return UsersCardTurnLater(*logic) || logic->gameWonPendingAnim; });
    if (logic->gameWonPendingAnim) GTEST_SKIP() << "the round ended with that card";
    // Has to be read before the undo, as it describes the next one: the user's card together with
    // each move made after it.
    int n = logic->GetNumberOfMovesAvailableOnNextUndo();
    ASSERT_GE(n, 1);
    size_t movesBefore = logic->playerLogicState->moveDataStack.size();
    ASSERT_TRUE(logic->IsUndoAvailableForCurrentState());

    logic->PerformUndo();
    EXPECT_FALSE(logic->isUndoRunning);
    // The position text and the move stack are compared separately, because a table that looks
    // right over a wrong stack would only fail at the next save or undo.
    EXPECT_EQ(Snapshot(*logic), atTurn);
    EXPECT_EQ(logic->playerLogicState->moveDataStack, movesAtTurn);
    EXPECT_EQ(logic->playerLogicState->moveDataStack.size(), movesBefore - static_cast<size_t>(n));
    const auto& totals = logic->playerLogicState->totalMovesDataStack;
    // The full history loses nothing: the moves that were taken back stay in it, and the undo adds
    // records of its own.
    ASSERT_GE(totals.size(), totalAtTurn + static_cast<size_t>(n));
    // Moves are taken back from the newest to the oldest, so the last record is the user's own
    // card, going from the trick to the hand.
    const KivoMoveData& undone = totals.back();
    EXPECT_TRUE(undone.isUndo);
    EXPECT_EQ(undone.toStackIdx, CorvaneModelConsts::STACK_TYPE_HAND(0));
    EXPECT_EQ(undone.fromStackIdx, CorvaneModelConsts::STACK_TYPE_TRICK(0));
    // One call counts as one undo, however many cards it took back.
    EXPECT_EQ(logic->playerLogicState->undosUsed, 1);
    // The rebuilt round waits for the user again.
    RunUntil(*logic, [&] { return UsersCardTurnLater(*logic); });
}

TEST_F(ControllerTest, AFailedUndoEmptiesTheTableButLeavesUndoWorking) {
    Seat(*logic, true);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(2024, CorvaneDeal::BotsDifficulty::Normal), false);
    RunUntil(*logic, [&] { return UsersCardTurnLater(*logic); });
    auto* r = logic->round();
    CorvaneCardSlot card;
    for (auto& c : r->GetActiveHand()->playableCards)
        if (c) card = c;
    logic->SendInput(CorvaneModelInput::MakeCard(*card, CorvaneModelConsts::STACK_TYPE_HAND(0),
                                                 CorvaneModelConsts::STACK_TYPE_TRICK(0)));
    RunUntil(*logic, [&] { return UsersCardTurnLater(*logic) || logic->gameWonPendingAnim; });
    if (logic->gameWonPendingAnim) GTEST_SKIP() << "the round ended with that card";
    // An older record that names a card nobody holds makes the rebuild fail.
    logic->playerLogicState->moveDataStack.front().numCards = 2;
    {
        ExpectErrors guard("Exception");
        logic->PerformUndo();
    }
    // The running flag must drop on the failing path as well. The broken game is then treated like
    // a save that cannot be replayed: forfeited and no longer in progress.
    EXPECT_FALSE(logic->isUndoRunning);
    EXPECT_TRUE(logic->playerLogicState->isCurrentGameInForfeitedState);
    EXPECT_FALSE(logic->playerLogicState->gameInProgress);
}

TEST_F(ControllerTest, EveryTutorialDealGivesEachSeatTheHandWrittenForIt) {
    auto deals = DataAsset::LoadAll<CorvaneDealDataAsset>("data/deals/tutorial");
    // Without a minimum the loop below would pass on an empty folder and prove nothing.
    ASSERT_GE(deals.size(), 2u);
    for (const auto& asset : deals) {
        std::string encoded = asset->GetEncodedStringForDeal();
        // Two characters for each of the 24 cards.
        ASSERT_EQ(encoded.size(), 48u) << asset->debugName;
        auto deal = CorvaneDeal::CreateTutorialDeal(encoded);
        std::set<std::pair<int, int>> distinct;
        for (const auto& pair : deal->cardOrderList) {
            CorvaneCard card(static_cast<int>(pair.rank), static_cast<int>(pair.suit));
            EXPECT_TRUE(card.IsUsedInCorvane()) << asset->debugName << " " << card.ToString();
            distinct.insert({card.rank, card.suit});
        }
        // The set merges duplicates, so 24 distinct cards among 48 characters means that no card
        // is dealt twice and none is missing.
        EXPECT_EQ(distinct.size(), 24u) << asset->debugName;

        // Listed in seat order 0 to 3, so the index into this array is also the index of the hand
        // in the round.
        const std::string* written[] = {&asset->playerHand, &asset->leftBotHand, &asset->topBotHand,
                                        &asset->rightBotHand};
        Hands hands;
        for (const auto* text : written) hands.push_back(Cards(*text));
        // Loaded without bids, so nobody has taken the upcard yet and each hand still has its five
        // dealt cards.
        LoadRound(hands, asset->kitty, static_cast<int>(asset->GetDealer()));
        auto* r = logic->round();
        ASSERT_NE(r, nullptr);
        for (int seat = 0; seat < 4; ++seat) {
            CorvaneCardList expected;
            for (const auto& code : hands[static_cast<size_t>(seat)]) {
                auto pair = CorvaneDealDataAsset::GetCardFromFriendlyRankSuit(code);
                expected.Add(CorvaneCard(static_cast<int>(pair.rank), static_cast<int>(pair.suit)));
            }
            CorvaneCardList held = r->hands[static_cast<size_t>(seat)]->allCards;
            for (const auto& card : expected) EXPECT_TRUE(held.Contains(card)) << asset->debugName << " seat " << seat;
            // Together with the search above, a count of 5 shows that the hand has the written
            // cards and no others.
            EXPECT_EQ(held.Count(), 5) << asset->debugName;
        }
        auto upcard = CorvaneDealDataAsset::GetCardFromFriendlyRankSuit(Cards(asset->kitty)[0]);
        EXPECT_EQ(r->GetUpcard(), CorvaneCard(static_cast<int>(upcard.rank), static_cast<int>(upcard.suit)));
        // A scripted discard is optional, and only the three computer seats are looked at. Where
        // there is one, it must be among the cards dealt to that seat.
        for (auto position : {PlayerPosition::Left, PlayerPosition::Top, PlayerPosition::Right}) {
            auto discard = asset->GetDiscardForPlayer(position);
            if (discard) EXPECT_TRUE(r->hands[static_cast<size_t>(position)]->allCards.Contains(*discard));
        }
    }
}

TEST_F(ControllerTest, AGameQuitOnARoundsResultsResumesWithThatScoreCountedOnce) {
    Seat(*logic, false);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(77, CorvaneDeal::BotsDifficulty::Normal), false);
    // Frame stops stepping the logic once the round is scored, which leaves the table on the
    // results, just where the game is to be quit.
    for (int i = 0; i < 5000 && !logic->gameWonPendingAnim; ++i) Frame(*logic);
    ASSERT_TRUE(logic->gameWonPendingAnim);
    int ally = logic->model->GetTeamScore(0)->totalScore;
    int opponents = logic->model->GetTeamScore(1)->totalScore;
    // A total above 0 is needed, since doubling a score of 0 would go unnoticed.
    ASSERT_GT(ally + opponents, 0);
    KivoDictionaryStorage store;
    logic->SaveMyData(store);

    auto* resumed = Node::Create("Resumed")->AddComponent<CorvaneGameLogic>();
    // The next round is dealt by the resumed logic, so it is given the same bot definitions as the
    // first one.
    resumed->normalBotDefinitions = logic->normalBotDefinitions;
    resumed->LoadMyData(store);
    // No round is left to rebuild here, so the checks look at the totals and not at the return
    // value.
    resumed->ResumeGameFromSerializedData(resumed->lastSerializedActiveGameData);
    EXPECT_FALSE(resumed->model->roundInProgress());
    EXPECT_EQ(resumed->GetAllyTeam()->totalScore(), ally);
    EXPECT_EQ(resumed->GetOpponentTeam()->totalScore(), opponents);
    // Dismissing the results deals the next round of the same game.
    for (int i = 0; i < 5 && resumed->playerLogicState->currentRoundIndex < 2; ++i) Frame(*resumed);
    EXPECT_EQ(resumed->playerLogicState->currentRoundIndex, 2);
    EXPECT_TRUE(resumed->model->roundInProgress());
    // Checked again after the next deal, because points added a second time on leaving the results
    // would only show here.
    EXPECT_EQ(resumed->model->GetTeamScore(0)->totalScore, ally);
    EXPECT_EQ(resumed->model->GetTeamScore(1)->totalScore, opponents);
}

TEST_F(ControllerTest, AFirstLaunchResumesNothingAndTheHowToPlayShowsOnlyOnce) {
    KivoDictionaryStorage empty;
    // Loading from an empty storage stands for a first launch: there is nothing to resume, no
    // round, and the game flow is at NoGame.
    logic->LoadMyData(empty);
    EXPECT_FALSE(logic->ResumeGameFromSerializedData(logic->lastSerializedActiveGameData));
    EXPECT_EQ(logic->round(), nullptr);
    EXPECT_EQ(logic->GetCurrGameFlowState(), CorvaneGameLogic::GameFlowState::NoGame);
    // Normally a deal comes before play; here the seats are linked to the logic by hand because
    // none has been made yet.
    for (auto& p : logic->players) p->logic = logic;

    ASSERT_TRUE(logic->ShowFTUEOnStartupIfNeeded());
    EXPECT_TRUE(logic->waitingForHowToPlayToShow);
    // The how to play appears and closes over several frames, so ten are run before the flag is
    // expected to be down.
    for (int i = 0; i < 10; ++i) Frame(*logic);
    EXPECT_FALSE(logic->waitingForHowToPlayToShow);
    // Without tutorial deals the index still moves on, so the next launch shows nothing.
    EXPECT_GE(logic->nextTutorialDealIndex, 1);
    EXPECT_FALSE(logic->ShowFTUEOnStartupIfNeeded());
    // Closing it started a relaxed game.
    ASSERT_NE(logic->round(), nullptr);
    EXPECT_EQ(logic->playerLogicState->currentRoundIndex, 1);
}

TEST_F(ControllerTest, UndoKeepsTheSeatThatPlaysAlone) {
    DealWithTheUserAloneToALaterCardTurn(*logic);
    ASSERT_TRUE(UsersCardTurnLater(*logic));
    // The seats before the user bid first, and one of them may have named trump. The lone hand did
    // not come about then, so the test is skipped and not failed.
    if (!logic->GetHumanPlayer()->IsGoingAlone()) GTEST_SKIP() << "a computer player took trump first";
    std::string atTurn = Snapshot(*logic);
    auto* r = logic->round();
    CorvaneCardSlot card;
    for (auto& c : r->GetActiveHand()->playableCards)
        if (c) card = c;
    logic->SendInput(CorvaneModelInput::MakeCard(*card, CorvaneModelConsts::STACK_TYPE_HAND(0),
                                                 CorvaneModelConsts::STACK_TYPE_TRICK(0)));
    RunUntil(*logic, [&] { return UsersCardTurnLater(*logic) || logic->gameWonPendingAnim; });
    if (logic->gameWonPendingAnim) GTEST_SKIP() << "the round ended with that card";
    logic->PerformUndo();
    EXPECT_EQ(Snapshot(*logic), atTurn);
    EXPECT_TRUE(logic->GetHumanPlayer()->IsGoingAlone());
    // The player and the round each answer the question of going alone, and after the undo both
    // have to agree again.
    EXPECT_TRUE(logic->round()->someoneIsGoingAlone());
}

TEST_F(ControllerTest, AGameIsPlayedToItsTargetAndTheNextGameStartsAfresh) {
    Seat(*logic, false);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(31, CorvaneDeal::BotsDifficulty::Normal), false);
    int lastRound = 0;
    bool won = false;
    for (int i = 0; i < 200000 && !won; ++i) {
        // Passing true lets the logic run on through each round's results; otherwise the game
        // would stop after its first round. All four seats are computer players, so no input is
        // needed.
        Frame(*logic, true);
        int index = logic->playerLogicState->currentRoundIndex;
        // Round numbers rise within a game, so a drop, for example from 9 to 1, shows that the
        // next game has begun.
        if (index < lastRound) won = true;
        lastRound = index;
    }
    ASSERT_TRUE(won) << "no game reached its target";
    // The finished game's total reached the target; the new game starts at 0 to 0 in its first round.
    EXPECT_EQ(logic->playerLogicState->currentRoundIndex, 1);
    EXPECT_EQ(logic->GetAllyTeam()->totalScore(), 0);
    EXPECT_EQ(logic->GetOpponentTeam()->totalScore(), 0);
    EXPECT_FALSE(logic->IsGameCompleted());
}

TEST_F(ControllerTest, ALeaguesRoundIsDrawnWithItsWeightedDealerAndDealtEvenWhenTheBarCannotBeMet) {
    auto weights = MakeShared<CorvaneDealerWeightParametersObject>();
    weights->parameters.userDealerWeight = 0;
    weights->parameters.aiPartnerDealerWeight = 100;
    weights->parameters.leftOpponentAIDealerWeight = 0;
    weights->parameters.rightOpponentAIDealerWeight = 0;
    logic->currentDealerWeights = {weights};
    auto& bot = *logic->players[0]->bot;
    // No hand can be expected to score 1000, and a trigger of 0 makes the filter refuse from the
    // first deal on. The search for a better deal must therefore give up and still deal something.
    bot.botParams.DealFilterHandScoreThreshold = 1000;
    bot.botParams.DealFilterStreakTriggerKey = 0;

    logic->DealNewLeaguesRound();
    CorvaneDeal* deal = logic->currDeal();
    ASSERT_NE(deal, nullptr);
    EXPECT_TRUE(deal->isLeaguesDeal);
    // The deal that is used in the end did not pass the filter, so it must neither carry the mark
    // nor be counted.
    EXPECT_FALSE(deal->wasFiltered);
    EXPECT_EQ(deal->dealerIndex, CorvaneGameLogic::PARTNER_INDEX);
    EXPECT_EQ(logic->numberOfDealsFiltered, 0);
    EXPECT_EQ(logic->playerLogicState->currentRoundDealerIndex, CorvaneGameLogic::PARTNER_INDEX);
    // The qualified call goes past the override to the base class. An unfiltered deal has to get
    // the base class's label, and not "Filter".
    EXPECT_EQ(logic->GetShuffleTypeString(logic->GetCurrentDealBase()),
              logic->TavoGameLogic::GetShuffleTypeString(logic->GetCurrentDealBase()));
}

TEST_F(ControllerTest, ARoundSavedWhileTheDealerDiscardsResumesAtThatDiscard) {
    auto waitingForDiscard = [](CorvaneGameLogic& lg) {
        auto* r = lg.round();
        return r && lg.model->IsWaitingForInput() && r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
    };
    bool reached = false;
    // Whether a computer player orders up the upcard depends on the cards, so seeds are tried one
    // after another until it happens.
    for (int seed = 1; seed < 40 && !reached; ++seed) {
        SceneManager::instance().Reset();
        SetUp();
        Seat(*logic, true);
        logic->DealGame(CorvaneDeal::CreateRandomDeal(seed, CorvaneDeal::BotsDifficulty::Normal), false);
        for (int i = 0; i < 3000 && !reached; ++i) {
            auto* r = logic->round();
            if (!r || r->HasCompletedAllBids() || r->GetCurrentNumberOfPlayCardMoves() > 0) break;
            // Looked at before the frame is run, or a computer dealer could have discarded already
            // by the next look.
            reached = waitingForDiscard(*logic);
            if (reached) break;
            if (logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
                logic->GetHumanPlayer()->isTakingTurn)
                logic->SendInput(CorvaneModelInput::MakeBid(0, false));
            Frame(*logic);
        }
    }
    ASSERT_TRUE(reached) << "no seed had the upcard ordered up";
    std::string before = Snapshot(*logic);
    KivoDictionaryStorage store;
    logic->SaveMyData(store);
    auto* resumed = Node::Create("Resumed")->AddComponent<CorvaneGameLogic>();
    resumed->LoadMyData(store);
    ASSERT_TRUE(resumed->ResumeGameFromSerializedData(resumed->lastSerializedActiveGameData));
    EXPECT_EQ(Snapshot(*resumed), before);
    EXPECT_TRUE(waitingForDiscard(*resumed));
    // Waiting for a discard and the round's own state are kept apart, so the replay has to restore
    // both.
    EXPECT_EQ(resumed->round()->state, CorvaneModelRoundState::Discard);
}

TEST_F(ControllerTest, SeatBonusesFollowTheBiddingRoundAndNext) {
    // Dealer 0: the left opponent is seat 1; hearts are turned up, so diamonds is next.
    std::vector<std::pair<int, bool>> passes(4, {0, false});
    LoadRound(kPlainHands, "AH JH QH 8S", 0);
    for (int i = 0; i < 4; ++i) {
        Params(i) = Flat();
        // Each bonus has its own value, and an empty hand with flat parameters adds 0, so the
        // result names the bonus that was used.
        Params(i).Seat1Round1BidBonus = 1;
        Params(i).Seat2Round1BidBonus = 2;
        Params(i).Seat3Round1BidBonus = 3;
        Params(i).Seat4Round1BidBonus = 4;
        Params(i).Seat1Round2BidBonus = 10;
        Params(i).Seat1Round2BidBonusIfNext = 20;
        Params(i).Seat4Round2BidBonus = 40;
    }
    CorvaneCardList empty;
    auto bonus = [&](int player, int trump, bool includeNext, bool forceFirst) {
        return logic->EvaluateHandWithSeatBonuses(*logic->players[static_cast<size_t>(player)], trump, &empty,
                                                  includeNext, forceFirst);
    };
    // Bidding seats count from the dealer: with dealer 0, player 1 is the first seat and the
    // dealer itself the fourth.
    EXPECT_DOUBLE_EQ(bonus(1, H, true, false), 1);
    EXPECT_DOUBLE_EQ(bonus(2, H, true, false), 2);
    EXPECT_DOUBLE_EQ(bonus(3, H, true, false), 3);
    EXPECT_DOUBLE_EQ(bonus(0, H, true, false), 4);

    LoadRound(kPlainHands, "AH JH QH 8S", 0, passes);
    for (int i = 0; i < 4; ++i) {
        Params(i) = Flat();
        Params(i).Seat1Round1BidBonus = 1;
        Params(i).Seat1Round2BidBonus = 10;
        Params(i).Seat1Round2BidBonusIfNext = 20;
        Params(i).Seat4Round2BidBonus = 40;
    }
    // Diamonds share their colour with the hearts that were turned down. The bonus for next
    // replaces the usual one: 20, not 10 + 20.
    EXPECT_DOUBLE_EQ(bonus(1, D, true, false), 20);
    EXPECT_DOUBLE_EQ(bonus(1, D, false, false), 10);
    EXPECT_DOUBLE_EQ(bonus(1, C, true, false), 10);
    // The last argument asks for the first round's bonus, even though the second bidding round is
    // on.
    EXPECT_DOUBLE_EQ(bonus(1, C, true, true), 1);
    EXPECT_DOUBLE_EQ(bonus(0, C, true, false), 40);
}

TEST_F(ControllerTest, TheLeftBowerCountsWithTrumpNotWithItsFaceSuit) {
    // Spades are turned up and ordered: clubs' jack is the left bower.
    LoadRound(kPlainHands, "9S JH QH 8S", 0, {{S, false}});
    ASSERT_EQ(logic->currentTrumpSuit(), S);
    CorvaneCardList cards{CorvaneCard(11, C), CorvaneCard(9, C), CorvaneCard(10, S), CorvaneCard(12, S)};
    // The ten and queen of spades and, as left bower, the jack of clubs.
    EXPECT_EQ(logic->GetSuitCountForCard(CorvaneCard(10, S), cards), 3);
    EXPECT_EQ(logic->GetSuitCountForCard(CorvaneCard(9, C), cards), 2);
    EXPECT_EQ(logic->GetSuitCountForCard(CorvaneCard(11, C), cards), 1);
    EXPECT_TRUE(logic->IsLowerValueCard(CorvaneCard(9, C), CorvaneCard(10, C)));
    // As left bower the jack of clubs beats the ace of trump, whatever its printed suit.
    EXPECT_FALSE(logic->IsLowerValueCard(CorvaneCard(11, C), CorvaneCard(1, S)));
}

TEST_F(ControllerTest, ARoundOfALaterRoundResumesWithItsDealerAndTotalsAndTheGameGoesOn) {
    Seat(*logic, true);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(31, CorvaneDeal::BotsDifficulty::Normal), false);
    // Takes turns between two ways of running: RunUntil, which plays but halts at a scored round,
    // and up to 50 full frames that carry the table over the results into the next round. The
    // outer count of 40 keeps a condition that is never met from looping for ever.
    auto roundsUntil = [&](CorvaneGameLogic& lg, const std::function<bool()>& done) {
        for (int k = 0; k < 40 && !done(); ++k) {
            RunUntil(lg, [&] { return done() || lg.gameWonPendingAnim; });
            for (int i = 0; i < 50 && lg.gameWonPendingAnim; ++i) Frame(lg, true);
        }
    };
    // A card led in the third trick of the third round.
    auto midThirdRound = [&] {
        // A quiet moment is required as well: the model waits for input, no results are pending
        // and no replay is running. Otherwise the snapshot could catch the table halfway through a
        // step.
        auto* r = logic->round();
        return logic->playerLogicState->currentRoundIndex == 3 && r && r->GetTrickIndex() == 2 && r->currentTrick &&
               r->currentTrick->GetNumCardsPlayed() == 1 && logic->model->IsWaitingForInput() &&
               !logic->gameWonPendingAnim && !logic->model->isResimulatingInput();
    };
    roundsUntil(*logic, midThirdRound);
    ASSERT_TRUE(midThirdRound());
    std::string before = Snapshot(*logic);
    const int dealer = logic->playerLogicState->currentRoundDealerIndex;
    const int ally = logic->model->GetTeamScore(0)->totalScore, opponents = logic->model->GetTeamScore(1)->totalScore;
    KivoDictionaryStorage store;
    logic->SaveMyData(store);

    auto* resumed = Node::Create("Resumed")->AddComponent<CorvaneGameLogic>();
    resumed->normalBotDefinitions = logic->normalBotDefinitions;
    resumed->LoadMyData(store);
    ASSERT_TRUE(resumed->ResumeGameFromSerializedData(resumed->lastSerializedActiveGameData));
    EXPECT_EQ(Snapshot(*resumed), before);
    EXPECT_EQ(resumed->round()->GetDealerIndex(), dealer);
    EXPECT_EQ(resumed->model->GetTeamScore(0)->totalScore, ally);
    EXPECT_EQ(resumed->model->GetTeamScore(1)->totalScore, opponents);

    // What the resume's two-frame wait asks for; the round is played out and the next one dealt on.
    resumed->TriggerNextAction();
    roundsUntil(*resumed, [&] { return resumed->playerLogicState->currentRoundIndex >= 4; });
    ASSERT_EQ(resumed->playerLogicState->currentRoundIndex, 4);
    // The deal passes to the next seat, and from seat 3 back to seat 0.
    EXPECT_EQ(resumed->round()->GetDealerIndex(), (dealer + 1) % 4);
    const int allyNow = resumed->model->GetTeamScore(0)->totalScore;
    const int opponentsNow = resumed->model->GetTeamScore(1)->totalScore;
    // Each finished round gives points to one of the teams, so the sum has to rise while neither
    // total may fall.
    EXPECT_GT(allyNow + opponentsNow, ally + opponents);
    EXPECT_GE(allyNow, ally);
    EXPECT_GE(opponentsNow, opponents);
    // The teams keep totals beside the model's, and both have to show the same after the resume
    // and a further round.
    EXPECT_EQ(resumed->GetAllyTeam()->totalScore(), allyNow);
    EXPECT_EQ(resumed->GetOpponentTeam()->totalScore(), opponentsNow);
}

TEST_F(ControllerTest, AnUndoInALaterRoundKeepsTheGamesTotals) {
    Seat(*logic, true);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(31, CorvaneDeal::BotsDifficulty::Normal), false);
    auto ready = [&] {
        // The third round is used so that earlier rounds have left points, which an undo could
        // lose.
        return logic->playerLogicState->currentRoundIndex >= 3 && UsersCardTurnLater(*logic) &&
               logic->IsUndoAvailableForCurrentState();
    };
    for (int k = 0; k < 60 && !ready(); ++k) {
        RunUntil(*logic, [&] { return ready() || logic->gameWonPendingAnim; });
        for (int i = 0; i < 50 && logic->gameWonPendingAnim; ++i) Frame(*logic, true);
    }
    ASSERT_TRUE(ready());
    const int ally = logic->model->GetTeamScore(0)->totalScore, opponents = logic->model->GetTeamScore(1)->totalScore;
    ASSERT_GT(ally + opponents, 0) << "no points were scored before the undo";
    // The undo rebuilds the running round by replay. Points and the count of rounds from before it
    // are no part of that round's moves, so they have to be carried across.
    const int rounds = logic->model->numberOfRounds();
    logic->PerformUndo();
    EXPECT_EQ(logic->playerLogicState->undosUsed, 1);
    EXPECT_EQ(logic->model->GetTeamScore(0)->totalScore, ally);
    EXPECT_EQ(logic->model->GetTeamScore(1)->totalScore, opponents);
    EXPECT_EQ(logic->model->numberOfRounds(), rounds);
}

TEST_F(ControllerTest, ALoneHandResumesAloneAndAnUndoThereGoesBackToTheResumedTurn) {
    DealWithTheUserAloneToALaterCardTurn(*logic);
    ASSERT_TRUE(UsersCardTurnLater(*logic));
    if (!logic->GetHumanPlayer()->IsGoingAlone()) GTEST_SKIP() << "a computer player took trump first";
    std::string atTurn = Snapshot(*logic);
    KivoDictionaryStorage store;
    logic->SaveMyData(store);

    auto* resumed = Node::Create("Resumed")->AddComponent<CorvaneGameLogic>();
    resumed->normalBotDefinitions = logic->normalBotDefinitions;
    resumed->LoadMyData(store);
    ASSERT_TRUE(resumed->ResumeGameFromSerializedData(resumed->lastSerializedActiveGameData));
    EXPECT_EQ(Snapshot(*resumed), atTurn);
    EXPECT_TRUE(resumed->GetHumanPlayer()->IsGoingAlone());
    EXPECT_TRUE(resumed->round()->someoneIsGoingAlone());
    // Undo is worked out from the saved moves, so both copies of the game must offer the same one
    // and of the same length.
    EXPECT_EQ(resumed->IsUndoAvailableForCurrentState(), logic->IsUndoAvailableForCurrentState());
    EXPECT_EQ(resumed->GetNumberOfMovesAvailableOnNextUndo(), logic->GetNumberOfMovesAvailableOnNextUndo());

    resumed->TriggerNextAction();
    RunUntil(*resumed, [&] { return UsersCardTurnLater(*resumed); });
    CorvaneCardSlot card;
    for (auto& c : resumed->round()->GetActiveHand()->playableCards)
        if (c) card = c;
    resumed->SendInput(CorvaneModelInput::MakeCard(*card, CorvaneModelConsts::STACK_TYPE_HAND(0),
                                                   CorvaneModelConsts::STACK_TYPE_TRICK(0)));
    RunUntil(*resumed, [&] { return UsersCardTurnLater(*resumed) || resumed->gameWonPendingAnim; });
    if (resumed->gameWonPendingAnim) GTEST_SKIP() << "the round ended with that card";
    // The user's new card was played after the resume, so the undo has to replay a history that is
    // partly loaded and partly new, and stop at the very turn that was saved.
    resumed->PerformUndo();
    EXPECT_EQ(Snapshot(*resumed), atTurn);
    EXPECT_TRUE(resumed->GetHumanPlayer()->IsGoingAlone());
    // Only the undo itself is counted; the replay during the resume adds nothing.
    EXPECT_EQ(resumed->playerLogicState->undosUsed, 1);
}

TEST_F(ControllerTest, ASavedOnlineGameIsNeverResumed) {
    Seat(*logic, true);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(5, CorvaneDeal::BotsDifficulty::Normal), false);
    RunUntil(*logic, [&] { return logic->round() && logic->round()->GetCurrentNumberOfPlayCardMoves() == 2; });
    // A round that replays well, but of a game played against people.
    logic->playerLogicState->currDeal->type = KivoDealBase::Type::OnlineGame;
    KivoDictionaryStorage store;
    logic->SaveMyData(store);

    auto* resumed = Node::Create("Resumed")->AddComponent<CorvaneGameLogic>();
    resumed->LoadMyData(store);
    // Checks that the type came through saving and loading, otherwise the refusal below could have
    // another cause.
    ASSERT_EQ(resumed->lastSerializedActiveGameData->currDeal->type, KivoDealBase::Type::OnlineGame);
    EXPECT_FALSE(resumed->ResumeGameFromSerializedData(resumed->lastSerializedActiveGameData));
    EXPECT_TRUE(resumed->playerLogicState->isCurrentGameInForfeitedState);
    EXPECT_FALSE(resumed->playerLogicState->gameInProgress);
    EXPECT_FALSE(resumed->playerLogicState->roundInProgress);
    // The refusal must come before a round is set up in the model, and it leaves the same
    // forfeited state as a record that cannot be replayed.
    EXPECT_FALSE(resumed->model->roundInProgress());
}
