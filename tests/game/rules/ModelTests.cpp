/*
 * Checks the rules model of a four-player trick game by dealing known hands, feeding bids,
 * discards and cards into a round and reading its state back. Table and HeartsTable set up a round
 * from written hands. Bid, Play and Feed hand in one input and run the round on to its next wait,
 * while tests that need the steps in between call HandleInput and DetermineNextAction themselves.
 * PlayOut records the inputs of a finished round, and the resume tests replay such lists in whole
 * or in part. After a load the tests fetch currentRound() again, because the earlier reference
 * names the replaced round.
 */
#include "RulesKit.h"
#include "game/rules/model/CorvaneIModelController.h"
#include "support/Testing.h"

using namespace rules_kit;

namespace {
// Hands: player 0 "Ah Kh Qh Jh Th", 1 "9h As Ks Qs Js", 2 "Ts 9s Ad Kd Qd", 3 "Jd Td 9d Ac Kc";
// kitty "Qc Jc Tc 9c" (upcard: queen of clubs).
const std::array<std::string, 4> kHands = {"Ah Kh Qh Jh Th", "9h As Ks Qs Js", "Ts 9s Ad Kd Qd", "Jd Td 9d Ac Kc"};
const char* kKitty = "Qc Jc Tc 9c";

// The game must deal its first packet to player 0, hence NewGame(true): DeckForHands lays out the
// deck for that order, whoever the dealer is. With false the hands would land on other players for
// any dealer but 3.
struct Table {
    std::unique_ptr<CorvaneModelGame> game = NewGame(true);
    CorvaneModelRound& Start(int dealer, int number = 1) {
        game->StartNewRound(RoundInput(DeckForHands(kHands, kKitty), dealer, number));
        return *game->currentRound();
    }
};

// Stands in for the user interface: player 0 is the only human, and each request for the discard
// view is counted instead of shown. Tests set oneTap to switch the view off.
class RecordingController : public CorvaneIModelController {
  public:
    int altDiscardViews = 0;
    bool oneTap = false;
    int GetTotalGamesCompleted() const override { return 7; }
    bool IsHumanPlayer(int playerIndex) const override { return playerIndex == 0; }
    bool IsOneTapDiscardOn() const override { return oneTap; }
    void ShowAltDiscardView() override { ++altDiscardViews; }
    bool IsTutorialDeal() const override { return false; }
    CorvaneModelGame* GetModel() const override { return nullptr; }
};
}  // namespace

// Packets go round as 3, 2, 3, 2 and then 2, 3, 2, 3 cards. With dealer 2 the first packet goes to
// player 3, who gets positions 0-2 and 10-11; with firstToZero set, player 0 gets those same
// positions. Positions 20 to 23 form the kitty, and 20 is the upcard.
TEST(CorvaneModelDeal, PacketsFollowTheDealerOrPlayerZero) {
    CorvaneCardList deck = ShuffledDeck(5);
    struct Case {
        bool firstToZero;
        int dealer;
        std::array<std::vector<int>, 4> positions;  // deck positions each player receives
    };
    const Case cases[] = {
        {false, 2, {{{3, 4, 12, 13, 14}, {5, 6, 7, 15, 16}, {8, 9, 17, 18, 19}, {0, 1, 2, 10, 11}}}},
        {true, 2, {{{0, 1, 2, 10, 11}, {3, 4, 12, 13, 14}, {5, 6, 7, 15, 16}, {8, 9, 17, 18, 19}}}},
    };
    for (auto& c : cases) {
        auto game = NewGame(c.firstToZero);
        game->StartNewRound(RoundInput(deck, c.dealer, 1));
        auto& round = *game->currentRound();
        for (int p = 0; p < 4; ++p) {
            CorvaneCardList expected;
            for (int i : c.positions[static_cast<size_t>(p)]) expected.Add(deck[i]);
            EXPECT_EQ(round.hands[static_cast<size_t>(p)]->allCards.ToString(), expected.ToString()) << "player " << p;
        }
        EXPECT_EQ(round.kitty->allCards.ToString(), deck[20]->ToString() + " " + deck[21]->ToString() + " " +
                                                        deck[22]->ToString() + " " + deck[23]->ToString());
        EXPECT_EQ(round.GetUpcard(), deck[20]);
        // Straight after the deal the turn still rests on the dealer; the first action then moves
        // it to the left.
        EXPECT_EQ(round.currentTurnPlayerIndex, c.dealer);
    }
}

TEST(CorvaneModelRound, OpensWithTurnToTheDealersLeftAndAWaitThatRepeats) {
    Table t;
    auto& round = t.Start(1);
    auto first = round.DetermineNextAction().As<CorvaneModelActionChangeTurn>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->fromPlayer, 1);
    EXPECT_EQ(first->toPlayer, 2);
    // The second call yields the wait for a bid. Asking again must hand back that same action and
    // add nothing to the history, so a caller may poll a waiting round freely.
    auto wait = round.DetermineNextAction();
    EXPECT_TRUE(round.IsWaitingForInputOfType<CorvaneModelPhaseBid>());
    EXPECT_EQ(round.state, CorvaneModelRoundState::Bidding);
    size_t actions = round.actionHistory.size();
    EXPECT_EQ(round.DetermineNextAction(), wait);
    EXPECT_EQ(round.actionHistory.size(), actions);
    // An input while the latest action is not a wait is refused and changes nothing.
    round.actionHistory.pop_back();
    EXPECT_FALSE(round.HandleInput(CorvaneModelInput::MakeBid(0, false)));
    EXPECT_EQ(round.inputHistory.Count(), 0);
}

TEST(CorvaneModelRound, FourPassesOpenTheSecondBiddingRound) {
    Table t;
    auto& round = t.Start(3);
    // With dealer 3 the passes come from players 0, 1, 2 and 3, so the next bid is player 0's
    // again.
    for (int i = 0; i < 4; ++i) Bid(round, 0);
    EXPECT_EQ(round.GetCurrentNumberOfBids(), 4);
    EXPECT_FALSE(round.IsInOrderUpPhase());
    // Bid answers the action made by HandleInput, not the last one Advance reached, which is why
    // it can be read as the bid move here.
    auto bid = Bid(round, CorvaneCard::SUIT_HEARTS).As<CorvaneModelActionMoveBid>();
    // Bidding rounds count from zero, so 1 is the second. The calling seat is not a player index:
    // player 0, on the dealer's left, is seat 1.
    EXPECT_EQ(bid->round_, 1);
    EXPECT_EQ(round.trumpEstablishedRound, 1);
    EXPECT_EQ(round.seatThatCalledTrump, 1);
    EXPECT_FALSE(bid->upcard.has_value());
    // A suit named in round two starts the first trick with the dealer's left.
    EXPECT_EQ(round.GetLeadingPlayerIndex(), 0);
    EXPECT_TRUE(round.IsWaitingForInputOfType<CorvaneModelPhasePlayCard>());
    EXPECT_EQ(round.state, CorvaneModelRoundState::TrickTaking);
}

TEST(CorvaneModelRound, OrderUpSendsTheUpcardToTheDealerWhoDiscardsIntoTheKitty) {
    Table t;
    auto& round = t.Start(3);
    Advance(round);
    // HandleInput is called directly because Bid would run on to the next wait and the turn change
    // towards the dealer could not be checked.
    round.HandleInput(CorvaneModelInput::MakeBid(CorvaneCard::SUIT_CLUBS, false));
    auto turn = round.DetermineNextAction().As<CorvaneModelActionChangeTurn>();
    ASSERT_TRUE(turn);
    // The turn jumps from player 0 straight to dealer 3, passing over players 1 and 2, and is
    // marked as a turn for a discard.
    EXPECT_TRUE(turn->pendingDiscard);
    EXPECT_EQ(turn->toPlayer, 3);
    round.DetermineNextAction();
    EXPECT_TRUE(round.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>());
    EXPECT_EQ(round.state, CorvaneModelRoundState::Discard);
    EXPECT_TRUE(round.hands[3]->allCards.Contains(CorvaneCard(12, CorvaneCard::SUIT_CLUBS)));
    // Five dealt cards plus the queen of clubs: the dealer may throw away any of the six, the card
    // just picked up included.
    EXPECT_EQ(round.hands[3]->playableCards.Count(), 6);
    EXPECT_EQ(t.game->teams[0]->teamType(), TeamType::Maker);

    Play(round, "Jd");
    // The discard ends on top of the kitty, and the discard stacks are empty once the round has
    // moved on.
    EXPECT_EQ(round.kitty->GetTopCard(), CorvaneCard(11, CorvaneCard::SUIT_DIAMONDS));
    for (auto& d : round.discards) EXPECT_EQ(d->GetNumberOfCards(), 0);
    EXPECT_EQ(round.GetLeadingPlayerIndex(), 0);
}

// Four ways to order up with player 3 dealing. The dealer discards unless his partner goes alone,
// and the lead falls to the first active player on his left. In the last case player 2 goes alone,
// so partner 0 sits out and player 1 leads.
TEST(CorvaneModelRound, WhoOrdersUpDecidesTheDiscardAndTheLeader) {
    struct Case {
        int bidsBefore;  // passes before the order-up, from the dealer's left
        bool alone;
        bool dealerNotPlaying;
        bool discard;
        // The state stays Bidding when the dealer orders up himself, as the turn need not move to
        // him; it is Discard when another player did. The value is not read for a case without a
        // discard.
        CorvaneModelRoundState stateAtDiscard;
        int leader;
    };
    // Dealer 3 bids last; player 1 is the dealer's partner.
    const Case cases[] = {
        {3, false, false, true, CorvaneModelRoundState::Bidding, 0},  // the dealer orders up
        {3, true, false, true, CorvaneModelRoundState::Bidding, 0},   // the dealer alone: player 1 sits out
        {1, true, true, false, CorvaneModelRoundState::Bidding, 0},   // the dealer's partner alone
        {2, true, false, true, CorvaneModelRoundState::Discard, 1},   // player 2 alone: the lead skips player 0
    };
    for (auto& c : cases) {
        Table t;
        auto& round = t.Start(3);
        for (int i = 0; i < c.bidsBefore; ++i) Bid(round, 0);
        auto bid = Bid(round, CorvaneCard::SUIT_CLUBS, c.alone).As<CorvaneModelActionMoveBid>();
        EXPECT_EQ(bid->dealerNotPlaying, c.dealerNotPlaying);
        // The upcard goes into the dealer's hand in all four cases, even when he sits the round
        // out.
        EXPECT_TRUE(round.hands[3]->allCards.Contains(CorvaneCard(12, CorvaneCard::SUIT_CLUBS)));
        EXPECT_EQ(round.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>(), c.discard);
        if (c.discard) {
            EXPECT_EQ(round.state, c.stateAtDiscard);
            Play(round, "Td");
        }
        EXPECT_EQ(round.GetLeadingPlayerIndex(), c.leader);
    }
}

// Player 0 leads `leader`'s cards, player 1 holds `follower`; hearts are named in round two.
CorvaneModelRound& HeartsTable(CorvaneModelGame& game, const std::string& leader, const std::string& follower) {
    // The two given hands take ten cards, which leaves fourteen to share between players 2 and 3
    // and the kitty. The remaining cards come in a fixed order, so the same pair of hands gives
    // the same deal each time.
    auto p0 = CorvaneCardList::FromString(leader), p1 = CorvaneCardList::FromString(follower);
    CorvaneCardList rest, nonHearts;
    for (auto& c : DeckFrom("")) {
        if (p0.Contains(c) || p1.Contains(c)) continue;
        (c->suit == CorvaneCard::SUIT_HEARTS ? rest : nonHearts).Add(c);
    }
    // A card that is not a heart must be the upcard, or hearts could not be named in the second
    // bidding round.
    CorvaneCardList kitty{nonHearts[0]};
    for (int i = 1; i < nonHearts.Count(); ++i) rest.Add(nonHearts[i]);
    CorvaneCardList p2, p3;
    // The leftover hearts stand first in rest and number at most six, so they all fall within the
    // ten cards of players 2 and 3 and none is lost in the kitty. The last three cards join the
    // upcard there.
    for (int i = 0; i < rest.Count(); ++i) (i < 5 ? p2 : i < 10 ? p3 : kitty).Add(rest[i]);
    game.StartNewRound(
        RoundInput(DeckForHands({leader, follower, p2.ToString(), p3.ToString()}, kitty.ToString()), 3, 1));
    auto& round = *game.currentRound();
    // Player 3 deals, so after four passes player 0 names hearts and also leads the first trick.
    for (int i = 0; i < 4; ++i) Bid(round, 0);
    Bid(round, CorvaneCard::SUIT_HEARTS);
    return round;
}

TEST(CorvaneModelPhases, FollowRuleCountsTheLeftBowerAsTrump) {
    struct Case {
        std::string leader, follower, led, playable;
    };
    const Case cases[] = {
        {"Jd Ac Kc Qc Tc", "9h Ad Ts Qs Ks", "Jd", "9h"},              // the left bower leads trump
        {"Jd Ac Kc Qc Tc", "Td Ad Ts Qs Ks", "Jd", "Td Ad Ts Qs Ks"},  // no heart: anything, diamonds too
        {"Td Ac Kc Qc Tc", "Jd Kd Ts Qs Ks", "Td", "Kd"},              // the left bower does not follow diamonds
        {"Td Ac Kc Qc 9c", "Jd As Ts Qs Ks", "Td", "Jd As Ts Qs Ks"},  // only diamond is the left bower
    };
    for (auto& c : cases) {
        auto game = NewGame(true);
        auto& round = HeartsTable(*game, c.leader, c.follower);
        Play(round, c.led);
        auto& hand = *round.hands[1];
        EXPECT_EQ(hand.playableCards.ToString(), c.playable) << "led " << c.led;
        // Each card outside the playable list is really tried and must be refused. Where the whole
        // hand is playable the loop checks nothing.
        for (auto& card : hand.allCards) {
            if (hand.playableCards.Contains(card)) continue;
            EXPECT_FALSE(round.HandleInput(CardInput(round, *card, false))) << card->ToString();
        }
        EXPECT_EQ(hand.allCards.Count(), 5);
        // Five bids and the led card make six inputs; the refused cards must not be recorded.
        EXPECT_EQ(round.inputHistory.Count(), 6);
    }
}

TEST(CorvaneModelPhases, ClubsDoNotFollowALeadOfTheLeftBower) {
    // Spades trump: the jack of clubs leads trump, so a hand of clubs without a spade plays anything.
    auto game = NewGame(true);
    // The upcard is a diamond, so spades can only be named after four passes.
    game->StartNewRound(RoundInput(
        DeckForHands({"Jc Ah Kh Qh Th", "Ac Kc 9h Ad Kd", "Js As Ks Qs Ts", "9s Qc Tc 9c Jh"}, "Qd Jd Td 9d"), 3, 1));
    auto& round = *game->currentRound();
    for (int i = 0; i < 4; ++i) Bid(round, 0);
    Bid(round, CorvaneCard::SUIT_SPADES);
    Play(round, "Jc");
    // If the jack still counted as a club, only the ace and king of clubs would be playable, two
    // cards instead of five.
    EXPECT_EQ(round.hands[1]->playableCards.Count(), 5);
}

TEST(CorvaneModelPhases, BidsAreJudgedByCodeAndValueOnly) {
    Table t;
    auto& round = t.Start(0);
    Advance(round);
    auto wrongCode = CorvaneModelInput::MakeBid(0, false);
    // The value stays a valid pass, so the refusal can only come from the code. The next input has
    // the right code and a bad value instead.
    wrongCode->inputButtonCode = CorvaneModelConsts::MOVE_TYPE_SKIP;
    EXPECT_FALSE(round.HandleInput(wrongCode));
    EXPECT_FALSE(round.HandleInput(CorvaneModelInput::MakeBid(-1, false)));
    EXPECT_EQ(round.inputHistory.Count(), 0);
    // The sender is not checked: whoever sends a pass, the current player passes.
    EXPECT_TRUE(round.HandleInput(CorvaneModelInput::MakeBid(0, false)));
    EXPECT_FALSE(round.PickARandomValidMove());  // nothing waits
    // The round has to reach the next player's wait first; before that the latest action is the
    // bid itself and there is no move to pick.
    Advance(round);
    EXPECT_EQ(round.PickARandomValidMove()->ToString(), "code-2; value-0");
}

TEST(CorvaneModelTrickRecord, TheTrickScaleDecidesTheWinner) {
    struct Case {
        int trump;
        std::string cards;  // in order of play from player 0
        int winner;
    };
    const Case cases[] = {
        {CorvaneCard::SUIT_HEARTS, "Kd Jd Ad 9h", 1},    // left bower 112 over trump nine 107 and the led ace 56
        {CorvaneCard::SUIT_CLUBS, "As Js", 1},           // the jack of spades is the left bower
        {CorvaneCard::SUIT_DIAMONDS, "As Kc Qs 9c", 0},  // nothing beats the led ace
        {CorvaneCard::SUIT_DIAMONDS, "As Jh Qs 9c", 1},  // unless the left bower comes
        {CorvaneCard::SUIT_SPADES, "Td Ah Kc", 0},       // no trump and nobody follows: the leader
    };
    for (auto& c : cases) {
        CorvaneModelTrickRecord trick(0, c.trump, false);
        // Player 0 leads, so a card's place in the text is also the index of the player who played
        // it.
        for (auto& card : CorvaneCardList::FromString(c.cards)) trick.AddTrickCard(card);
        EXPECT_EQ(trick.GetPlayerIndexTakingTrick(4), c.winner) << c.cards;
    }
    CorvaneModelTrickRecord one(2, CorvaneCard::SUIT_HEARTS, false);
    one.AddTrickCard(CorvaneCard(9, CorvaneCard::SUIT_CLUBS));
    EXPECT_EQ(one.GetCardTakingTrick(1), CorvaneCard(9, CorvaneCard::SUIT_CLUBS));
    // The winner is given as a player index, not a place in the trick: the single card lies at
    // place 0 but belongs to player 2. A trick without cards answers -1.
    EXPECT_EQ(one.GetPlayerIndexTakingTrick(1), 2);
    EXPECT_EQ(CorvaneModelTrickRecord(0, 1, false).GetPlayerIndexTakingTrick(4), -1);
}

TEST(CorvaneModelTrickRecord, AFinishedTrickKeepsTheTrumpItWasPlayedUnder) {
    // Hearts named in round two; the right bower leads and the left bower must follow it.
    Table t;
    auto& round = t.Start(3);
    for (int i = 0; i < 4; ++i) Bid(round, 0);
    Bid(round, CorvaneCard::SUIT_HEARTS);
    // Player 3 holds Jd Td 9d Ac Kc and no heart, yet has to play the jack of diamonds, because
    // under hearts it is a trump.
    for (const char* card : {"Jh", "9h", "Ad", "Jd"}) Play(round, card);
    ASSERT_EQ(round.GetTrickIndex(), 1);
    // Readers after the round see no trump, under which the jack of diamonds would take the trick.
    round.ResetTrumpSuit();
    auto& trick = *round.trickHistory[0];
    // The trick holds its own trump, so clearing the round's suit leaves the winner and the trick
    // counts as they were.
    EXPECT_EQ(trick.GetTrumpSuit(), CorvaneCard::SUIT_HEARTS);
    EXPECT_EQ(trick.GetCardTakingTrick(4), CorvaneCard(CorvaneCard::RANK_JACK, CorvaneCard::SUIT_HEARTS));
    EXPECT_EQ(trick.GetPlayerIndexTakingTrick(4), 0);
    EXPECT_EQ(round.GetNumTricksTakenByPlayerIndex(0), 1);
    EXPECT_EQ(round.GetNumTricksTakenByPlayerIndex(3), 0);
}

TEST(CorvaneModelTrickRecord, OvertakingAndSaves) {
    // Trump hearts, led by player 1: 2 covers, 3 trumps the partner's card, 0 over-trumps and wins.
    CorvaneModelTrickRecord trick(1, CorvaneCard::SUIT_HEARTS, false);
    for (auto& c : CorvaneCardList::FromString("Ks As 9h Th")) trick.AddTrickCard(c);
    // Here the player is 0 and the partner 2: the ace of spades was winning, the nine of hearts
    // took the trick from it, and the ten of hearts won it back for the team.
    EXPECT_TRUE(trick.DidPlayerSavePartner());
    EXPECT_FALSE(trick.DidPartnerSavePlayer());
    EXPECT_FALSE(trick.GetCardTrumpedByCard(CorvaneCard(13, 1)).has_value());  // the lead beats nothing
    // The single answer is the card that was winning just before, the nine; the list below holds
    // all the earlier cards it beats, in order of play.
    EXPECT_EQ(trick.GetCardTrumpedByCard(CorvaneCard(10, 4)), CorvaneCard(9, 4));
    EXPECT_EQ(trick.GetAllCardsTrumpedByCard(CorvaneCard(10, 4)).ToString(), "Ks As 9h");
    trick.AddTrickCard(CorvaneCard(12, 1));  // a full record ignores more cards
    EXPECT_EQ(trick.numCardsInTrick, 4);

    CorvaneModelTrickRecord left(0, CorvaneCard::SUIT_HEARTS, false);
    for (auto& c : CorvaneCardList::FromString("Ah Jd")) left.AddTrickCard(c);
    // The two questions are not interchangeable: for the left bower over the ace of trump the list
    // is empty, while DidCardTrumpAnyCard says yes.
    EXPECT_EQ(left.GetAllCardsTrumpedByCard(CorvaneCard(11, CorvaneCard::SUIT_DIAMONDS)).Count(), 0);
    EXPECT_TRUE(left.DidCardTrumpAnyCard(CorvaneCard(11, CorvaneCard::SUIT_DIAMONDS)));

    // Both messages are announced before the calls that cause them. Seats run from 0 to 3, so
    // player 4 gets index -1 and the lookup by that index gives no card.
    ExpectError("GetCardIndexForPlayerIndex() has invalid argPlayerIndex(4) or leadPlayerIndex(0)");
    ExpectError("GetCardForPlayer() has invalid card index: -1");
    EXPECT_EQ(left.GetCardIndexForPlayerIndex(4), -1);
    EXPECT_FALSE(left.GetCardForPlayerIndex(4).has_value());
}

TEST(CorvaneModelScoring, HistoryLagsARoundAndLoadingCountsIt) {
    auto score = MakeShared<CorvaneModelTeamScore>();
    for (int points : {1, 2, 1}) {
        CorvaneTeamRoundResult r;
        r.roundScore = points;
        score->UpdateForRoundEnd(r);
    }
    // Each update first files the previous last score and then replaces it. Scores 1, 2, 1 file 0,
    // 1, 2, and the newest 1 is held only in lastRoundScore until the next round ends.
    EXPECT_EQ(*score->roundScoreHistory, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(score->lastRoundScore, 1);
    EXPECT_EQ(score->totalScore, 4);

    auto input = CorvaneModelGameInput::Default();
    input->teamScores = {score->Copy(), score->Copy()};
    CorvaneModelGame game;
    game.LoadGame(input);
    // With scores for both teams the index is worked out from the history: three entries make the
    // last scored round index 2. With only one team's score the stored 5 is kept.
    EXPECT_EQ(game.currentGameInput->roundScoredIndex, 2);

    auto single = CorvaneModelGameInput::Default();
    single->teamScores = {score->Copy()};
    single->roundScoredIndex = 5;
    game.LoadGame(single);
    EXPECT_EQ(game.currentGameInput->roundScoredIndex, 5);
    // An index without a team answers the game's shared empty score, not null.
    EXPECT_EQ(game.GetTeamScore(2), game.emptyTeamScore);
}

// Ten points win, and HasGameBeenWon is true whichever team gets there. A close loss needs the
// user's team to have lost: 6-10 counts, 5-10 does not, and 11-9 is a win.
TEST(CorvaneModelScoring, WinsAndCloseLosses) {
    struct Case {
        int user, opponents;
        bool won, closeLoss;
    };
    const Case cases[] = {{6, 10, true, true},  {5, 10, true, false}, {7, 11, true, true},
                          {11, 9, true, false}, {9, 8, false, false}, {10, 3, true, false}};
    for (auto& c : cases) {
        auto game = NewGame();
        game->GetTeamScore(0)->totalScore = c.user;
        game->GetTeamScore(1)->totalScore = c.opponents;
        EXPECT_EQ(game->HasGameBeenWon(), c.won) << c.user << "-" << c.opponents;
        EXPECT_EQ(game->WasGameACloseLoss(), c.closeLoss) << c.user << "-" << c.opponents;
    }
    // No game loaded, no winner, whatever the scores say.
    CorvaneModelGame unloaded;
    unloaded.emptyTeamScore->totalScore = 99;
    EXPECT_FALSE(unloaded.HasGameBeenWon());
}

namespace {
// Plays a whole round with the first playable card; answers the inputs handed in.
TavoModelInputList<CorvaneModelInput> PlayOut(CorvaneModelRound& round, int namer, bool alone) {
    // The list holds each input in the order it was fed, so together with the same round input it
    // rebuilds the round.
    TavoModelInputList<CorvaneModelInput> inputs;
    auto feed = [&](const Shared<CorvaneModelInput>& in) {
        inputs.Add(in);
        Feed(round, in);
    };
    Advance(round);
    while (round.currentTurnPlayerIndex != namer) feed(CorvaneModelInput::MakeBid(0, false));
    // Every seat gets its turn within three passes, so this bid still falls in the first bidding
    // round, where the upcard's suit is the one to name.
    feed(CorvaneModelInput::MakeBid(round.GetUpcard()->suit, alone));
    while (!round.IsRoundOver()) {
        // Asked before the input is built, since a discard and a played card are addressed to
        // different stacks.
        bool discard = round.IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
        feed(CardInput(round, *round.GetActiveHand()->playableCards[0], discard));
    }
    return inputs;
}
}  // namespace

TEST(CorvaneModelResume, AReplayedRoundScoresOnceAndRestoresItsFlags) {
    Table t;
    auto& round = t.Start(3);
    auto inputs = PlayOut(round, 1, false);
    int totals[2] = {t.game->GetTeamScore(0)->totalScore, t.game->GetTeamScore(1)->totalScore};
    // Index 0 stands for round number 1, so this round counts as scored before it is resumed.
    EXPECT_EQ(t.game->currentGameInput->roundScoredIndex, 0);

    // Resumed after its result was applied: complete again, scores untouched.
    t.game->LoadRoundWithInput(t.game->currentRoundInput, inputs);
    EXPECT_TRUE(t.game->currentRound()->IsRoundOver());
    EXPECT_EQ(t.game->GetTeamScore(0)->totalScore, totals[0]);
    EXPECT_EQ(t.game->GetTeamScore(1)->totalScore, totals[1]);
    // A load moves the round it replaces into the list of previous rounds; the reload below does
    // the same and makes it two.
    EXPECT_EQ(t.game->optionalPreviousRounds.size(), 1u);
    t.game->ReloadCurrentRoundWithInput();
    EXPECT_EQ(t.game->optionalPreviousRounds.size(), 2u);
    EXPECT_EQ(t.game->currentRound()->inputHistory.Count(), inputs.Count());
}

TEST(CorvaneModelResume, TheTrumpLedFlagComesBackFromTheTricks) {
    // Hearts named in round two by player 0, who then leads a trump; below, a club.
    for (auto [lead, led] : {std::pair{"Ah", true}, std::pair{"Jh", true}}) {
        Table t;
        auto& round = t.Start(3);
        TavoModelInputList<CorvaneModelInput> inputs;
        for (int i = 0; i < 4; ++i) inputs.Add(CorvaneModelInput::MakeBid(0, false));
        inputs.Add(CorvaneModelInput::MakeBid(CorvaneCard::SUIT_HEARTS, false));
        CorvaneCard card;
        card.SetFromString(lead);
        inputs.Add(CorvaneModelInput::MakeCard(card, 0, CorvaneModelConsts::STACK_TYPE_TRICK(0)));
        // These inputs were never fed to the live round, so its flag is still false and a true
        // after the load must come from the replay.
        ASSERT_FALSE(round.trumpHasBeenLeadSuit);
        t.game->LoadRoundWithInput(t.game->currentRoundInput, inputs);
        EXPECT_EQ(t.game->currentRound()->trumpHasBeenLeadSuit, led) << lead;
    }
    Table plain;
    // Player 0 holds the nine of clubs here, so hearts can be trump without being led. The replay
    // then stops with the turn on player 1.
    plain.game->StartNewRound(RoundInput(
        DeckForHands({"9c Kh Qh Th 9h", "Ac Ad Kd Qd Td", "Kc Tc Js Ts As", "Ah 9s Qs Ks Jh"}, "Qc Jc 9d Jd"), 3, 1));
    TavoModelInputList<CorvaneModelInput> inputs;
    for (int i = 0; i < 4; ++i) inputs.Add(CorvaneModelInput::MakeBid(0, false));
    inputs.Add(CorvaneModelInput::MakeBid(CorvaneCard::SUIT_HEARTS, false));
    inputs.Add(CorvaneModelInput::MakeCard(CorvaneCard(9, CorvaneCard::SUIT_CLUBS), 0, 8));
    plain.game->LoadRoundWithInput(plain.game->currentRoundInput, inputs);
    EXPECT_FALSE(plain.game->currentRound()->trumpHasBeenLeadSuit);
    EXPECT_EQ(plain.game->currentRound()->currentTurnPlayerIndex, 1);
}

TEST(CorvaneModelResume, ARefusedInputEndsTheResumeAndClearsTheReplayFlag) {
    Table t;
    auto& round = t.Start(3);
    auto inputs = PlayOut(round, 1, false);
    TavoModelInputList<CorvaneModelInput> bad;
    // The first input is a valid pass, so the replay is already under way when the bad bid makes
    // it throw. The replay flag must be cleared on that path too, or later play would be taken for
    // a replay.
    bad.Add(inputs.At(0));
    bad.Add(CorvaneModelInput::MakeBid(-1, false));
    EXPECT_THROW(t.game->LoadRoundWithInput(t.game->currentRoundInput, bad), TavoModelResumeException);
    EXPECT_FALSE(t.game->isResimulatingInput());

    // An empty list is a valid resume: the round is dealt afresh from its input and runs on to the
    // first bid, even after the failed load.
    TavoModelInputList<CorvaneModelInput> none;
    t.game->LoadRoundWithInput(t.game->currentRoundInput, none);
    EXPECT_TRUE(t.game->currentRound()->IsWaitingForInputOfType<CorvaneModelPhaseBid>());
}

TEST(CorvaneModelResume, GoingAloneSurvivesACopiedInput) {
    auto alone = CorvaneModelInput::MakeBid(CorvaneCard::SUIT_CLUBS, true);
    CorvaneModelInput copy;
    // Going alone must travel with the copied data; otherwise a stored bid would come back as one
    // with a partner.
    copy.PopulateWithData(*alone);
    EXPECT_TRUE(copy.IsGoingAlone());
    EXPECT_TRUE(copy.EqualsValue(alone.get()));
    EXPECT_EQ(copy.GetReadableInputCode(), "BID");
}

TEST(CorvaneModelResume, TheDiscardViewWaitsForTheEndOfAReplay) {
    struct Case {
        int inputs;      // how many of the recorded inputs are replayed
        int viewsAfter;  // discard views offered by the replay
    };
    // The user deals and player 1 orders up at once: input 0 is the order-up, input 1 the user's discard.
    Table live;
    RecordingController controller;
    // The controller has to be set before the round starts, because the round notes the number of
    // completed games at that moment.
    live.game->SetController(&controller);
    auto& round = live.Start(0);
    auto inputs = PlayOut(round, 1, false);
    EXPECT_EQ(controller.altDiscardViews, 1);  // offered once when the user's discard came up in play
    EXPECT_EQ(round.gamesCompletedAtRoundStart, 7);

    // A replay of one input stops at the user's open discard, so the view is offered once at the
    // end. With two or more inputs the discard was already answered, and offering the view would
    // ask for a past choice.
    const Case cases[] = {{1, 1}, {2, 0}, {static_cast<int>(inputs.Count()), 0}};
    for (auto& c : cases) {
        controller.altDiscardViews = 0;
        TavoModelInputList<CorvaneModelInput> part;
        for (int i = 0; i < c.inputs; ++i) part.Add(inputs.At(i));
        live.game->LoadRoundWithInput(live.game->currentRoundInput, part);
        EXPECT_EQ(controller.altDiscardViews, c.viewsAfter) << c.inputs << " inputs";
    }
    controller.oneTap = true;
    controller.altDiscardViews = 0;
    TavoModelInputList<CorvaneModelInput> first;
    first.Add(inputs.At(0));
    // The replay stops at the same open discard, but with one-tap discard on no view is offered.
    live.game->LoadRoundWithInput(live.game->currentRoundInput, first);
    EXPECT_EQ(controller.altDiscardViews, 0);
}

TEST(CorvaneModelCopy, ACopyPlaysOnWithoutTouchingTheOriginal) {
    Table t;
    auto& round = t.Start(3);
    Bid(round, CorvaneCard::SUIT_CLUBS, true);  // player 0 orders up alone
    Play(round, "Td");                          // the dealer discards
    // The copy is taken in mid-trick, with one card on the table. The hands helper below reads the
    // leading card and needs it to be there.
    Play(round, round.GetActiveHand()->playableCards[0]->ToString());

    CorvaneModelGame copy;
    copy.CloneFrom(*t.game);
    auto& c = *copy.currentRound();
    // Links inside the copy must lead to the copy's own objects: the round points to the new game,
    // and a player's hand is the very stack the copied round uses.
    EXPECT_EQ(c.game, &copy);
    EXPECT_EQ(copy.PlayerAt(2)->hand, c.hands[2]);
    EXPECT_EQ(c.currentTrick->GetTrumpSuit(), CorvaneCard::SUIT_CLUBS);
    EXPECT_TRUE(c.currentTrick->someoneGoingAlone());
    EXPECT_EQ(c.actionHistory.size(), round.actionHistory.size());
    EXPECT_EQ(c.GetActiveHand()->playableCards, round.GetActiveHand()->playableCards);
    EXPECT_TRUE(copy.AreCurrentScoresForPlayerEqual(0, 0, t.game.get()));

    auto hands = [](const CorvaneModelRound& r) {
        std::string s;
        for (auto& h : r.hands) s += h->allCards.ToString() + "|";
        return s + r.currentTrick->GetLeadingCard()->ToString();
    };
    // Hands and leading card are written out as text before the copy plays on, so a card shared by
    // mistake would show as a difference.
    std::string before = hands(round);
    size_t actions = round.actionHistory.size();
    Play(c, c.GetActiveHand()->playableCards[0]->ToString());
    EXPECT_EQ(hands(round), before);
    EXPECT_EQ(round.actionHistory.size(), actions);
    EXPECT_GT(c.actionHistory.size(), actions);
}

TEST(CorvaneModelConsts, StacksSeatsAndArtOutsideTheTables) {
    EXPECT_FALSE(CorvaneModelConsts::IsCollectStackType(3));
    EXPECT_FALSE(CorvaneModelConsts::IsCollectStackType(8));
    EXPECT_TRUE(CorvaneModelConsts::IsTrickStackType(11));
    EXPECT_EQ(CorvaneModelConsts::STACK_TYPE_DISCARD(2), 14);
    EXPECT_FALSE(CorvaneModelConsts::GetBidSuitIcon(0, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f)));
    EXPECT_FALSE(CorvaneModelConsts::GetRoundResultsCelebrationMedal(5, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f)));
    EXPECT_EQ(CorvaneModelConsts::GetLockInTrumpSuitIconPath(2), "Images/img_trump_suits/TOKEN_0001_DIAMOND_FULL");

    CorvaneModelStack stack(4);
    // Empty slots keep their place in a stack: five slots hold three real cards. Places from the
    // top start at 0 with the card added last, so 5 lies past the end and gives no card.
    for (auto& c :
         CorvaneCardList{std::nullopt, CorvaneCard(1, 1), std::nullopt, CorvaneCard(9, 2), CorvaneCard(10, 3)})
        stack.AddCard(c);
    EXPECT_EQ(stack.GetNumberOfCards(), 3);
    EXPECT_EQ(stack.allCards.Count(), 5);
    EXPECT_FALSE(stack.GetCardFromTop(5).has_value());
    EXPECT_EQ(stack.GetCardFromTop(0), CorvaneCard(10, 3));

    CorvaneModelPlayer player;
    // Zero in bidOne is a pass and a suit in bidTwo marks the second round, so both answers are
    // true at once.
    player.corvaneBid.bidOne = 0;
    player.corvaneBid.bidTwo = 3;
    EXPECT_TRUE(player.corvaneBid.IsBidAPass());
    EXPECT_TRUE(player.corvaneBid.IsBidSecondRound());
    EXPECT_TRUE(player.hasPlacedBid());
    player.collect = MakeShared<CorvaneModelStack>(4);
    for (int i = 0; i < 9; ++i) player.collect->AddCard(CorvaneCard(9, 1));
    // The argument sets the size of a trick: three cards with one player sitting out, else four.
    // Nine cards make 9/3 = 3 tricks, or 9/4 = 2 with the odd card dropped.
    EXPECT_EQ(player.GetNumTricksTaken(true), 3);
    EXPECT_EQ(player.GetNumTricksTaken(false), 2);
}
