// The ladder on a small configuration: a fresh tier, standings and their ties, league points per
// partnership, promotion, refills, the daily simulation and its clock, restarts, repairs and migration.
#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "LadderFixture.h"
#include "cardtable/logic/TavoDealDataAsset.h"
#include "cardtable/logic/TavoSuspendedGame.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/base/Format.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "util/core/KivoUtil.h"

namespace {

// A set drops repeats, so a result as large as the list proves that no participant appears twice.
// A null entry counts as -1, which lets a broken list be compared without a crash.
std::set<int> Ids(const TavoLeaguesManager::ParticipantList& list) {
    std::set<int> ids;
    for (const auto& p : list) ids.insert(p ? p->uniqueId() : -1);
    return ids;
}

TEST_F(LadderTest, AFirstStartGivesAFullTierAndANextGameWithTheUserLastAmongZeros) {
    auto& l = Start();
    ASSERT_EQ(l.sortedParticipantsInTier.size(), 10u);
    EXPECT_EQ(Ids(l.sortedParticipantsInTier).size(), 10u);
    ASSERT_EQ(l.activeLeaguesPlayers.size(), 4u);
    // Seat 0 belongs to the user, and the seat holds the very record of the standings, not a copy.
    // Other tests rely on this when they take seat 2 as the partner and seats 1 and 3 as
    // opponents.
    EXPECT_EQ(l.activeLeaguesPlayers[0], l.humanPlayerParticipantData);
    EXPECT_EQ(Ids(l.activeLeaguesPlayers).size(), 4u);
    // Starting points: index i about 10 × i, within ±5, never negative; the user stays at 0.
    EXPECT_EQ(User().currentPoints, 0);
    // The bound of 100 is the first tier's threshold: a computer participant starting above it
    // would already have finished the tier.
    for (const auto& p : l.sortedParticipantsInTier) {
        EXPECT_GE(p->currentPoints, 0);
        EXPECT_LE(p->currentPoints, 100);
    }
    // With 0 points the user sorts after every computer participant that also has 0.
    for (const auto& p : l.sortedParticipantsInTier)
        if (!p->isHumanPlayer && p->currentPoints == 0) EXPECT_LT(p->currentRankInTier, User().currentRankInTier);
    // Ranks count from 1 while the list counts from 0, so the record at index 0 must carry rank 1.
    for (size_t i = 0; i < l.sortedParticipantsInTier.size(); ++i)
        EXPECT_EQ(l.sortedParticipantsInTier[i]->currentRankInTier, static_cast<int>(i) + 1);
}

// Calls the comparison directly, without a ladder. Points decide first, then the rule for the
// user, and the previous rank only between two computer participants. In the fourth case the user
// loses a tie at 0 despite the better previous rank, and in the fifth wins one at 5 despite the
// worse.
TEST(LadderOrder, EqualPointsFollowTheUserRuleThenThePreviousRank) {
    struct Case {
        int aPoints, aPrevRank;
        bool aUser;
        int bPoints, bPrevRank;
        bool bUser;
        bool aFirst;
    };
    const Case cases[] = {
        {20, 5, false, 10, 1, false, true},  // more points first
        {5, 2, false, 5, 1, false, false},   // equal: lower previous rank first
        {5, 1, false, 5, 2, false, true},
        {0, 1, true, 0, 9, false, false},  // the user with 0 sorts after an equal participant
        {5, 9, true, 5, 1, false, true},   // the user with points sorts before
        {0, 3, false, 0, 1, true, true},
        {7, 3, false, 7, 1, true, false},
    };
    for (const Case& c : cases) {
        // The ids differ within each pair, 1 for a user and 20 or 21 for the others, so the two
        // records never stand for the same participant.
        TavoLeaguesParticipantData a(c.aUser, c.aPoints, TavoLeaguesParticipantDefinition::Make(c.aUser ? 1 : 20, "a"));
        TavoLeaguesParticipantData b(c.bUser, c.bPoints, TavoLeaguesParticipantDefinition::Make(c.bUser ? 1 : 21, "b"));
        a.previousRankInTier = c.aPrevRank;
        b.previousRankInTier = c.bPrevRank;
        EXPECT_EQ(TavoLeaguesParticipantData::ComparisonCurrentPoints(a, b), c.aFirst)
            << c.aPoints << "/" << c.aPrevRank << " vs " << c.bPoints << "/" << c.bPrevRank;
        // A record must not sort before itself. Standard sorting needs a strict order, and a
        // comparison that answers true for equal elements makes its behaviour undefined.
        EXPECT_FALSE(TavoLeaguesParticipantData::ComparisonCurrentPoints(a, a));
    }
}

TEST_F(LadderTest, PartnershipsShareAPlaceAndLossesStopAtZero) {
    auto& l = Start();
    auto players = l.activeLeaguesPlayers;
    // Five points are fewer than a loss costs, so this opponent shows the stop at zero: 5 - 10
    // becomes 0.
    players[1]->SetPoints(5, false, 0);
    // The partner starts with random points, so the gain can only be checked against a value read
    // before the game.
    int partnerBefore = players[2]->currentPoints;
    PlayGame(true);
    EXPECT_EQ(User().currentPoints, 30);
    EXPECT_EQ(User().pointsReceivedInLastGame, 30);
    EXPECT_EQ(players[2]->currentPoints, partnerBefore + 30);
    EXPECT_EQ(players[1]->currentPoints, 0);
    EXPECT_EQ(players[1]->previousPoints, 5);
    // The record keeps the full -10 of the table although only 5 points could be taken. Whoever
    // shows this number must not expect it to equal the change in points.
    EXPECT_EQ(players[1]->pointsReceivedInLastGame, -10);
    EXPECT_EQ(l.GetPlayersTotalTierPoints(), 30);
    EXPECT_TRUE(l.hasCompletedTutorialGame);
    // The game is counted and the day is marked. The daily simulation later uses both to decide
    // whether it is due and how many games it plays.
    EXPECT_EQ(l.numGamesPlayedSinceLastDailyBotProgression, 1);
    EXPECT_EQ(l.lastDailyBotProgressDateTime, TavoLeaguesManager::Today());
    EXPECT_TRUE(l.lastMatchResult.WasWinner());
    // Both opponents lost, but the match result names one of them, the one in seat 1.
    EXPECT_EQ(l.lastMatchResult.GetOptionalOpponentParticipantId(), players[1]->uniqueId());

    // The flag guards the points: processing again changes nothing.
    l.ProcessPendingLeaguesResultsIfNeeded({10, 6, 10, 6});
    EXPECT_EQ(User().currentPoints, 30);

    // A loss takes points away but never lowers the total of tier points earned.
    players = l.activeLeaguesPlayers;
    // The second game takes the user from 30 to 20, while the total of earned tier points stays at
    // 30.
    PlayGame(false);
    EXPECT_EQ(User().currentPoints, 20);
    EXPECT_EQ(l.GetPlayersTotalTierPoints(), 30);
}

TEST_F(LadderTest, EqualGameTotalsRankTheUserFirstThenTheEarlierSeat) {
    auto& l = Start();
    // Seats 1 and 3 have 9 and lead, with seat 1 first as the earlier one. Seats 0 and 2 follow
    // with 5, the user ahead. The first two of the ranking share placement 0 and the last two
    // placement 1.
    auto ranked = l.GetRankedLeaguesPlayersByTotalScores({5, 9, 5, 9});
    ASSERT_EQ(ranked.size(), 4u);
    EXPECT_EQ(ranked[0], l.activeLeaguesPlayers[1]);
    EXPECT_EQ(ranked[1], l.activeLeaguesPlayers[3]);
    EXPECT_EQ(ranked[2], l.activeLeaguesPlayers[0]);
    EXPECT_EQ(ranked[3], l.activeLeaguesPlayers[2]);
    const std::vector<int> placements{0, 0, 1, 1};
    for (size_t i = 0; i < ranked.size(); ++i)
        EXPECT_EQ(l.GetPlacementByPlayerFromRankedLeaguesPlayers(*ranked[i], ranked), placements[i]);
    {
        // The table pays two placements, index 0 for a win and 1 for a loss. Index 2 is reported
        // as an error and pays 0 instead of reading past the end.
        ExpectErrors guard("Placement exceeds number of placements");
        EXPECT_EQ(l.GetPointsForGameResultPlacement(2), 0);
    }
}

// Gives the tournament manager inert answers: no rules, no banner text and no runner. No
// tournament is played, so what the points test sees comes from the manager being registered and
// from the type of the deal.
class StandInTourneyManager : public TavoTimedTourneyManager {
  public:
    using TavoTimedTourneyManager::TavoTimedTourneyManager;
    int GetGamePlacementOnLastTournamentGame() override { return 0; }
    void CancelAndCleanupActiveTournamentGame() override {}
    const TavoIModelRules* GetTournamentRules() override { return nullptr; }
    std::string GetPlayfieldBannerSubText() override { return {}; }

  protected:
    Shared<TavoTimedTourneyEventInstance> CreateRunner(const std::string&) override { return nullptr; }
};

// With the daily tournament laid, its own match is scored by the tournament: a lost one costs nothing.
// Any other league deal, and the computer participants' daily games, pay what the table says.
TEST_F(LadderTest, ATournamentsLostMatchCostsNoPointsAndOtherGamesPayTheTable) {
    auto& l = Start();
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    Node* events = Node::Create("Events");
    // The node is switched off while the component is added, so the configuration is in place
    // before the node becomes active.
    events->SetActive(false);
    auto* collection = events->AddComponent<TavoDynamicEventCollectionManager>();
    collection->configuration = DataAsset::Create<TavoDynamicEventCollectionConfiguration>();
    events->SetActive(true);
    collection->AddEventManager(
        MakeShared<StandInTourneyManager>(DataAsset::Create<TavoTimedTourneyScheduleDefinition>()));
    auto deal = MakeShared<CorvaneDeal>();
    deal->isLeaguesDeal = true;
    // The deal is put on the table once. The loop below changes the type on this same object, so
    // each case sees the new type without laying the deal again.
    logic->logicState()->setCurrDealBase(deal);

    struct Case {
        KivoDealBase::Type type;
        int won, lost;
    };
    for (const Case& c :
         {Case{KivoDealBase::Type::Random, 30, -10}, Case{KivoDealBase::Type::TimedTourneyGame, 30, 0}}) {
        deal->type = c.type;
        EXPECT_EQ(l.GetPointsForGameResultPlacement(0), c.won) << static_cast<int>(c.type);
        EXPECT_EQ(l.GetPointsForGameResultPlacement(1), c.lost) << static_cast<int>(c.type);
        // Each case starts again from 50, enough to pay a loss in full: the ordinary deal ends at
        // 40 and the tournament's at 50. Placement 1 is the losing one.
        User().SetPoints(50, false, 0);
        l.UpdateLeaguesPointsForHumanPlayer(1);
        EXPECT_EQ(User().currentPoints, 50 + c.lost) << static_cast<int>(c.type);
        EXPECT_EQ(User().pointsReceivedInLastGame, c.lost) << static_cast<int>(c.type);
    }

    // The day's simulated games among computer participants pay the table, the tournament's deal on the table
    // or not: each gives two winners 30 and two losers -10.
    for (const auto& p : l.sortedParticipantsInTier) p->SetPoints(p->isHumanPlayer ? 0 : 50, false, 0);
    auto total = [&] {
        int sum = 0;
        for (const auto& p : l.sortedParticipantsInTier) sum += p->currentPoints;
        return sum;
    };
    // One game was counted today and the clock then moves on a day, which makes the simulation
    // due. With the tier's modifier of 1.5, one counted game leads to one simulated game.
    const int before = total();
    l.lastDailyBotProgressDateTime = TavoLeaguesManager::Today();
    l.numGamesPlayedSinceLastDailyBotProgression = 1;
    NextDay();
    l.UpdateDailyBotProgressIfNeeded();
    // One game adds 30 + 30 - 10 - 10 = 40. If the tournament's free loss reached the simulation,
    // the sum would be 60. All start at 50, so no loss is cut short at zero.
    EXPECT_EQ(total() - before, 40);
    EXPECT_EQ(l.GetPointsForGameResultPlacement(1), 0) << "the match itself is the tournament's again";
    // The base class's TearDown doesn't clear the scene, so the game logic, the game manager and
    // the events node are removed here before another test runs.
    SceneManager::instance().Reset();
}

TEST_F(LadderTest, PromotionClimbsEveryThresholdReachedAndCarriesTheQualifyingBots) {
    auto& l = Start();
    // Three computer participants beyond the first threshold will qualify for the next tier.
    std::vector<Shared<TavoLeaguesParticipantData>> qualifying;
    for (const auto& p : l.sortedParticipantsInTier)
        if (!p->isHumanPlayer && qualifying.size() < 3) qualifying.push_back(p);
    // The three get 210, 211 and 212 points: past the 200 that completes tier 1 but short of the
    // 300 of tier 2, so they belong in the tier the user is about to reach.
    for (size_t i = 0; i < qualifying.size(); ++i) qualifying[i]->SetPoints(210 + static_cast<int>(i), false, 0);
    // With thresholds 100, 200 and 300, a user on 250 has completed tiers 0 and 1 and must land in
    // tier 2. A promotion that climbs a single step would stop at tier 1.
    User().SetPoints(250, true, 0);
    ASSERT_TRUE(User().ShouldPromote());

    bool shown = false;
    {
        // The new tier's fanfare is asked for; this rig has no sound table.
        ExpectErrors noSounds("Leagues | audio hooks are not defined.");
        l.CheckForMissedPromotionFlow([&](bool promoted) { shown = promoted; });
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(l.humanPlayerCurrentLeagueTier, 2);
    EXPECT_TRUE(User().isPromoting);
    // Points run on through the tiers and are not reset on promotion, which is why thresholds are
    // running totals.
    EXPECT_EQ(User().currentPoints, 250);
    ASSERT_EQ(l.sortedParticipantsInTier.size(), 10u);
    EXPECT_EQ(Ids(l.sortedParticipantsInTier).size(), 10u);
    // The qualifying participants (the last one too) moved up with their points and marks.
    for (const auto& q : qualifying) {
        auto found = l.GetParticipantByUniqueId(q->uniqueId());
        ASSERT_TRUE(found) << q->uniqueId();
        // This compares pointers: the record itself moves up. A new record with the same id would
        // lose the marks and break references held elsewhere.
        EXPECT_EQ(found, q);
        EXPECT_TRUE(found->isPromoting);
        EXPECT_GE(found->currentPoints, 210);
    }
    // The others start from the new tier's entry points, spread below its threshold.
    for (const auto& p : l.sortedParticipantsInTier) {
        if (p->isHumanPlayer || p->isPromoting) continue;
        // Tier 2 is entered at 200, the threshold of tier 1, and completed at 300. With a spread
        // of 5 either way, starting points run from 195 to 304.
        EXPECT_GE(p->currentPoints, 200 - 5);
        EXPECT_LT(p->currentPoints, 300 + 5);
    }
    ASSERT_EQ(l.activeLeaguesPlayers.size(), 4u);
    // The next game's seats must be drawn again after a promotion, since the old seats could name
    // participants left behind in the lower tier.
    for (const auto& p : l.activeLeaguesPlayers) EXPECT_TRUE(l.GetParticipantByUniqueId(p->uniqueId()));
    // Those met in the old tier are remembered, and none of them is in the new one.
    EXPECT_FALSE(l.botsSeenByPlayer.empty());
    for (const auto& d : l.botsSeenByPlayer) EXPECT_FALSE(l.GetParticipantByUniqueId(d->uniqueId));
}

TEST_F(LadderTest, AGameThatDoesNotPromoteTheUserSendsQualifyingBotsUpAndRefillsFromTheSeenList) {
    auto& l = Start();
    // Nine of the pool's 40 computer participants are in the tier, so there are always two outside
    // it to put on the seen list.
    std::vector<Shared<TavoLeaguesParticipantDefinition>> away;
    for (const auto& d : config->participantDefinitions)
        if (!l.GetParticipantByUniqueId(d->uniqueId) && away.size() < 2) away.push_back(d);
    auto older = away[0], newer = away[1];
    l.botsSeenByPlayer = {older, newer};
    std::vector<int> leaving;
    for (const auto& p : l.sortedParticipantsInTier) {
        // Only participants without a seat are given 150 points. The game pays those at the table,
        // so seated ones would not keep the score that qualifies them.
        bool seated =
            std::find(l.activeLeaguesPlayers.begin(), l.activeLeaguesPlayers.end(), p) != l.activeLeaguesPlayers.end();
        if (!seated && leaving.size() < 2) {
            p->SetPoints(150, false, 0);
            leaving.push_back(p->uniqueId());
        }
    }
    // The user loses and stays in the tier, yet the game still moves up the two participants on
    // 150, past the threshold of 100, and their places are filled at once.
    PlayGame(false);
    ASSERT_EQ(l.sortedParticipantsInTier.size(), 10u);
    for (int id : leaving) {
        EXPECT_FALSE(l.GetParticipantByUniqueId(id));
        EXPECT_TRUE(std::any_of(l.botsPromotedSeenByPlayer.begin(), l.botsPromotedSeenByPlayer.end(),
                                [&](const auto& d) { return d->uniqueId == id; }));
    }
    // The list is empty because both remembered participants were used as refills; one who is back
    // in the tier must not stay listed as seen earlier.
    EXPECT_TRUE(l.botsSeenByPlayer.empty());
    for (const auto& d : {older, newer}) {
        auto record = l.GetParticipantByUniqueId(d->uniqueId);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->currentPoints, 0);
        // Among computer participants with the same points the newcomers come last.
        for (const auto& p : l.sortedParticipantsInTier)
            if (!p->isHumanPlayer && p->currentPoints == 0 && p->previousRankInTier <= 10)
                EXPECT_LT(p->currentRankInTier, record->currentRankInTier);
    }
}

TEST_F(LadderTest, TheDailySimulationPlaysTheTiersNumberOfGamesOncePerDay) {
    struct Case {
        float modifier;
        int max, gamesPlayed, expectedGames;
    };
    // The results follow the whole part of the modifier: 1.5 with 3 games gives 3 and 1.9 with 2
    // games gives 2. A modifier of 0.5 still gives one game, 4 with 5 games is cut from 20 to the
    // maximum of 10, and a maximum of 0 allows none.
    const Case cases[] = {{1.5f, 10, 3, 3}, {0.5f, 10, 5, 1}, {4, 10, 5, 10}, {1.9f, 10, 2, 2}, {2, 0, 3, 0}};
    for (const Case& c : cases) {
        // A threshold of 100000 keeps everyone in the tier, so the total changes through simulated
        // games alone. The second gem group makes tier A an ordinary tier of ten, not the final
        // one.
        config = MakeConfiguration({{"A", 100000, c.modifier, c.max}, {"B", 200000}});
        store.DeleteAll();
        auto& l = Start();
        // With 1000 points each, ten lost games cost at most 100, so no loss is cut at zero and
        // the sum stays an exact count of games.
        for (const auto& p : l.sortedParticipantsInTier) p->SetPoints(p->isHumanPlayer ? 0 : 1000, false, 0);
        // Those seated for the user's next game sit out the simulation. Their points are noted by
        // id here and must be unchanged after the day's games.
        auto seated = l.activeLeaguesPlayers;
        std::map<int, int> seatedPoints;
        for (const auto& p : seated) seatedPoints[p->uniqueId()] = p->currentPoints;
        l.lastDailyBotProgressDateTime = TavoLeaguesManager::Today();
        l.numGamesPlayedSinceLastDailyBotProgression = c.gamesPlayed;
        auto total = [&] {
            int sum = 0;
            for (const auto& p : l.sortedParticipantsInTier) sum += p->currentPoints;
            return sum;
        };
        int before = total();
        l.UpdateDailyBotProgressIfNeeded();
        EXPECT_EQ(total(), before) << "not due on the same day";

        NextDay();
        l.UpdateDailyBotProgressIfNeeded();
        // Each simulated game gives two winners 30 and two losers -10 each.
        EXPECT_EQ(total() - before, 40 * c.expectedGames) << c.modifier << " x " << c.gamesPlayed;
        // The counter is cleared even in the case where the maximum of 0 let no game be played, so
        // games don't pile up for a later day.
        EXPECT_EQ(l.numGamesPlayedSinceLastDailyBotProgression, 0);
        EXPECT_EQ(l.lastDailyBotProgressDateTime, TavoLeaguesManager::Today());
        for (const auto& p : seated) EXPECT_EQ(p->currentPoints, seatedPoints[p->uniqueId()]);

        // No further games: neither a later restart that day nor a clock set back runs it again.
        int after = total();
        SaveAndRestart();
        NextDay(-3);
        ladder->UpdateDailyBotProgressIfNeeded();
        EXPECT_EQ(total(), after);
        NextDay(3);
    }
}

// The simulation needs two things: today differs from the marked day, and at least one game was
// played since the last run. An earlier day counts as different, so a clock set back can trigger
// it once but not again without a new game.
TEST_F(LadderTest, AClockSetBackWithNewGamesRunsOneSimulationOnlyAfterThoseGames) {
    auto& l = Start();
    PlayGame(true);
    EXPECT_EQ(l.numGamesPlayedSinceLastDailyBotProgression, 1);
    SaveAndRestart();  // same day: nothing
    EXPECT_EQ(ladder->numGamesPlayedSinceLastDailyBotProgression, 1);
    NextDay(-2);
    SaveAndRestart();  // an earlier day with a game played since: due
    EXPECT_EQ(ladder->numGamesPlayedSinceLastDailyBotProgression, 0);
    EXPECT_EQ(ladder->lastDailyBotProgressDateTime, TavoLeaguesManager::Today());
    DateTime marked = ladder->lastDailyBotProgressDateTime;
    NextDay(2);
    SaveAndRestart();  // back to the real day, no game since: nothing
    // The mark still shows the earlier day. A simulation run after the clock returned would have
    // moved it to 12 March.
    EXPECT_EQ(ladder->lastDailyBotProgressDateTime, marked);
}

TEST_F(LadderTest, AtTheLastTierOnlyATopThreeUserSeesTheBotsPlay) {
    // Two tiers with different gems make tier 1 the final group by itself, which is what gives it
    // twenty places.
    config = MakeConfiguration({{"A", 100}, {"B", 200}});
    auto& l = Start();
    l.AttemptLeagueRestoreToTier(1);
    ASSERT_TRUE(l.IsAtMaxLeagueTier());
    ASSERT_EQ(l.sortedParticipantsInTier.size(), 20u);
    // Everyone else has 500 and the user 0, so the user stands twentieth, far outside the top
    // three.
    for (const auto& p : l.sortedParticipantsInTier) p->SetPoints(p->isHumanPlayer ? 0 : 500, false, 0);
    l.UpdateRanking();
    l.lastDailyBotProgressDateTime = TavoLeaguesManager::Today();
    l.numGamesPlayedSinceLastDailyBotProgression = 3;
    l.scheduledWeeklyGrandMasterBotReplacementDateTime = DateTime::MinValue;
    auto bottom = l.sortedParticipantsInTier.back();
    ASSERT_TRUE(bottom->isHumanPlayer);
    NextDay();  // a Thursday
    l.UpdateDailyBotProgressIfNeeded();
    int sum = 0;
    for (const auto& p : l.sortedParticipantsInTier) sum += p->isHumanPlayer ? 0 : p->currentPoints;
    // Nineteen computer participants still hold 500 each. A single simulated game would have added
    // 40, and the counter is cleared below all the same.
    EXPECT_EQ(sum, 500 * 19);
    EXPECT_EQ(l.numGamesPlayedSinceLastDailyBotProgression, 0);

    // The weekly swap replaces the bottom participant (not the user) and keeps its points.
    User().SetPoints(1000, false, 0);
    l.UpdateRanking();
    // The pointer is kept across the swap because the record stays in the tier and only the
    // participant it stands for changes. That is how the points survive, while the id that leaves
    // is put at the front of the seen list.
    auto last = l.sortedParticipantsInTier.back();
    int lastId = last->uniqueId(), lastPoints = last->currentPoints;
    l.CheckForWeeklyGrandMasterTierBotReplacement();
    EXPECT_NE(last->uniqueId(), lastId);
    EXPECT_EQ(last->currentPoints, lastPoints);
    EXPECT_EQ(l.botsSeenByPlayer.front()->uniqueId, lastId);
    EXPECT_EQ(l.scheduledWeeklyGrandMasterBotReplacementDateTime, DateTime(2025, 3, 16));  // the coming Sunday
}

TEST_F(LadderTest, AtTheLastTierTheDaysGamesStopOnceTheUserLeavesTheTopThree) {
    config = MakeConfiguration({{"A", 100}, {"B", 200}});
    auto& l = Start();
    l.AttemptLeagueRestoreToTier(1);
    ASSERT_TRUE(l.IsAtMaxLeagueTier());
    // Two leaders and one more are seated for the next game; the user is third, just above the rest.
    std::vector<Shared<TavoLeaguesParticipantData>> bots;
    for (const auto& p : l.sortedParticipantsInTier)
        if (!p->isHumanPlayer) bots.push_back(p);
    for (const auto& p : bots) p->SetPoints(100, false, 0);
    bots[0]->SetPoints(300, false, 0);
    bots[1]->SetPoints(300, false, 0);
    User().SetPoints(105, false, 0);
    // Seated participants don't play in the simulation, so the two leaders on 300 keep their
    // points and the day's games are played among those on 100.
    l.SetActivePlayers({l.humanPlayerParticipantData, bots[0], bots[1], bots[2]});
    l.UpdateRanking();
    ASSERT_EQ(User().currentRankInTier, 3);
    l.lastDailyBotProgressDateTime = TavoLeaguesManager::Today();
    l.numGamesPlayedSinceLastDailyBotProgression = 5;
    auto total = [&] {
        int sum = 0;
        for (const auto& p : l.sortedParticipantsInTier) sum += p->currentPoints;
        return sum;
    };
    int before = total();
    NextDay();
    l.UpdateDailyBotProgressIfNeeded();
    // The first game's two winners pass the user, and the day's games end there.
    EXPECT_EQ(total() - before, 40);
    EXPECT_GT(User().currentRankInTier, 3);
    // The four games that were not played are dropped and not carried over to the next day.
    EXPECT_EQ(l.numGamesPlayedSinceLastDailyBotProgression, 0);
}

TEST_F(LadderTest, AClockSetBackDoesNotHoldTheWeeklySwapUntilTheDayItWasScheduledFor) {
    config = MakeConfiguration({{"A", 100}, {"B", 200}});
    auto& l = Start();
    l.AttemptLeagueRestoreToTier(1);
    ASSERT_TRUE(l.IsAtMaxLeagueTier());
    User().SetPoints(1000, false, 0);
    l.UpdateRanking();
    std::vector<Shared<TavoLeaguesParticipantData>> top(l.sortedParticipantsInTier.begin(),
                                                        l.sortedParticipantsInTier.begin() + 4);
    // The top four take the seats, so the participant at the bottom is not one of the next game's
    // players when the swap comes.
    l.SetActivePlayers(top);
    const Shared<TavoLeaguesParticipantData> bottom = l.sortedParticipantsInTier.back();
    // Tells whether the bottom record changed its participant since the last call. The id is the
    // lambda's own copy and is updated each time, so every call reports just the swaps made after
    // the previous one.
    auto swapped = [&, id = bottom->uniqueId()]() mutable {
        bool changed = bottom->uniqueId() != id;
        id = bottom->uniqueId();
        return changed;
    };

    // A swap run while the clock stood a year ahead schedules the next one for a Sunday then.
    NextDay(365);
    // The smallest date lies in the past on every clock, so the swap is due at once.
    l.scheduledWeeklyGrandMasterBotReplacementDateTime = DateTime::MinValue;
    l.CheckForWeeklyGrandMasterTierBotReplacement();
    ASSERT_TRUE(swapped());
    NextDay(-365);
    // The stored date is now about a year away. A swap is scheduled for the coming Sunday at the
    // latest, so a date this far ahead can only come from another clock setting and must not block
    // the swap.
    l.CheckForWeeklyGrandMasterTierBotReplacement();
    EXPECT_TRUE(swapped()) << "the clock set back lets the swap wait a year";
    EXPECT_EQ(l.scheduledWeeklyGrandMasterBotReplacementDateTime, DateTime(2025, 3, 16));
    // A swap scheduled in the coming week still waits for its day.
    l.CheckForWeeklyGrandMasterTierBotReplacement();
    // The next swap is set for 16 March and today is the 12th, so the same check now changes
    // nothing.
    EXPECT_FALSE(swapped());
}
TEST_F(LadderTest, ARestartKeepsTheStandingsAndOneRecordPerParticipant) {
    auto& l = Start();
    PlayGame(true);
    std::vector<std::pair<int, int>> before;
    // Pairs of id and points are kept in standing order, so one comparison after the restart
    // covers who is there, the points and the order.
    for (const auto& p : l.sortedParticipantsInTier) before.emplace_back(p->uniqueId(), p->currentPoints);
    std::vector<int> seats;
    for (const auto& p : l.activeLeaguesPlayers) seats.push_back(p->uniqueId());
    int total = l.GetPlayersTotalTierPoints();

    SaveAndRestart();
    std::vector<std::pair<int, int>> after;
    for (const auto& p : ladder->sortedParticipantsInTier) after.emplace_back(p->uniqueId(), p->currentPoints);
    EXPECT_EQ(after, before);
    EXPECT_EQ(ladder->GetPlayersTotalTierPoints(), total);
    ASSERT_EQ(ladder->activeLeaguesPlayers.size(), seats.size());
    for (size_t i = 0; i < seats.size(); ++i) {
        EXPECT_EQ(ladder->activeLeaguesPlayers[i]->uniqueId(), seats[i]);
        // The seats hold the tier's own records, so points given at the table show in the standings.
        EXPECT_EQ(ladder->activeLeaguesPlayers[i], ladder->GetParticipantByUniqueId(seats[i]));
    }
    // Seat 0, the user's own reference and the record in the standings must be one object after
    // loading. Separate copies would let points go to one and be shown from another.
    EXPECT_EQ(ladder->humanPlayerParticipantData, ladder->activeLeaguesPlayers[0]);
    // The 30 points won stay in the standings, but the note of what the last game paid does not
    // outlive the restart.
    EXPECT_EQ(User().pointsReceivedInLastGame, 0);
    EXPECT_FALSE(User().isPromoting);
}

TEST_F(LadderTest, ABrokenSaveIsRepairedWithItsMessages) {
    Start();
    // The edits below go straight into the saved data. Start then loads it without saving the
    // running ladder first, so the damage is not overwritten.
    ladder->SaveMyData(store);
    // Two records lost (their ids read as 0, which no participant has) and a next-game seat unset.
    int lost = 0;
    // The index is the slot in the save, which follows the standing. The user's slot is passed
    // over, so the two lost records belong to computer participants.
    for (size_t i = 0; i < ladder->sortedParticipantsInTier.size() && lost < 2; ++i) {
        if (ladder->sortedParticipantsInTier[i]->isHumanPlayer) continue;
        store.SetInt(Format("CurrentTierParticipantData_{0}ParticipantID", i), 0);
        ++lost;
    }
    store.SetInt("CurrentLeaguesGamePlayerIDs_2", -1);
    store.SetString("LeaguesHistoric_DATA", "{not json");
    {
        ExpectErrors guard({"Participant was unusable", "Generating new participants for tier",
                            "Loaded Active Player was invalid", "history archive was unreadable"});
        Start();
    }
    // Loading replaces what is unusable and keeps the rest: the two lost places and the open seat
    // are filled again, without a duplicate, and the unreadable history becomes an empty one.
    EXPECT_EQ(ladder->sortedParticipantsInTier.size(), 10u);
    EXPECT_EQ(Ids(ladder->sortedParticipantsInTier).size(), 10u);
    EXPECT_EQ(ladder->activeLeaguesPlayers.size(), 4u);
    EXPECT_TRUE(ladder->historicParticipantArchive.data.participants.empty());
}

TEST_F(LadderTest, OldSavesMoveIntoTheGrandMasterTiers) {
    config = MakeConfiguration(Tiers(25), 60);
    Start();
    // Tier i is completed at 100 × (i + 1) points, so 2250 passes tier 21 at 2200 but not tier 22
    // at 2300. Loading with the check pending must therefore move the user from 19 to 22.
    ladder->humanPlayerCurrentLeagueTier = 19;
    User().SetPoints(2250, false, 0);  // beyond the thresholds of tiers 19 (2000), 20 and 21 (2200)
    ladder->needsGMMigrationCheck = true;
    ladder->SaveMyData(store);
    Start();
    EXPECT_EQ(ladder->humanPlayerCurrentLeagueTier, 22);
    EXPECT_FALSE(ladder->needsGMMigrationCheck);

    // With 19 tiers the ladder ends at tier 18. Although 5000 points exceed every threshold, the
    // user stays in tier 17 and the check stays pending, because there are no later tiers to move
    // into.
    config = MakeConfiguration(Tiers(19), 60);
    store.DeleteAll();
    Start();
    ladder->humanPlayerCurrentLeagueTier = 17;
    User().SetPoints(5000, false, 0);
    ladder->SaveMyData(store);
    Start();
    EXPECT_EQ(ladder->humanPlayerCurrentLeagueTier, 17);
    EXPECT_TRUE(ladder->needsGMMigrationCheck);
}

TEST_F(LadderTest, TheRestoreLinkNeedsTheExactHashAndOnlyMovesUp) {
    auto& l = Start();
    {
        // No salt configured: no link is genuine.
        ExpectErrors guard("restore hash code does not match");
        l.leaguesTierRestoreSalt.clear();
        l.AttemptLeaguesRestoreFromUrl("3", KivoUtil::CalcMD5("3"));
    }
    l.leaguesTierRestoreSalt = "0f1e2d3c4b5a69";
    // The expected hash is taken over the tier's text followed by the salt. The tier must be part
    // of it, or one link would serve for any tier.
    std::string good = KivoUtil::CalcMD5("3" + l.leaguesTierRestoreSalt);
    std::string upper = good;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    {
        ExpectErrors guard("restore hash code does not match");
        // The same digest in capitals is refused, since the comparison is exact, and the user
        // stays in tier 0.
        l.AttemptLeaguesRestoreFromUrl("3", upper);
    }
    EXPECT_EQ(l.humanPlayerCurrentLeagueTier, 0);
    l.AttemptLeaguesRestoreFromUrl("3", good);
    EXPECT_EQ(l.humanPlayerCurrentLeagueTier, 3);
    EXPECT_EQ(User().currentPoints, 300);  // the threshold of tier 2
    EXPECT_EQ(l.sortedParticipantsInTier.size(), 10u);
    EXPECT_TRUE(l.willDisableNextAdDueToRestore);
    // Tier 2 is below the current tier 3, so the request is ignored. A restore can't take progress
    // away, even when an old link is opened again.
    l.AttemptLeagueRestoreToTier(2);
    EXPECT_EQ(l.humanPlayerCurrentLeagueTier, 3);
    std::string reason;
    // The restore holds back one ad. The first question answers no with its reason and uses up the
    // mark, so the second answers yes.
    EXPECT_FALSE(l.ShouldShowAdForDeal(nullptr, false, reason));
    EXPECT_EQ(reason, "RecentRestore");
    EXPECT_TRUE(l.ShouldShowAdForDeal(nullptr, false, reason));
}

TEST_F(LadderTest, NoRivalIsFoundWhenEveryOtherParticipantIsSeated) {
    auto& l = Start();
    // Seating the whole tier leaves nobody to pick as a rival. The search must then end with an
    // error and a null result instead of going on for ever.
    l.SetActivePlayers(l.sortedParticipantsInTier);
    {
        ExpectErrors guard("Could not randomly select a valid ranged participant");
        EXPECT_FALSE(l.GetActiveParticipantWithinXPositionsOfAppUser(2, true));
    }
    // With the user alone at the table, the neighbours in the standings are free again and a rival
    // is found.
    l.SetActivePlayers({l.humanPlayerParticipantData});
    EXPECT_TRUE(l.GetActiveParticipantWithinXPositionsOfAppUser(2, false));
}

TEST_F(LadderTest, TheNextGameChangesThePartnerAndDropsSeatsThatCannotBeFilled) {
    auto& l = Start();
    for (int round = 0; round < 5; ++round) {
        // The partner sits in seat 2. The id is read before the new draw, since the seats are
        // replaced, and five rounds make a partner kept by chance unlikely to go unnoticed.
        int partner = l.activeLeaguesPlayers[2]->uniqueId();
        l.GenerateNewNextMatchParticipants();
        ASSERT_EQ(l.activeLeaguesPlayers.size(), 4u);
        EXPECT_NE(l.activeLeaguesPlayers[2]->uniqueId(), partner);
    }
    // A tier with only two computer participants seats three players and no empty seat.
    config = MakeConfiguration(Tiers(6), 2);
    store.DeleteAll();
    {
        ExpectErrors guard({"Ran out of players while assigning", "Generating new participants for tier"});
        Start();
    }
    // The user and the two computer participants fill three seats. The fourth is left out of the
    // list altogether, so code that walks the seats meets no null.
    EXPECT_EQ(ladder->activeLeaguesPlayers.size(), 3u);
    for (const auto& p : ladder->activeLeaguesPlayers) EXPECT_TRUE(p);
}

TEST_F(LadderTest, AResetReplacementNeverDuplicatesAParticipant) {
    auto& l = Start();
    // Takes the best placed computer participant: the first record, or the second when the user
    // leads.
    auto record = l.sortedParticipantsInTier.front()->isHumanPlayer ? l.sortedParticipantsInTier[1]
                                                                    : l.sortedParticipantsInTier.front();
    int original = record->uniqueId();
    int rank = record->currentRankInTier;
    auto guest = TavoLeaguesParticipantDefinition::Make(100, "Guest");
    // The record stays in its place with its rank while another participant appears in it. The id
    // it had is remembered in the record, which is what the later reset relies on.
    record->OverrideParticipantWithReplacementDefinition(guest);
    EXPECT_EQ(record->uniqueIdBeforeReplacementOverride, original);
    EXPECT_EQ(record->currentRankInTier, rank);
    // Nothing seated the original elsewhere: it comes back.
    EXPECT_TRUE(record->ResetParticipantToOriginalDefinition());
    EXPECT_EQ(record->uniqueId(), original);

    // While replaced, the original joined the tier as a newcomer: a free participant steps in instead.
    record->OverrideParticipantWithReplacementDefinition(guest);
    Shared<TavoLeaguesParticipantData> other;
    for (const auto& p : l.sortedParticipantsInTier)
        if (!other && !p->isHumanPlayer && p != record) other = p;
    // Gives another record the original's definition, so a plain reset would put the same id into
    // the tier twice.
    other->participantDefinition = l.FindParticipantDefinitionFromConfig(original);
    l.botsSeenByPlayer.clear();
    EXPECT_TRUE(record->ResetParticipantToOriginalDefinition());
    EXPECT_NE(record->uniqueId(), original);
    EXPECT_EQ(Ids(l.sortedParticipantsInTier).size(), 10u);
    // The value -1 says that no replacement is in force. It must be restored on both paths, also
    // when the original could not come back.
    EXPECT_EQ(record->uniqueIdBeforeReplacementOverride, -1);
}

TEST_F(LadderTest, AStartingDealsTrackThatIsGoneCountsEveryLessonAsGiven) {
    auto deals = [](int n) {
        std::vector<Shared<TavoDealDataAsset>> list;
        for (int i = 0; i < n; ++i) list.push_back(DataAsset::Create<CorvaneDealDataAsset>());
        return list;
    };
    auto track = DataAsset::Create<TavoScriptedDealCollection>();
    track->trackId = "short";
    track->deals = deals(2);
    // Builds a new ladder on the same store, with or without the track. The old node is destroyed
    // first so that two ladders never exist together, and only a fresh start expects the message
    // about missing first players.
    auto load = [&](bool withTrack, bool fresh = false) {
        if (ladder) DestroyImmediate(&ladder->node());
        ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        ladder->leaguesConfiguration = config;
        ladder->leaguesStartingDeals = deals(3);
        if (withTrack) ladder->alternateLeaguesStartingDealsTracks = {track};
        if (!fresh) return ladder->LoadMyData(store);
        // The empty test deals name no computer seats for the first players.
        ExpectErrors strangers("FTUE players invalid");
        ladder->LoadMyData(store);
    };
    load(true, true);
    ASSERT_TRUE(ladder->SelectLeaguesStartingDealsTrack("short"));
    // One of the track's two lessons is dealt, so after the reload one is still left to give.
    ladder->LeaguesStartingDealDealt();
    ladder->SaveMyData(store);
    load(true);
    EXPECT_EQ(ladder->selectedAlternateLeaguesStartingDealsTrackId(), "short");
    EXPECT_TRUE(ladder->ShouldGiveStartingDeal());

    // The track leaves the content between two runs: the default list's lessons are not handed out instead.
    ladder->SaveMyData(store);
    // The progress of one lesson belongs to the track, not to the default list of three. Applied
    // to that list it would leave two lessons to hand out, so the lost track counts as finished
    // instead.
    load(false);
    EXPECT_TRUE(ladder->selectedAlternateLeaguesStartingDealsTrackId().empty());
    EXPECT_FALSE(ladder->ShouldGiveStartingDeal());
    EXPECT_TRUE(ladder->AreAllFTUEDealsCompleted());
    ladder->SaveMyData(store);
    // The track is still gone on this second load, but its id was cleared before saving. The
    // finished state must come from the save itself this time.
    load(false);
    EXPECT_FALSE(ladder->ShouldGiveStartingDeal());
}

TEST_F(LadderTest, TheGamesLadderStartsInItsFirstTierAndEndsInTwentyStrongTiers) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    // The roots are changed and the content reloaded before the configuration is loaded, so that
    // it comes from the shipped data.
    ContentLoader::instance().Reload();
    config = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
    ASSERT_TRUE(config);
    auto& l = Start();
    EXPECT_EQ(l.sortedParticipantsInTier.size(), 10u);
    EXPECT_EQ(l.activeLeaguesPlayers.size(), 4u);
    ASSERT_GT(l.TierCount(), TavoLeaguesManager::GRANDMASTER_STARTING_TIER);
    // The constant in the code and the start of the last gem group in the data must agree. The
    // size of a tier depends on it: 20 places from there on and 10 in the tier just below.
    EXPECT_EQ(config->GetGemTierStartingIndexes().back(), TavoLeaguesManager::GRANDMASTER_STARTING_TIER);
    EXPECT_EQ(l.GetNumParticipantsInLeagueTier(TavoLeaguesManager::GRANDMASTER_STARTING_TIER), 20);
    EXPECT_EQ(l.GetNumParticipantsInLeagueTier(TavoLeaguesManager::GRANDMASTER_STARTING_TIER - 1), 10);
    std::set<int> ids;
    int previous = 0;
    for (const auto& tier : config->tierDefinitions()) {
        EXPECT_FALSE(tier->gemTier.empty());
        // Thresholds must rise from tier to tier, starting above 0, because each one also serves
        // as the entry points of the next tier.
        EXPECT_GT(tier->pointsToCompleteTier(), previous);
        // A tier is wider than one win, so one game never skips a tier.
        EXPECT_GT(tier->pointsToCompleteTier() - previous, config->pointsForGamePlacement[0]);
        EXPECT_GE(tier->botDailyProgressionGamesMax(), 1);
        EXPECT_GE(tier->botsParameters.size(), 3u);
        EXPECT_FALSE(tier->tierTitle.GetEnglish().empty());
        previous = tier->pointsToCompleteTier();
    }
    Node::Create("Bundles")->AddComponent<TavoAssetBundleAssetManager>();
    for (const auto& d : config->GetAllParticipantDefinitions()) {
        EXPECT_TRUE(d->GetAvatarSprite()) << d->uniqueFileId;
        // Inserting a repeated id returns false, so this finds duplicates in the whole pool. Ids
        // must also be above 1: a lost record reads as 0, and the order test above gives 1 to the
        // user.
        EXPECT_TRUE(ids.insert(d->uniqueId).second) << d->uniqueId;
        EXPECT_GT(d->uniqueId, 1);
        EXPECT_FALSE(d->GetName().empty());
    }
    ASSERT_EQ(config->pointsForGamePlacement.size(), 2u);
    EXPECT_LT(config->pointsForGamePlacement[1], 0);

    // Climbing to the final group gives a tier of twenty.
    l.AttemptLeagueRestoreToTier(TavoLeaguesManager::GRANDMASTER_STARTING_TIER);
    EXPECT_EQ(l.sortedParticipantsInTier.size(), 20u);
    EXPECT_EQ(Ids(l.sortedParticipantsInTier).size(), 20u);
}

// Keeps a suspended game in memory. Whatever the ladder stores, null included, is what it reads
// back next, so a test can see whether the game was ended.
class HeldGame : public TavoSuspendedGame {
  public:
    class Data : public TavoISuspendedGameData {
      public:
        // Nothing is written or read, because the test needs a suspended game to exist and not to
        // have any content.
        void SaveSuspendedGameVariables(KivoIStorageWriter&) override {}
        void RetrieveSuspendedGameVariables(KivoIStorageReader&) override {}
        Shared<TavoISuspendedGameData> NewInstance() const override { return MakeShared<Data>(); }
    };
    Shared<TavoISuspendedGameData> data = MakeShared<Data>();
    Shared<TavoISuspendedGameData> GetSuspendedGameData() override { return data; }
    void UpdateSuspendedGameData(Shared<TavoISuspendedGameData> d) override { data = std::move(d); }
};

TEST_F(LadderTest, AForfeitEndsASuspendedGameAndEarnsNoPoints) {
    auto& l = Start();
    // This local name hides the fixture's storage of the same name for the rest of the test.
    auto store = MakeShared<HeldGame>();
    l.InitSuspendedGame(store);
    l.SuspendCurrentLeaguesGame(MakeShared<HeldGame::Data>());
    // A won match is recorded beforehand so that the forfeit has something to clear. No round lies
    // on a table here, so the user has neither bid nor played and the forfeit leaves no match
    // behind.
    l.lastMatchResult.SetWinner(true, 12);
    ASSERT_TRUE(l.HasLeaguesGameInProgress());
    int points = User().currentPoints;
    l.ForfeitLeaguesGame();
    EXPECT_FALSE(l.HasSuspendedLeaguesGameSaved());
    EXPECT_FALSE(l.HasLeaguesGameInProgress());
    EXPECT_FALSE(l.lastMatchResult.HasMatch());
    EXPECT_EQ(User().currentPoints, points);
    // The forfeited game still counts as one game towards the next daily simulation, although it
    // pays nothing.
    EXPECT_EQ(l.numGamesPlayedSinceLastDailyBotProgression, 1);
}

/// What must hold of the ladder between any two steps.
void ExpectSound(const TavoLeaguesManager& l) {
    const auto& tier = l.sortedParticipantsInTier;
    // The size is asked from the ladder, so the same check serves the tiers of ten and the final
    // tiers of twenty.
    EXPECT_EQ(static_cast<int>(tier.size()), l.NUM_PARTICIPANTS_IN_LEAGUE_TIER());
    EXPECT_EQ(Ids(tier).size(), tier.size());
    EXPECT_EQ(std::count(tier.begin(), tier.end(), l.humanPlayerParticipantData), 1);
    for (size_t i = 0; i < tier.size(); ++i) {
        EXPECT_EQ(tier[i]->currentRankInTier, static_cast<int>(i) + 1);
        EXPECT_GE(tier[i]->currentPoints, 0);
        if (i > 0) EXPECT_GE(tier[i - 1]->currentPoints, tier[i]->currentPoints);
    }
    // A failed ASSERT leaves just this helper, not the test that called it, which is why the long
    // climb looks for failures itself.
    ASSERT_EQ(l.activeLeaguesPlayers.size(), 4u);
    EXPECT_EQ(Ids(l.activeLeaguesPlayers).size(), 4u);
    for (const auto& p : l.activeLeaguesPlayers) EXPECT_EQ(l.GetParticipantByUniqueId(p->uniqueId()), p);
    // Nobody in the tier may also be on one of the remembered lists. Refills are drawn from the
    // seen list, and an overlap could bring the same participant in twice.
    for (const auto& d : l.botsSeenByPlayer) EXPECT_FALSE(l.GetParticipantByUniqueId(d->uniqueId));
    for (const auto& d : l.botsPromotedSeenByPlayer) EXPECT_FALSE(l.GetParticipantByUniqueId(d->uniqueId));
}

TEST_F(LadderTest, AWinningUserClimbsTheGamesLadderOverDaysOfPlayAndRestarts) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    config = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
    ASSERT_TRUE(config);
    Start();
    // Each promotion asks for its fanfare; this rig has no sound table.
    const std::string noSounds = "Leagues | audio hooks are not defined.";
    // Covers the whole climb, as any of the 120 games may bring a promotion. The loop at the end
    // makes sure that this one message did not hide others.
    ExpectErrors quiet(noSounds);
    int highest = 0;
    for (int day = 0; day < 40; ++day) {
        // Three games a day, most of them won; a restart after each, as a user closing the app would.
        for (int game = 0; game < 3; ++game) {
            // Games 0 and 1 of a day are won and game 2 is lost, which gives 80 wins and 40 losses
            // over 40 days.
            PlayGame(game != 2);
            ladder->CheckForMissedPromotionFlow({});
            ExpectSound(*ladder);
            SaveAndRestart();
            ExpectSound(*ladder);
        }
        // A lost game may cost points but never a tier, so the highest tier so far is always the
        // current one.
        EXPECT_GE(ladder->humanPlayerCurrentLeagueTier, highest);
        highest = ladder->humanPlayerCurrentLeagueTier;
        NextDay();
        // The day has changed and games were played, so loading the ladder runs the simulation.
        // The standings are checked again right after it.
        SaveAndRestart();  // the day's simulation
        ExpectSound(*ladder);
        // Stops after the first day with a failure, because a broken ladder would fail again on
        // every day that follows.
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GE(highest, TavoLeaguesManager::GRANDMASTER_STARTING_TIER);
    EXPECT_EQ(ladder->sortedParticipantsInTier.size(), 20u);
    for (const std::string& error : LoggedErrors()) EXPECT_EQ(error, noSounds);
}

}  // namespace

TEST_F(LadderTest, NotificationsOfferOneReminderForTheNextMorningAndNoneWhileSwitchedOff) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    // The small configuration has no titles. All tiers get the same known one, so the text can be
    // searched for "Copper I".
    for (const auto& tier : config->_baseTierDefinitions)
        tier->tierTitle = LocString(LocKey::GameKey("LEAGUES_TIER_COPPER_I"));
    auto& l = Start();
    using Codes = KivoNotificationManager::KivoRequestCodes;
    auto codes = [](const std::vector<KivoNotification>& list) {
        std::vector<int32_t> out;
        for (const KivoNotification& n : list) out.push_back(n.requestCode);
        return out;
    };
    const int32_t almost = static_cast<int32_t>(Codes::Leagues_AlmostReward);
    const int32_t won = static_cast<int32_t>(Codes::Leagues_PostVictory);
    const int32_t lost = static_cast<int32_t>(Codes::Leagues_PostLoss);
    struct Case {
        int tier, points;
        bool hasMatch, win;
        std::vector<int32_t> nextTier, results;
    } cases[] = {
        {1, 180, true, true, {almost, almost}, {won, won}},
        {1, 170, true, false, {almost, almost}, {lost, lost}},  // 30 missing: one win is just enough
        {1, 150, false, false, {}, {}},                         // 50 missing is more than a win gives
        {5, 580, true, true, {}, {won, won}},                   // nothing above the last tier
    };
    for (const Case& c : cases) {
        // Tier and points are set directly, without a promotion. Tier 1 is completed at 200, so
        // 180 leaves 20 missing and 170 leaves 30, which one win can cover, while 150 leaves 50,
        // which it can't.
        l.humanPlayerCurrentLeagueTier = c.tier;
        User().currentPoints = c.points;
        l.lastMatchResult.SetWinner(c.win, 12);
        if (!c.hasMatch) l.lastMatchResult.Clear();
        std::vector<KivoNotification> nextTier = l.CreateEligibleNextTierNotifications();
        std::vector<KivoNotification> results = l.CreateEligibleMatchResultsNotifications();
        EXPECT_EQ(codes(nextTier), c.nextTier) << c.tier << "/" << c.points;
        EXPECT_EQ(codes(results), c.results) << c.tier << "/" << c.points;
        for (const KivoNotification& n : nextTier) EXPECT_EQ(n.notificationChannelID, "ComeBackNotificationChannelID");
        if (!nextTier.empty()) {
            // The difference from 200 holds for tier 1 alone, and the cases that expect these
            // messages are all in that tier. The first text names the missing points and the
            // second the next tier.
            EXPECT_NE(nextTier[0].body.find(std::to_string(200 - c.points)), std::string::npos) << nextTier[0].body;
            EXPECT_NE(nextTier[1].body.find("Copper I"), std::string::npos) << nextTier[1].body;
        }
        for (const KivoNotification& n : results) EXPECT_EQ(n.body.find("{0}"), std::string::npos) << n.body;

        std::vector<KivoNotification> chosen;
        l.AddLeaguesNotifications(chosen);
        // Up to four messages are eligible, two of each kind, but at most one is chosen.
        ASSERT_EQ(chosen.size(), nextTier.empty() && results.empty() ? 0u : 1u);
        // The clock stands at noon on 12 March, so the reminder is set for nine in the morning of
        // the 13th.
        if (!chosen.empty()) EXPECT_EQ(chosen[0].fireDate, DateTime(2025, 3, 13, 9, 0, 0));
        EXPECT_TRUE(l.GetLocalNotificationsToSchedule().empty()) << "switched off in this game";
    }
    l.humanPlayerCurrentLeagueTier = 0;
    // Only 20 points are missing, which one win would cover, and the last case left a won match
    // behind. The list still stays empty, so it is the first tier that holds the messages back.
    User().currentPoints = 80;
    std::vector<KivoNotification> none;
    l.AddLeaguesNotifications(none);
    EXPECT_TRUE(none.empty()) << "nothing in the first tier";
}

// The game's answers where no remote value has arrived: rematches are offered, seasons stay off.
TEST_F(LadderTest, WithoutRemoteValuesRematchesAreOnAndSeasonsOff) {
    auto& l = Start();
    // Both managers are used through their pointers below, so the test stops here if loading did
    // not create them.
    ASSERT_TRUE(l.rematchManager);
    ASSERT_TRUE(l.seasonsManager);
    l.LoadFirebaseRemoteCallback(false);
    EXPECT_TRUE(l.isRematchCapabilityEnabled());
    EXPECT_FALSE(l.seasonsManager->isSeasonsCapabilityEnabled());
}
