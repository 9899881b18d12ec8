// The daily tournament's bracket and its manager, over a stand-in tier of computer participants.
#include <gtest/gtest.h>

#include <set>

#include "cardtable/logic/TavoSuspendedGame.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyResultsHeaderContentView.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyStatsController.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "services/notifications/KivoNotification.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

// The counts are plain fields so a test can reshape the bracket. The defaults make 4 matches x 2
// teams x 2 players = 16 places, which is the user and 15 computer participants.
class TestTourneyDefinition : public TavoTimedTourneyEventDefinition {
    CORVANE_OBJECT(TestTourneyDefinition, TavoTimedTourneyEventDefinition)
  public:
    int matches = 4, winners = 1, players = 2, teams = 2;
    int GetNumberOfMatchesForQualifier() const override { return matches; }
    int GetNumberOfWinningTeamsPerMatch() const override { return winners; }
    int GetNumberOfPlayersPerTeam() const override { return players; }
    int GetNumberOfTeamsPerMatch() const override { return teams; }
};
REFLECT(TestTourneyDefinition) {}

class TestTourneyManager;

// Starting a game and dealing a round are replaced here, so a tournament can be entered and played
// out by its results alone, with no cards on a table.
class TestTourneyInstance : public TavoTimedTourneyEventInstance {
  public:
    using TavoTimedTourneyEventInstance::TavoTimedTourneyEventInstance;
    int deals = 0;
    void OnNewLeaguesGameStarted() override {}
    void DealNewLeaguesRound() override { ++deals; }
};

// Answers the questions a real game would answer, with fixed values except for `replays`, which a
// test may switch on. The using-declaration for FinishEvent makes it callable from the tests,
// which end a tournament by hand instead of waiting for the window to close.
class TestTourneyManager : public TavoTimedTourneyManager {
  public:
    using TavoTimedTourneyManager::TavoTimedTourneyManager;
    bool replays = false;
    bool allowsRVReplay() const override { return replays; }
    bool IsUserEligibleToActivateANewEventOfType() override { return true; }
    int GetGamePlacementOnLastTournamentGame() override { return 0; }
    void CancelAndCleanupActiveTournamentGame() override {}
    const TavoIModelRules* GetTournamentRules() override { return nullptr; }
    std::string GetPlayfieldBannerSubText() override { return {}; }
    using TavoTimedTourneyManager::FinishEvent;

  protected:
    // Loading a manager with a stored active id has to yield the test instance, since Activate
    // casts the active event to that type. An id with no definition gives null.
    Shared<TavoTimedTourneyEventInstance> CreateRunner(const std::string& eventId) override {
        auto d = GetEventDefinitionById(eventId);
        return d ? MakeShared<TestTourneyInstance>(this, d, scheduleDefinition) : nullptr;
    }
};

namespace {

class TourneyTest : public ::testing::Test {
  protected:
    // The static state is reset before anything is built, and the clock is set before any
    // tournament reads the time. 04:30 UTC at an offset of -7 hours is 21:30 on 5 March, so the
    // local day is one behind the UTC day.
    void SetUp() override {
        StaticReset::RunAll();
        clock =
            std::make_shared<ManualClock>(DateTime(2024, 3, 6, 4, 30, 0, DateTimeKind::Utc), TimeSpan::FromHours(-7));
        Clock::Set(clock);
        leagues = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        // Fifteen computer participants and the user fill the default 16 places exactly, with none
        // to spare.
        SetTier(15);
        definition = DataAsset::Create<TestTourneyDefinition>();
        definition->eventId = "daily";
        schedule = DataAsset::Create<TavoTimedTourneyScheduleDefinition>();
        schedule->eventDefinition = definition;
        manager = std::make_unique<TestTourneyManager>(schedule);
    }
    // The clock is global, so it is taken away again and no later test runs on this one's time.
    void TearDown() override { Clock::Set(nullptr); }

    /// The user and `bots` computer participants with ids 100 and up.
    void SetTier(int bots) {
        // Clearing first lets a test call this again for another size. The user goes in first,
        // then the bots: SetTier(15) gives the ids 100 to 114.
        leagues->sortedParticipantsInTier.clear();
        leagues->sortedParticipantsInTier.push_back(MakeShared<TavoLeaguesParticipantData>(
            true, 0, TavoLeaguesManager::CreateDefaultHumanParticipantDefinition()));
        for (int i = 0; i < bots; ++i)
            leagues->sortedParticipantsInTier.push_back(MakeShared<TavoLeaguesParticipantData>(
                false, 0, TavoLeaguesParticipantDefinition::Make(100 + i, "Bot")));
    }
    /// A tournament in the manager's active slot, with a fresh bracket.
    Shared<TestTourneyInstance> Activate() {
        // The manager's own state is saved first and only the active id is written over it, so
        // counters and the last placement survive the reload. A test can therefore activate a
        // second tournament and still check what the first one left behind.
        KivoDictionaryStorage store;
        manager->SaveMyData(store);
        store.SetString("ACTIVE_", "daily");
        manager->LoadMyData(store);
        Shared<TestTourneyInstance> active = manager->activeEvent().As<TestTourneyInstance>();
        const DateTime now = Clock::current().Now();
        // Loading only puts the instance in the slot. The bracket is generated here, from the tier
        // and definition as they stand at this moment, with a window of 24 hours.
        active->StartNewEvent(now, now.AddHours(24), now);
        return active;
    }
    // The instance knows the manager but is not placed in its active slot. Tests that report
    // results through the manager need Activate instead.
    Shared<TestTourneyInstance> Start() {
        auto instance = MakeShared<TestTourneyInstance>(manager.get(), definition, schedule);
        const DateTime now = Clock::current().Now();
        instance->StartNewEvent(now, now.AddHours(24), now);
        return instance;
    }

    // Kept as a ManualClock so that tests can move the time. It is the same object the global
    // clock holds, so advancing it is seen everywhere.
    std::shared_ptr<ManualClock> clock;
    TavoLeaguesManager* leagues = nullptr;
    Shared<TestTourneyDefinition> definition;
    Shared<TavoTimedTourneyScheduleDefinition> schedule;
    std::unique_ptr<TestTourneyManager> manager;
};

// With one winning team per match, the 4 qualifier matches send on 4 teams, which make 2 final
// matches. Matches 0 and 1 feed final 0, matches 2 and 3 feed final 1, and the user sits in match
// 0, team 0, place 0.
TEST_F(TourneyTest, ABracketDecidesEveryMatchButTheUsersAndFeedsTheFinalFromTheQualifier) {
    auto instance = Activate();
    TavoTimedTourneyProgressArchive& a = instance->GetTypedProgressArchive();
    ASSERT_TRUE(a.didGenerate);
    ASSERT_EQ(a.allStages.size(), 2u);
    ASSERT_EQ(a.allStages[0].size(), 4u);
    ASSERT_EQ(a.allStages[1].size(), 2u);
    // A set drops repeats, so 16 ids from 16 places prove that no participant was drawn twice.
    std::set<int> ids;
    for (const Match& m : a.allStages[0])
        for (const auto& team : m.teams)
            for (const auto& p : team->participants) ids.insert(p->uniqueId);
    EXPECT_EQ(ids.size(), 16u) << "sixteen different places, no one twice";
    EXPECT_TRUE(a.allStages[0][0].teams[0]->participants[0]->IsHumanPlayer());
    EXPECT_FALSE(a.allStages[0][0].IsComplete()) << "the user's match waits for play";
    for (int m = 1; m < 4; ++m) EXPECT_EQ(a.allStages[0][m].winningTeamIndexes.size(), 1u);
    EXPECT_FALSE(a.allStages[1][0].IsComplete());
    EXPECT_TRUE(a.allStages[1][1].IsComplete()) << "the other final is decided at once";
    EXPECT_TRUE(a.allStages[1][0].teams.empty()) << "no teams until both feeding matches are decided";
    EXPECT_EQ(a.allStages[1][1].teams.size(), 2u);
    // Compares the pointers, not the players: a final holds the very team that won its qualifier
    // match. Team 0 of final 1 comes from match 2.
    EXPECT_EQ(a.allStages[1][1].teams[0], a.allStages[0][2].GetWinningTeams()[0]) << "the same team object";
    EXPECT_EQ(a.GetInProgressOrNextMatch(), &a.allStages[0][0]);

    // The user's win was the last open result feeding final 0. Match 1 was decided at generation,
    // so both teams of the final can now be filled in.
    manager->OnTimedTourneyGameCompleted(true);
    EXPECT_EQ(a.numberOfStagesWon, 1);
    ASSERT_EQ(a.allStages[1][0].teams.size(), 2u);
    EXPECT_TRUE(a.allStages[1][0].teams[0]->HasAppUser()) << "the qualifier's winner is team 0 of the final";
    EXPECT_EQ(a.GetInProgressOrNextMatch(), &a.allStages[1][0]);
    EXPECT_EQ(a.GetMatchesWonByTeam(a.allStages[0][0].teams[0].get(), false), 1);
    const Team* loser = a.allStages[0][0].teams[1].get();
    // The result is also booked in the leagues' lasting record of each participant, looked up by
    // id, so the beaten computer player carries one tournament loss there.
    EXPECT_EQ(leagues->historicParticipantArchive.GetParticipantData(loser->participants[0]->uniqueId, false)->ttoL, 1);
}

TEST_F(TourneyTest, PlacementsFollowTheUsersWayThroughTheBracket) {
    // Placement 0 is the tournament won, 1 the final lost and 2 the qualifier lost. -1 stands for
    // a tournament that was not entered, so it must stay apart from the winner's 0.
    struct Case {
        std::vector<bool> results;
        int placement;
        bool completed, winner;
    } cases[] = {{{}, -1, false, false},
                 {{false}, 2, true, false},
                 {{true}, 1, false, false},
                 {{true, false}, 1, true, false},
                 {{true, true}, 0, true, true}};
    for (const Case& c : cases) {
        // A new manager for each case keeps one run's active tournament and counters out of the
        // next.
        manager = std::make_unique<TestTourneyManager>(schedule);
        auto instance = Activate();
        TavoTimedTourneyProgressArchive& a = instance->GetTypedProgressArchive();
        // The case without results skips this call, which is what leaves it unentered and at -1.
        if (!c.results.empty()) instance->AttemptToStartNewTournamentGame();
        for (bool won : c.results) manager->OnTimedTourneyGameCompleted(won);
        // Entered but still playing the final projects the final's loss.
        EXPECT_EQ(a.GetProjectedAwardPlacement(), c.placement) << c.results.size();
        EXPECT_EQ(a.IsCompleted(), c.completed) << c.results.size();
        EXPECT_EQ(a.IsTournamentWinner(), c.winner) << c.results.size();
        if (c.completed) EXPECT_EQ(a.GetInProgressOrNextMatch(), nullptr);
    }
}

TEST_F(TourneyTest, ATierShortOfParticipantsForfeitsAtOnceAndShowsNoChampion) {
    // One short: the default bracket needs 15 computer participants beside the user.
    SetTier(14);
    Shared<TestTourneyInstance> instance;
    {
        // The braces limit the expected errors to the first start. The second start, on a smaller
        // bracket, lies outside them.
        ExpectErrors errors({"Failed to generate enough players for TTO.",
                             "Failed to generate participants in TTO, forfeiting tournament"});
        instance = Start();
    }
    TavoTimedTourneyProgressArchive& a = instance->GetTypedProgressArchive();
    EXPECT_TRUE(a.didForfeitTournament);
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_FALSE(a.didGenerate);
    // No stage was generated, so the winner check has no final to look into and must answer
    // without one.
    TavoLeaguesParticipantData bot(false, 0, TavoLeaguesParticipantDefinition::Make(100, "Bot"));
    EXPECT_FALSE(a.IsTournamentWinner(bot)) << "no stage, no winner";
    EXPECT_EQ(a.GetInProgressOrNextMatch(), nullptr);

    definition->matches = 2;  // 2 x 2 x 2 needs only 7 computer participants
    // The definition is shared by pointer, so the new match count reaches the next instance. The
    // 14 computer participants in the tier are now twice what it needs.
    EXPECT_TRUE(Start()->GetTypedProgressArchive().didGenerate);
}

TEST_F(TourneyTest, ASavedBracketComesBackWithTheUserInPlaceAndItsWinners) {
    auto instance = Start();
    TavoTimedTourneyProgressArchive& a = instance->GetTypedProgressArchive();
    a.numberOfStagesWon = 1;
    a.numberOfStagesCompleted = 1;
    // The user's match is decided by hand, as team 0 winning. Match 1 already has its winner, so
    // the next call can build final 0 and returns true.
    a.allStages[0][0].winningTeamIndexes = {0};
    ASSERT_TRUE(a.PopulateMatchesFromOriginalQualifier());
    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(a, "ACTIVE_");
    // The names earlier versions wrote and read: match, team and player; stage, match and slot.
    EXPECT_TRUE(store.HasKey("ACTIVE_Q_PAR_0_1_0"));
    // The default of -1 matters: 0 is a real team index, so a key that was not written must not
    // read as a win for team 0.
    EXPECT_EQ(store.GetInt("ACTIVE_M_WIN_0_0_0", -1), 0);
    // The tier's ids run from 100 to 114, so 57 belongs to nobody. It is written over place 0_0_0,
    // the user's own, to show that loading does not look that place up by id.
    store.SetInt("ACTIVE_Q_PAR_0_0_0", 57);  // whatever is stored, the user's place is the user

    auto loaded = MakeShared<TestTourneyInstance>(manager.get(), definition, schedule);
    // This instance was not started, so everything checked below comes from the store and the tier
    // and not from a bracket generated anew.
    store.LoadMyDataWithPrefix(loaded->GetTypedProgressArchive(), "ACTIVE_");
    TavoTimedTourneyProgressArchive& b = loaded->GetTypedProgressArchive();
    ASSERT_EQ(b.allStages.size(), 2u);
    EXPECT_TRUE(b.allStages[0][0].teams[0]->participants[0]->IsHumanPlayer());
    EXPECT_EQ(b.allStages[0][0].teams[1]->participants[0], nullptr) << "an id the tier does not know stays empty";
    // Covers the matches between computer teams as well. Their winners must be read back and not
    // decided again, or a reload could change who reaches the final.
    for (size_t s = 0; s < 2; ++s)
        for (size_t m = 0; m < b.allStages[s].size(); ++m)
            EXPECT_EQ(b.allStages[s][m].winningTeamIndexes, a.allStages[s][m].winningTeamIndexes) << s << m;
    EXPECT_EQ(b.allStages[1][0].teams.size(), 2u) << "the final is rebuilt from the qualifier";
    EXPECT_EQ(b.numberOfStagesCompleted, 1);
}

TEST_F(TourneyTest, ThePlacementIsCountedWhenAnEnteredTournamentGoes) {
    auto instance = Activate();
    instance->AttemptToStartNewTournamentGame();
    manager->OnTimedTourneyGameCompleted(false);
    // The running tournament is added to the counters for this answer. Once it is removed the
    // counters hold the loss themselves, and the total must still be 1, not 2.
    EXPECT_EQ(manager->GetNumberOfTournamentLosses(), 1) << "counted while focused";
    // Finishing moves the tournament to the finished slot, and removing it from there books the
    // placement. A lost qualifier is placement 2, hence the third counter.
    manager->FinishEvent(instance);
    manager->RemoveFinishedEvent();
    EXPECT_EQ(manager->collectedRewardsPerPlacement, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(manager->lastRewardPlacement, 2);
    // The date kept is the tournament's scheduled start, not the moment it was finished or
    // removed.
    EXPECT_EQ(manager->mostRecentTournamentCompletion, instance->GetProgressArchive().scheduledStartDate);
    EXPECT_EQ(manager->GetNumberOfTournamentLosses(), 1) << "the same loss, now from the counters";

    // Activate carries the counters over, so the same {0, 0, 1} afterwards shows that an unentered
    // tournament adds nothing.
    auto unplayed = Activate();
    manager->FinishEvent(unplayed);
    manager->RemoveFinishedEvent();
    EXPECT_EQ(manager->collectedRewardsPerPlacement, (std::vector<int>{0, 0, 1})) << "never entered: nothing";
}

TEST_F(TourneyTest, AnOldSaveHasNoLastPlacement) {
    KivoDictionaryStorage store;
    store.LoadMyDataWithPrefix(*manager, "TavoEVENT_TTO_");
    // Nothing was stored, and the fallback has to be -1: a 0 here would read as a tournament won.
    EXPECT_EQ(manager->lastRewardPlacement, -1);
    // Books one first place, which sets both the counter and the last placement. Both must then
    // come back in a second manager that reads the same store.
    manager->AddAwardForPlacement(0);
    store.SaveMyDataWithPrefix(*manager, "TavoEVENT_TTO_");
    TestTourneyManager again(schedule);
    store.LoadMyDataWithPrefix(again, "TavoEVENT_TTO_");
    EXPECT_EQ(again.lastRewardPlacement, 0);
    EXPECT_EQ(again.collectedRewardsPerPlacement, (std::vector<int>{1, 0, 0}));
}

TEST_F(TourneyTest, RestoreRaisesCountersAndRefusesWhatIsNoNumber) {
    manager->collectedRewardsPerPlacement = {2, 3, 0};
    {
        // 99999999999 is above 2147483647, the largest 32-bit int, so it is refused with an error
        // and its counter stays at 0. The other two are still handled: 7 replaces 2, while 1 does
        // not lower the 3.
        ExpectErrors error("Tavo Timed Tourney Restore: placement count (idx 2) is not an integer");
        EXPECT_TRUE(manager->HandleMultiRestoreParameters(
            {{"tavo_tourn_award0", "7"}, {"tavo_tourn_award1", "1"}, {"tavo_tourn_award2", "99999999999"}}));
    }
    EXPECT_EQ(manager->collectedRewardsPerPlacement, (std::vector<int>{7, 3, 0})) << "never lowered";
    // The one value offered, 0, is below the 7 already held, so nothing changes and the answer is
    // false.
    EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"tavo_tourn_award0", "0"}}));
}

TEST_F(TourneyTest, TournamentBotsPlayAboveTheUsersLevelButNeverPastTheTopTier) {
    EXPECT_EQ(manager->GetDifficultyTierAdjustment(3), 0) << "no tournament";
    auto instance = Activate();
    leagues->leaguesConfiguration = DataAsset::Create<TavoLeaguesConfiguration>();
    // Five base tiers make index 4 the top. After one stage won the bots are raised by 2 tiers,
    // cut to what is left above the user: from tier 3 that is 4 - 3 = 1, from tier 1 the full 2.
    leagues->leaguesConfiguration->_baseTierDefinitions.resize(5);
    instance->GetTypedProgressArchive().numberOfStagesWon = 1;
    EXPECT_EQ(manager->GetDifficultyTierAdjustment(3), 1);
    EXPECT_EQ(manager->GetDifficultyTierAdjustment(1), 2);
    EXPECT_EQ(manager->GetTournamentPoints(0, -5), -5) << "not a tournament deal";

    // With the champions tiers on, the ladder goes on above the base tiers, and so do the bots.
    for (int i = 0; i < 3; ++i)
        leagues->leaguesConfiguration->_championsTierDefinitions.push_back(
            DataAsset::Create<TavoChampionsTierDefinition>());
    leagues->championsManager = MakeShared<TavoLeaguesChampionsManager>(nullptr);
    // Both the champions manager and this switch are set before the tiers are counted. The ladder
    // is then 5 + 3 = 8 tiers with index 7 on top, so tier 5 gets 2, tier 6 gets 1 and tier 7 gets
    // 0.
    leagues->championsManager->OverrideFirebaseAppSupportsChampions(true);
    ASSERT_EQ(leagues->TierCount(), 8);
    EXPECT_EQ(manager->GetDifficultyTierAdjustment(5), 2) << "the first champions tier";
    EXPECT_EQ(manager->GetDifficultyTierAdjustment(6), 1);
    EXPECT_EQ(manager->GetDifficultyTierAdjustment(7), 0) << "the top tier";
}

TEST_F(TourneyTest, AnUnconfirmedEndKeepsTheTournamentUntilTrustedTimeSeesIt) {
    auto instance = Start();
    const DateTime end = instance->GetExpirationDate();
    // The last argument says whether the time is trusted. The order of these four checks matters:
    // past the end by an untrusted clock is not enough at first, but the trusted call at the exact
    // end is remembered, and after it the untrusted one is accepted.
    EXPECT_FALSE(instance->IsEventReadyToBeRemovedFromActiveEvents(end.AddMinutes(1), false));
    EXPECT_FALSE(instance->IsEventReadyToBeRemovedFromActiveEvents(end.AddMinutes(-1), true));
    EXPECT_TRUE(instance->IsEventReadyToBeRemovedFromActiveEvents(end, true));
    EXPECT_TRUE(instance->IsEventReadyToBeRemovedFromActiveEvents(end.AddMinutes(5), false))
        << "once confirmed, it may go offline";
    // A finished tournament also stays while its completion is being viewed, even when trusted
    // time is past the end.
    instance->isViewingCompletionOfEventThisSession = true;
    EXPECT_FALSE(instance->IsEventReadyToBeRemovedFromFinishedEvents(false, end.AddMinutes(5), true));
}

// "Come back to your tournament" is set for an hour after now: an hour of real time in the hour the
// clocks skip and both times the repeated hour runs, where the clock faces gave at once and two hours.
TEST_F(TourneyTest, TheContinueReminderComesAnHourLaterAcrossAClockChange) {
    // Stands for a held game by its flag alone. The data is null, as the reminder is checked only
    // for its code and its time.
    struct HeldGame : TavoSuspendedGame {
        Shared<TavoISuspendedGameData> GetSuspendedGameData() override { return nullptr; }
        void UpdateSuspendedGameData(Shared<TavoISuspendedGameData>) override {}
    };
    auto held = MakeShared<HeldGame>();
    held->hasSuspendedGame = true;
    manager->InitSuspendedGame(held);
    // The offset changes from -4 to -5 hours at 06:00 UTC. So 05:30 UTC and 06:30 UTC both read
    // 01:30 on the clock face, though they are an hour apart.
    auto newYorkAutumn = [](DateTime utc) {
        return std::make_shared<SummerTimeClock>(utc, TimeSpan(-4, 0, 0),
                                                 DateTime(2027, 11, 7, 6, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
    };
    const std::shared_ptr<SummerTimeClock> zones[] = {
        SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 6, 30, 0, DateTimeKind::Utc)),  // 01:30, then 03:30
        newYorkAutumn(DateTime(2027, 11, 7, 5, 30, 0, DateTimeKind::Utc)),  // 01:30 the first time round
        newYorkAutumn(DateTime(2027, 11, 7, 6, 30, 0, DateTimeKind::Utc)),  // 01:30 the second time
        SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 30, 0, DateTimeKind::Utc)),
    };
    for (const auto& zone : zones) {
        // The clock must be in place before Activate, which takes the start of the window from it.
        Clock::Set(zone);
        Shared<TestTourneyInstance> active = Activate();
        std::vector<KivoNotification> list;
        active->GetEventNotifications(list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].requestCode, 107);
        // The moments are compared in UTC because the clock face cannot tell them apart. An hour
        // after the first 01:30 in autumn the face reads 01:30 again, and a reminder kept by its
        // face alone could count as already due.
        EXPECT_EQ(list[0].FireMoment().ToIsoString(), zone->UtcNow().AddHours(1).ToIsoString())
            << zone->Now().ToIsoString();
        EXPECT_FALSE(list[0].HasPassed());
    }
}

// A game that offers rewarded replays gives a lost tournament one more go, on a fresh bracket, once.
TEST_F(TourneyTest, ALostTournamentIsReplayedOnceOnAFreshBracket) {
    manager->replays = true;
    auto instance = Activate();
    // The replay rebuilds the bracket inside the same archive, so this reference shows the fresh
    // one afterwards.
    TavoTimedTourneyProgressArchive& a = instance->GetTypedProgressArchive();
    instance->AttemptToStartNewTournamentGame();
    EXPECT_FALSE(instance->IsEligibleToStartARVReplay()) << "nothing lost yet";
    manager->OnTimedTourneyGameCompleted(false);
    // The replay is taken up from the finished slot, and granting it moves the same instance back
    // to the active one.
    manager->FinishEvent(instance);
    ASSERT_EQ(manager->finishedEvent(), instance);
    ASSERT_TRUE(instance->IsEligibleToStartARVReplay());
    int replayed = 0;
    instance->ActivateRVReplay([&] { ++replayed; });  // no ads: granted at once
    EXPECT_EQ(replayed, 1);
    EXPECT_EQ(manager->activeEvent(), instance) << "back in play";
    EXPECT_EQ(a.numberOfRetries, 1);
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_TRUE(a.didShowAvailableToast) << "no toast for the replay";
    ASSERT_EQ(a.allStages.size(), 2u);
    EXPECT_TRUE(a.allStages[0][0].winningTeamIndexes.empty()) << "the user's match is open again";

    manager->OnTimedTourneyGameCompleted(false);
    EXPECT_FALSE(instance->IsEligibleToStartARVReplay()) << "one replay only";
    // A refused replay must not run the callback or use up another retry, so both counts stay at
    // 1.
    instance->ActivateRVReplay([&] { ++replayed; });
    EXPECT_EQ(replayed, 1);
    EXPECT_EQ(a.numberOfRetries, 1);
}

namespace {
class HeldGame : public TavoSuspendedGame::TavoISuspendedGameData {
  public:
    void SaveSuspendedGameVariables(KivoIStorageWriter&) override {}
    void RetrieveSuspendedGameVariables(KivoIStorageReader&) override {}
    Shared<TavoISuspendedGameData> NewInstance() const override { return MakeShared<HeldGame>(); }
};
// Keeps the held game in memory in a single slot. It begins filled, so the test has data to hand
// to SuspendTournamentGame, and updating it replaces whatever was there.
class HeldGameStore : public TavoSuspendedGame {
  public:
    Shared<TavoISuspendedGameData> data = MakeShared<HeldGame>();
    Shared<TavoISuspendedGameData> GetSuspendedGameData() override { return data; }
    void UpdateSuspendedGameData(Shared<TavoISuspendedGameData> d) override { data = std::move(d); }
};
}  // namespace

// A tournament game put aside for a league game when the window ends is lost: the opponent takes the
// match, the held game goes, and the loss is what the placement records.
TEST_F(TourneyTest, ATournamentGameHeldAsideAtTheWindowsEndLosesItsMatch) {
    auto store = MakeShared<HeldGameStore>();
    manager->InitSuspendedGame(store);
    auto instance = Activate();
    TavoTimedTourneyProgressArchive& a = instance->GetTypedProgressArchive();
    instance->AttemptToStartNewTournamentGame();
    manager->SuspendTournamentGame(store->data);
    ASSERT_TRUE(manager->HasSuspendedTournamentGameSaved());
    // Ending the window settles the open match before anything is booked. Team 1, the user's
    // opponent, becomes the winner, and the qualifier counts as a completed stage.
    manager->FinishEvent(instance);
    EXPECT_FALSE(manager->HasSuspendedTournamentGameSaved());
    EXPECT_EQ(a.allStages[0][0].winningTeamIndexes, (std::vector<int>{1}));
    EXPECT_EQ(a.numberOfStagesCompleted, 1);
    EXPECT_TRUE(a.IsTournamentLoser());
    EXPECT_TRUE(a.needsToSeeStatsInFlow);
    EXPECT_TRUE(manager->needsToShowExpirationPopup) << "entered, and still running when the window ended";
    // The placement is recorded only at this step. A loss in the qualifier gives 2.
    manager->RemoveFinishedEvent();
    EXPECT_EQ(manager->lastRewardPlacement, 2);
}

TEST_F(TourneyTest, TheHubAnnouncesATournamentAtMostThreeTimesThreeDaysApartAndAlwaysGoesOn) {
    Activate();
    int continued = 0;
    // Returns whether the announcement was shown. The counter goes up when the hub is told to go
    // on, which a visit without an announcement leaves to the caller.
    auto visit = [&] {
        return manager->AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen([&] { ++continued; }, {}, 0);
    };
    EXPECT_TRUE(visit());
    EXPECT_EQ(continued, 1) << "a popup not answered with let's go lets the hub go on";
    EXPECT_TRUE(manager->isBadgingPlayMenuForReEngagement);
    EXPECT_TRUE(manager->hasSeenAnnouncementPopup);
    clock->Advance(TimeSpan::FromDays(2));
    EXPECT_FALSE(visit()) << "not again within three days";
    for (int shown = 2; shown <= 3; ++shown) {
        // The gap is counted from the last showing. The second one comes 2 + 3.5 = 5.5 days after
        // the first, the third 3.5 days after the second.
        clock->Advance(TimeSpan::FromDays(3.5));
        EXPECT_TRUE(visit()) << shown;
    }
    // Four days is past the three-day gap, so only the limit of three showings can refuse this
    // visit.
    clock->Advance(TimeSpan::FromDays(4));
    EXPECT_FALSE(visit()) << "never a fourth time";
    EXPECT_EQ(manager->numTimesStartPopupAutoShown, 3);

    // With the count back at 0 and the gap long over, the viewed flag is the only thing left to
    // hold the announcement back.
    manager->numTimesStartPopupAutoShown = 0;
    manager->hasEverViewedEventHub = true;
    EXPECT_FALSE(visit()) << "never once the tournament screen was seen";
    EXPECT_EQ(continued, 3);
}

TEST_F(TourneyTest, TheNextDaysReminderSaysHowTheLastTournamentEnded) {
    const DateTime now = Clock::current().Now();
    auto reminders = [&] {
        std::vector<KivoNotification> list;
        manager->AddEventNotifications(list);
        return list;
    };
    manager->mostRecentTournamentCompletion = now.AddDays(-1);
    EXPECT_TRUE(reminders().empty()) << "no placement recorded";
    // Only placement 0 is reminded as a win, with code 108. A lost final gets 109, the same as a
    // lost qualifier.
    for (auto [placement, code] : {std::pair{0, 108}, {1, 109}, {2, 109}}) {
        manager->lastRewardPlacement = placement;
        std::vector<KivoNotification> list = reminders();
        ASSERT_EQ(list.size(), 1u) << placement;
        EXPECT_EQ(list[0].requestCode, code);
        EXPECT_FALSE(list[0].body.empty());
    }
    // Three days after the last tournament the reminder is dropped, although a placement is still
    // recorded.
    manager->mostRecentTournamentCompletion = now.AddDays(-3);
    EXPECT_TRUE(reminders().empty()) << "not engaging with past tournaments";

    const DateTime eight(2024, 3, 6, 8, 0, 0, DateTimeKind::Local);
    // The reminder falls at 09:00 on the day passed in, whatever the hour now: asked at 08:00 on 6
    // March for the next day, it gives 7 March at 09:00.
    EXPECT_EQ(TavoTimedTourneyManager::GetReminderFireDate(eight, eight.date().AddDays(1)),
              DateTime(2024, 3, 7, 9, 0, 0, DateTimeKind::Local));
}

TEST_F(TourneyTest, ATournamentPlayedToItsEndIsRemindedAsWonOnlyWhenBothStagesWereWon) {
    // Each outcome has three wordings and the reminder may use any one of them, so the body is
    // checked against the whole set.
    auto texts = [](const char* outcome) {
        std::set<std::string> out;
        for (int i = 1; i <= 3; ++i)
            out.insert(KivoLocalization::Get(LocKey::TavoKey(Format("Tavo_TTO_REMINDER_{0}_{1}", outcome, i))));
        return out;
    };
    struct Case {
        std::vector<bool> results;
        int code;
        std::set<std::string> bodies;
    } cases[] = {{{true, true}, 108, texts("WON")}, {{false}, 109, texts("LOST")}, {{true, false}, 109, texts("LOST")}};
    for (const Case& c : cases) {
        // A save from before the tournament existed: no placement stored, the first one is played now.
        manager = std::make_unique<TestTourneyManager>(schedule);
        KivoDictionaryStorage store;
        // Only the active id is stored. Activate would also write the manager's last placement,
        // and this test needs a save without one.
        store.SetString("ACTIVE_", "daily");
        manager->LoadMyData(store);
        Shared<TestTourneyInstance> instance = manager->activeEvent().As<TestTourneyInstance>();
        ASSERT_TRUE(instance);
        const DateTime start = Clock::current().Now();
        instance->StartNewEvent(start, start.AddHours(24), start);
        instance->AttemptToStartNewTournamentGame();
        for (bool won : c.results) manager->OnTimedTourneyGameCompleted(won);
        ASSERT_TRUE(instance->GetTypedProgressArchive().IsCompleted()) << c.results.size();
        std::vector<KivoNotification> list;
        manager->AddEventNotifications(list);
        EXPECT_TRUE(list.empty()) << "nothing recorded while the tournament is still shown";

        // One hour past the 24-hour window. The local time goes from 21:30 on 5 March to 22:30 on
        // 6 March, which puts the reminder at 09:00 on 7 March.
        clock->Advance(TimeSpan::FromHours(25));
        manager->FinishEvent(instance);
        manager->RemoveFinishedEvent();
        manager->AddEventNotifications(list);
        ASSERT_EQ(list.size(), 1u) << c.code;
        EXPECT_EQ(list[0].requestCode, c.code) << c.results.size();
        EXPECT_TRUE(c.bodies.count(list[0].body)) << list[0].body;
        const DateTime now = Clock::current().Now();
        EXPECT_EQ(list[0].fireDate, now.date().AddDays(1).AddHours(9)) << "the next day at 09:00";
        EXPECT_GT(list[0].fireDate, now);
        // Sets the time back, so every case starts at the same moment.
        clock->Advance(TimeSpan::FromHours(-25));
    }
}

TEST_F(TourneyTest, StatisticsCountEachPlacementOrBetterWithTheRunningTournament) {
    // Each sum takes in all better placements and the running tournament, projected at 1: index 0
    // gives 2, index 1 gives 2 + 3 + 1 = 6 and index 2 gives 6 + 1200 = 1206.
    manager->collectedRewardsPerPlacement = {2, 3, 1200};
    auto instance = Activate();
    instance->AttemptToStartNewTournamentGame();
    manager->OnTimedTourneyGameCompleted(true);  // in the final: projected to lose it at worst
    EXPECT_EQ(manager->GetSummationOfRewardsAtIndex(0), 2);
    EXPECT_EQ(manager->GetSummationOfRewardsAtIndex(1), 6);
    EXPECT_EQ(manager->GetSummationOfRewardsAtIndex(2), 1206);

    Node* node = Node::Create("Stats");
    auto* element = node->AddComponent<TavoTimedTourneyStatsElement>();
    element->closeButton = Ref<KivoTMPButton>(Node::Create("Done", node)->AddComponent<KivoTMPButton>());
    for (const char* name : {"won", "finals", "qualifiers"})
        element->awardLabels.emplace_back(Node::Create(name, node)->AddComponent<Label>());
    // The empty slot pushes the later labels back by one. A label shows the sum for its own index
    // in the list, so an unset slot is passed over without closing the gap.
    element->awardLabels.insert(element->awardLabels.begin() + 1, Ref<Label>());  // an unset slot is skipped
    int closed = 0;
    // Init fills the labels and ties the button to the callback, so both must be set on the
    // element before it.
    element->Init(manager.get(), [&] { ++closed; });
    EXPECT_EQ(element->awardLabels[0]->text(), "2");
    EXPECT_EQ(element->awardLabels[2]->text(), "1,206") << "digits grouped; the unset slot took index 1";
    element->closeButton->onClick.Invoke();
    EXPECT_EQ(closed, 1);
}

TEST_F(TourneyTest, ATournamentResultsHeaderKeepsTheMatchTitleAboveTheResultsLine) {
    Node* root = Node::Create("Header");
    auto* header = root->AddComponent<TavoResultsHeaderView>();
    header->headerLabel = Ref<Label>(Node::Create("Default", root)->AddComponent<Label>());
    Node* content = Node::Create("Tournament", root);
    auto* tournament = content->AddComponent<TavoTimedTourneyResultsHeaderContentView>();
    tournament->tournamentLabel = Ref<Label>(Node::Create("Title", content)->AddComponent<Label>());
    tournament->headerLabel = Ref<Label>(Node::Create("Line", content)->AddComponent<Label>());
    // Once this content is set, the header passes both texts on to it. The match title goes to
    // tournamentLabel, while the content's headerLabel takes the line below, not the title.
    header->tournamentHeaderContent = Ref<TavoBaseResultsHeaderContentView>(tournament);
    header->SetHeaderLabel("Qualifier");
    header->SetSubHeaderLabel("Your side won");
    EXPECT_EQ(tournament->tournamentLabel->text(), "Qualifier");
    EXPECT_EQ(tournament->headerLabel->text(), "Your side won");
    EXPECT_EQ(header->headerLabel->text(), "") << "the default title is left alone";
}

}  // namespace
