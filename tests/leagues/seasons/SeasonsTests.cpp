// Seasons over a small ladder: tiers 0..5 in gem groups starting at 0, 2 and 4, seasons from tier 2.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../LadderFixture.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
// Drives the seasons manager through a real ladder and an adjustable clock, checking what a season
// change leaves in the manager, the badge archives and the ladder. A typical test sets the clock,
// starts the ladder with seasons switched on, places the user at a tier, and then calls
// ChangeSeasons or the hub step. Moving the clock past a month boundary makes the next change due.
// The clock must be set before a season starts, because its start and end dates are taken from it.
// Saving and restarting, or a restore link, feeds the same state from outside.
DateTime At(int year, int month, int day, int hour = 12) { return DateTime(year, month, day, hour, 0, 0); }
}  // namespace

class SeasonsTest : public LadderTest {
  protected:
    // Not owned: it points into the ladder's seasonsManager, so it has to be fetched again
    // whenever the ladder is restarted.
    TavoLeaguesSeasonsManager* seasons = nullptr;

    void SetUp() override {
        LadderTest::SetUp();
        KivoLocalization::EnsureInitialized();  // tier names are keys of the text tables
        const char* titles[] = {"COPPER_I", "COPPER_II", "COPPER_III", "COPPER_IV", "COPPER_V", "BRONZE_I"};
        const char* gems[] = {"COPPER", "BRONZE", "SILVER"};
        // Both name arrays are indexed by tier, so they fit a ladder of at most six tiers. Halving
        // the index pairs tiers into gem groups: tier 3 gets COPPER_IV as its title and gems[1],
        // BRONZE, as its gem name.
        for (size_t i = 0; i < config->_baseTierDefinitions.size(); ++i) {
            config->_baseTierDefinitions[i]->tierTitle.setKeyText(std::string("Game.LEAGUES_TIER_") + titles[i]);
            config->_baseTierDefinitions[i]->gemTierName.setKeyText(std::string("Game.LEAGUES_GEM_") + gems[i / 2]);
        }
    }

    // Start has to run first because the seasons manager is reached through the ladder. The switch
    // and the requirement are then written straight into the fields, so no remote values are
    // needed, and seasons open from tier 2 instead of the 4 seen after the remote callback.
    CorvaneLeaguesManager& StartSeasons() {
        Start();
        seasons = ladder->seasonsManager.get();
        seasons->firebaseAppSupportsSeasons = true;
        seasons->firebaseTierRequirement = 2;
        return *ladder;
    }
    // The value goes to the UTC clock unchanged, and the tests compare season dates with that same
    // value, so no zone offset enters the expectations.
    void SetNow(const DateTime& local) { clock->SetUtcNow(local); }
    // The tier is written directly, without the promotions a game could bring. The refresh comes
    // last so that points and ranks are worked out from both new values.
    void PlaceUser(int tier, int points) {
        ladder->humanPlayerCurrentLeagueTier = tier;
        User().SetPoints(points, false, 0);
        ladder->RefreshPointsAndRanks();
    }
    /// The hub's seasons step; answers whether it started a flow and whether that flow went on.
    bool HubStep(bool* continued = nullptr) {
        // The callback writes to this local by reference, so the answer covers only a flow that
        // goes on before the call returns.
        bool done = false;
        const bool started =
            seasons->CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished([&done] { done = true; });
        if (continued) *continued = done;
        return started;
    }
};

TEST_F(SeasonsTest, TheGameMakesAManagerThatStaysOffUntilTheRemoteSwitchTurnsItOn) {
    Start();
    ASSERT_NE(ladder->seasonsManager, nullptr);
    ladder->seasonsManager->LoadFirebaseRemoteCallback(true);
    EXPECT_FALSE(ladder->isSeasonsCapabilityEnabled());
    EXPECT_EQ(ladder->seasonsManager->firebaseTierRequirement, 4);
    // Tier 5 lies above the requirement of 4, so the switch alone is what keeps seasons off here.
    PlaceUser(5, 520);
    EXPECT_FALSE(ladder->seasonsManager->IsReadyToChangeSeasons());
    EXPECT_FALSE(ladder->areSeasonsActive());
}

TEST_F(SeasonsTest, NewTierAfterASeasonIsTheStartOfItsGemGroupNeverBelowTheRequirement) {
    // These groups are four tiers wide, unlike the fixture's. From 10 the group start is 8, which
    // stands with minimum 4 but is lifted to 9 with minimum 9. A tier already below the minimum is
    // kept, not raised: 3 with minimum 4 stays 3.
    const std::vector<int> gems = {0, 4, 8, 12};
    struct Case {
        int previous, minimum, expected;
    };
    for (const Case& c :
         {Case{10, 4, 8}, Case{5, 4, 4}, Case{4, 4, 4}, Case{13, 4, 12}, Case{3, 4, 3}, Case{9, 9, 9}, Case{10, 9, 9}})
        EXPECT_EQ(TavoLeaguesSeasonsManager::CalculateNewLeaguesTierAfterSeason(c.previous, gems, c.minimum),
                  c.expected)
            << c.previous << " with minimum " << c.minimum;
    // With no gem groups to search, the lookup falls back to tier 0.
    EXPECT_EQ(TavoLeaguesSeasonsManager::FindStartingGemTierOfGivenTier(2, {}), 0);
}

TEST_F(SeasonsTest, ASeasonStartedLateInAMonthEndsAtTheNextMonthBoundary) {
    // One hour before midnight on the 31st: the season still ends at the month boundary, so it
    // lasts a single hour and is not stretched to a full month.
    SetNow(At(2025, 1, 31, 23));
    StartSeasons();
    PlaceUser(3, 330);
    auto first = seasons->ChangeSeasons();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->previousSeasonDate, DateTime::MinValue);  // the first season: an empty result
    EXPECT_EQ(seasons->currentSeasonEndsDate, DateTime(2025, 2, 1));
    EXPECT_EQ(seasons->leaguesTierAtStartOfSeason, 3);
    EXPECT_EQ(seasons->leaguesPointsAtStartOfSeason, 330);
    EXPECT_FALSE(seasons->IsReadyToChangeSeasons());
    // The end date itself already counts as over, so the change is due exactly at midnight.
    SetNow(DateTime(2025, 2, 1));
    EXPECT_TRUE(seasons->IsReadyToChangeSeasons());
}

TEST_F(SeasonsTest, ASeasonWithAGameEarnsItsMonthABadgeAndDropsTheTierToItsGemGroup) {
    SetNow(At(2025, 3, 12));
    StartSeasons();
    PlaceUser(3, 330);
    ASSERT_TRUE(seasons->ChangeSeasons());
    PlayGame(true);
    EXPECT_TRUE(seasons->WasAGameCompletedThisSeason());
    // Read after the game, since its result may move both. The badge must hold these closing
    // values, while its season start values stay at tier 3 and 330 points.
    const int points = ladder->GetPlayerCurrentPoints();
    const int tier = ladder->GetHumanPlayerCurrentLeagueTier();

    // Three months later: one change, one badge, dated the month the season began in.
    SetNow(At(2025, 6, 20));
    auto result = seasons->ChangeSeasons();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->previousSeasonDate, DateTime(2025, 3, 1));
    // Tier 3 belongs to the group starting at 2, which also meets the requirement of 2, so the
    // user lands on 2.
    EXPECT_EQ(result->newLeaguesTier, 2);
    EXPECT_EQ(ladder->GetHumanPlayerCurrentLeagueTier(), 2);
    EXPECT_LE(ladder->GetPlayerCurrentPoints(), ladder->GetPointsRequiredToReachTier(2));
    auto march = seasons->archives().GetArchiveForMonth(3, 2025, false);
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->tierReached, tier);
    EXPECT_EQ(march->points, points);
    EXPECT_EQ(march->leaguesTierAtSeasonStart, 3);
    EXPECT_EQ(march->leaguesPointsAtSeasonStart, 330);
    EXPECT_TRUE(march->IsSeasonsDataValidForSummaryScreen());
    // April passed without a season of its own, so skipped months get no badge.
    EXPECT_EQ(seasons->archives().GetArchiveForMonth(4, 2025, false), nullptr);
    EXPECT_EQ(seasons->archives().pendingBadgeEarnedTime, DateTime(2025, 3, 1));
    EXPECT_EQ(seasons->highestLeaguesPointsEverEarnedInASeason, points);
    // Earnings are the gain over the season's starting points, not the total: closing points minus
    // 330.
    EXPECT_EQ(seasons->highestLeaguesPointsSingleEarningsInASeason, points - 330);
    // The new season runs from now to the next boundary and starts where the reset left the user.
    EXPECT_EQ(seasons->currentSeasonStartedForUserDate, At(2025, 6, 20));
    EXPECT_EQ(seasons->currentSeasonEndsDate, DateTime(2025, 7, 1));
    EXPECT_EQ(seasons->leaguesTierAtStartOfSeason, 2);
    EXPECT_FALSE(seasons->WasAGameCompletedThisSeason());
    EXPECT_TRUE(seasons->HasAtLeastOneBadge());
    EXPECT_EQ(seasons->archives().GetLastEarnedBadgeFormattedText(),
              "2025MAR" + config->_baseTierDefinitions[tier]->tierTitle.Get());
    // Nothing more is due until the new season ends.
    ExpectErrors notReady("Directed to generate new season when not ready to.");
    // A change that is not due answers null and logs the expected error, leaving the running
    // season alone.
    EXPECT_EQ(seasons->ChangeSeasons(), nullptr);
}

TEST_F(SeasonsTest, NoBadgeAndNoResetWithoutAGameInTheSeasonOrForAGameAfterItsEnd) {
    SetNow(At(2025, 3, 12));
    StartSeasons();
    PlaceUser(5, 520);
    ASSERT_TRUE(seasons->ChangeSeasons());
    // Hour 0 on April 1 is exactly the season's end, so a game finished then no longer belongs to
    // it.
    SetNow(At(2025, 4, 1, 0));
    PlayGame(true);  // finished after the end, before the change
    EXPECT_FALSE(seasons->WasAGameCompletedThisSeason());
    const int tier = ladder->GetHumanPlayerCurrentLeagueTier();
    auto result = seasons->ChangeSeasons();
    ASSERT_NE(result, nullptr);
    // Had the game counted, a user on tier 5 would have dropped to 4, the start of that gem group.
    EXPECT_EQ(result->newLeaguesTier, result->previousLeaguesTier);
    EXPECT_EQ(ladder->GetHumanPlayerCurrentLeagueTier(), tier);
    EXPECT_FALSE(seasons->HasAtLeastOneBadge());
    EXPECT_EQ(seasons->archives().pendingBadgeEarnedTime, DateTime::MinValue);
}

TEST_F(SeasonsTest, TheHubStepClearsTheSeasonWhenSwitchedOffOrWhenTheRequirementRises) {
    ExpectErrors noSounds("audio hooks are not defined");
    // Both ways of losing seasons must clear the same state: the switch going off, and a
    // requirement of 4 rising above the user's tier 3.
    for (bool switchOff : {true, false}) {
        SetNow(At(2025, 3, 12));
        StartSeasons();
        PlaceUser(3, 330);
        bool continued = false;
        // The first season starts with its introduction, which goes on at once without a screen.
        EXPECT_TRUE(HubStep(&continued));
        EXPECT_TRUE(continued);
        EXPECT_TRUE(seasons->hasSeenFTUESeasonsPopup);
        ASSERT_TRUE(seasons->areSeasonsActive());
        // Set by hand so that the checks below can tell a cleared field from one that was never
        // set.
        seasons->hasPlayedAGameThisSeason = true;
        seasons->hasSeenFTUESeasonsPopup = true;
        // A February badge from before the running season. Clearing the season must leave the
        // archives alone, so it has to survive.
        seasons->archives().SetDataForMonth(2, 2025, 3, 330, -1);
        if (switchOff)
            seasons->firebaseAppSupportsSeasons = false;
        else
            seasons->firebaseTierRequirement = 4;
        EXPECT_TRUE(HubStep(&continued)) << switchOff;
        EXPECT_TRUE(continued);  // without a screen the popup goes on at once
        EXPECT_FALSE(seasons->areSeasonsActive());
        EXPECT_EQ(seasons->currentSeasonEndsDate, DateTime::MinValue);
        EXPECT_FALSE(seasons->hasPlayedAGameThisSeason);
        EXPECT_FALSE(seasons->hasSeenFTUESeasonsPopup);
        EXPECT_EQ(seasons->leaguesTierAtStartOfSeason, -1);
        EXPECT_TRUE(seasons->HasAtLeastOneBadge());
        EXPECT_FALSE(HubStep()) << "nothing more once cleared";
    }
}

TEST_F(SeasonsTest, TheStateRoundTripsAndAStartFarAheadOfTheClockRestartsTheSeasonNow) {
    SetNow(At(2025, 3, 12));
    StartSeasons();
    PlaceUser(3, 330);
    ASSERT_TRUE(seasons->ChangeSeasons());
    seasons->hasPlayedAGameThisSeason = true;
    seasons->hasSeenFTUESeasonsPopup = true;
    seasons->archives().SetBadgeEarned(DateTime(2025, 2, 1), 3, 340, -1);
    SaveAndRestart();
    // The restart leaves the cached pointer behind, so it is fetched again before any check.
    seasons = ladder->seasonsManager.get();
    EXPECT_EQ(seasons->currentSeasonStartedForUserDate, At(2025, 3, 12));
    EXPECT_EQ(seasons->currentSeasonEndsDate, DateTime(2025, 4, 1));
    EXPECT_TRUE(seasons->hasPlayedAGameThisSeason);
    EXPECT_TRUE(seasons->hasSeenFTUESeasonsPopup);
    EXPECT_EQ(seasons->leaguesTierAtStartOfSeason, 3);
    EXPECT_EQ(seasons->leaguesPointsAtStartOfSeason, 330);
    EXPECT_EQ(seasons->archives().pendingBadgeEarnedTime, DateTime(2025, 2, 1));
    ASSERT_NE(seasons->archives().GetArchiveForMonth(2, 2025, false), nullptr);

    // The clock set back 10 days keeps the season; 20 days restarts it now and counts that.
    SetNow(At(2025, 3, 2));
    SaveAndRestart();
    // Read through the ladder because the cached pointer was not renewed after this restart.
    EXPECT_EQ(ladder->seasonsManager->currentSeasonStartedForUserDate, At(2025, 3, 12));
    EXPECT_EQ(ladder->seasonsManager->numberOfFutureResets, 0);
    // The saved start of March 12 is now 20 days ahead, beyond what is tolerated, so the season
    // begins again on February 20 and ends on March 1.
    SetNow(At(2025, 2, 20));
    SaveAndRestart();
    seasons = ladder->seasonsManager.get();
    EXPECT_EQ(seasons->currentSeasonStartedForUserDate, At(2025, 2, 20));
    EXPECT_EQ(seasons->currentSeasonEndsDate, DateTime(2025, 3, 1));
    EXPECT_EQ(seasons->numberOfFutureResets, 1);
    AnalyticsEvent data;
    seasons->PopulatePlayerData(&data);
    // The type matters as well as the number: std::get throws if the value is held as anything but
    // int32_t.
    EXPECT_EQ(std::get<int32_t>(data.Get("parameter_SeasonsFutureResets")), 1);
}

TEST_F(SeasonsTest, NotificationsComeOnTheSeasonsLastDayAndTheNextMonthsFirstAtTen) {
    SetNow(At(2025, 3, 12));
    StartSeasons();
    PlaceUser(3, 330);
    // Without a running season there is no end date to announce.
    EXPECT_TRUE(seasons->GetLocalNotificationsToSchedule().empty());
    ASSERT_TRUE(seasons->ChangeSeasons());
    auto notes = seasons->GetLocalNotificationsToSchedule();
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].requestCode, 101);
    EXPECT_EQ(notes[0].fireDate, DateTime(2025, 3, 31, 10, 0, 0));
    EXPECT_EQ(notes[1].requestCode, 103);
    EXPECT_EQ(notes[1].fireDate, DateTime(2025, 4, 1, 10, 0, 0));
    // An hour past the last day's ten o'clock, so that notice is dropped and only the one for
    // April 1 remains.
    SetNow(At(2025, 3, 31, 11));
    notes = seasons->GetLocalNotificationsToSchedule();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].requestCode, 103);
}

TEST_F(SeasonsTest, ARestoreLinkGivesPastMonthsBadgesWithoutASummary) {
    // The badges count back from the month before the current one, so three of them from May fill
    // February, March and April. Starting on the 31st also covers stepping back into shorter
    // months.
    SetNow(At(2025, 5, 31));
    StartSeasons();
    PlaceUser(3, 330);
    ASSERT_TRUE(seasons->ChangeSeasons());  // a running season whose start must not leak into the badges
    const std::map<std::string, std::string> link = {{"badges", "3"}, {"tier", "5"}};
    ASSERT_TRUE(seasons->AttemptBadgeRestoreFromUrl(&link));
    for (int month : {2, 3, 4}) {
        auto archive = seasons->archives().GetArchiveForMonth(month, 2025, false);
        ASSERT_NE(archive, nullptr) << month;
        EXPECT_EQ(archive->tierReached, 5);
        EXPECT_EQ(archive->points, 600);
        EXPECT_FALSE(archive->IsSeasonsDataValidForSummaryScreen()) << month;
    }
    EXPECT_EQ(seasons->archives().GetArchiveForMonth(5, 2025, false), nullptr);
    EXPECT_EQ(seasons->archives().GetArchiveForMonth(1, 2025, false), nullptr);
    EXPECT_EQ(seasons->archives().pendingBadgeEarnedTime, DateTime::MinValue);

    using Link = std::map<std::string, std::string>;
    ExpectErrors refused({"not an integer", "Tier restore index invalid", "Number of badges to restore is negative",
                          "reaches before the calendar begins", "champions feature isn't available",
                          "Unable to find tier or badges"});
    // Each link breaks one rule. Tier 6 is one past the last index, 5, and zero badges is refused
    // like a bad count. 30000 months are 2500 years, which from 2025 would reach before year 1.
    for (const Link& bad :
         {Link{{"badges", "3"}}, Link{{"badges", "x"}, {"tier", "1"}}, Link{{"badges", "2"}, {"tier", "1.5"}},
          Link{{"badges", "2"}, {"tier", "6"}}, Link{{"badges", "2"}, {"tier", "-1"}},
          Link{{"badges", "0"}, {"tier", "1"}}, Link{{"badges", "30000"}, {"tier", "1"}},
          Link{{"badges", "2"}, {"tier", "1"}, {"seasonsseries", "2"}}})
        EXPECT_FALSE(seasons->AttemptBadgeRestoreFromUrl(&bad));
    // A refused link writes nothing, not even the months it could have reached.
    EXPECT_EQ(seasons->archives().oldestYearOnRecord, 2025);
    EXPECT_FALSE(seasons->AttemptBadgeRestoreFromUrl(nullptr));
    EXPECT_EQ(seasons->archives().GetArchiveForMonth(3, 2024, false), nullptr);
    // The ladder's own entry point accepts the smallest valid link. Tier 0 is allowed although it
    // lies below the seasons requirement of 2.
    EXPECT_TRUE(ladder->HandleMultiRestoreParameters({{"badges", "1"}, {"tier", "0"}}));
}
