// The champions tiers on a small ladder: four base tiers (100 .. 400, the last two a final group of 20)
// and three champions tiers from 1000 points, three promoting places each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/time/KivoDateTime.h"
#include "leagues/LadderFixture.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/difficulty/TavoLeaguesChampionsBotPointsDistributionConfig.h"
#include "services/notifications/KivoNotificationManager.h"
#include "support/SummerTimeClock.h"

namespace {
// Checks how the champions sub-manager moves the user and the rivals, both by point thresholds and
// by weekly places. A typical test starts the ladder, enters a champions tier, which begins a week
// and fills the tier, then moves the clock or writes points and rival data directly, calls a step
// and reads the fields it left behind. Ladder, configuration, store and wall clock are shared
// state, so the ladder must be started before the user is touched, and the clock set before a week
// is begun.
constexpr int B = 1000;

// With one entry in each list a weighted draw can give nothing but 30, so the targets expected
// further down are exact sums and not ranges.
Shared<TavoLeaguesChampionsBotPointsDistributionConfig> BotPoints() {
    auto points = DataAsset::Create<TavoLeaguesChampionsBotPointsDistributionConfig>();
    ChampionsBotWeightedPoint win;
    win.pointValue = 30;
    win._weight = 1;
    points->generalBotPointsDistributionWeights.Add(win);
    points->challengerBotPointsDistributionWeights.Add(win);
    return points;
}
}  // namespace

// Once champions are switched on the ladder runs from index 0 to 6: 0 to 3 are the base tiers, 4
// to 6 the champions tiers. The tests use both this index and the champions tier number, which
// counts from 1, so champions tier 2 is index 5.
class ChampionsTest : public LadderTest {
  protected:
    // A plain view of the sub-manager that ladder->championsManager holds. It is null until
    // StartWithChampions, which sets it again for each new ladder.
    TavoLeaguesChampionsManager* champions = nullptr;

    // The base set-up must come first, because the configuration it leaves is replaced here. Start
    // follows later, in the tests, once the champions tiers are in place.
    void SetUp() override {
        LadderTest::SetUp();
        config = MakeConfiguration(Tiers(4));
        for (int i = 0; i < 3; ++i) {
            auto tier = DataAsset::Create<TavoChampionsTierDefinition>();
            tier->gemTier = "CH";
            tier->tierNumber = i + 1;
            tier->numPromotingParticipants = 3;
            // 1000, 1500 and 2000 points. The target for leaving a champions tier lies one step
            // higher than its own value: 1500 for the first.
            tier->_pointsToCompleteTier = B + 500 * i;
            config->_championsTierDefinitions.push_back(tier);
        }
    }

    /// The ladder with its champions sub-manager made and switched on, as both gates would.
    void StartWithChampions(bool byWeeks) {
        // Start comes first because the sub-manager is hung on the ladder it makes. LoadMyData
        // runs before the mode is chosen below; the other way round, saved data could replace the
        // choice.
        Start();
        ladder->championsManager = MakeShared<TavoLeaguesChampionsManager>(BotPoints());
        ladder->championsManager->LoadMyData(store);
        champions = ladder->championsManager.get();
        // Without this the ladder counts its base tiers alone, even with the sub-manager in place.
        champions->OverrideFirebaseAppSupportsChampions(true);
        // A saved mode stands, as for a returning user.
        if (!store.HasKey(TavoLeaguesChampionsManager::KEY_THRESHOLD_BASED))
            champions->isChampionsPromotionThresholdBased = !byWeeks;
    }

    /// The user in champions tier `number` (from 1) with `points`, the tier built afresh.
    void EnterChampionsTier(int number, int points) {
        // Number 1 is the start index itself, hence the - 1. The order matters: tier and points
        // are set before the week begins, and the week begins before the participants are made,
        // because weekly targets are reckoned from the user's score at the week's start.
        ladder->SetHumanPlayerCurrentLeagueTier(config->GetStartOfChampionsTiers() + number - 1);
        User().SetPoints(points, false, 0);
        champions->ResetPromotionTimeFrameStart();
        ladder->GenerateNewActiveParticipantsForTierPromotion(false);
        // Places and weekly targets belong to the mode by weeks; by thresholds the participants
        // stay as they were generated.
        if (!champions->IsPromotingUsingPointsThreshold())
            champions->PopulateGeneralAndChallengerBots(ladder->sortedParticipantsInTier);
        // Ranking comes last, once the participants have been replaced, so that a test reads the
        // user's place in the new tier.
        ladder->UpdateRanking();
    }
    // ShiftWallClock takes a difference, so the distance from the present reading is handed over.
    // It may be negative, and repeated calls land on the time asked for instead of adding up.
    void SetClock(const DateTime& at) { clock->ShiftWallClock(at - KivoDateTime::Now()); }
};

// The sub-manager and its switch are both needed: the count stays at 4 with the first alone and
// becomes 4 + 3 = 7 with the second. Without a sub-manager the series reads -1.
TEST_F(ChampionsTest, WithoutTheSubManagerOrItsSwitchNoChampionsTierJoinsTheLadder) {
    Start();
    EXPECT_EQ(ladder->TierCount(), 4);
    EXPECT_FALSE(ladder->isChampionsCapabilityEnabled());
    EXPECT_EQ(ladder->GetChampionsSeries(), -1);
    ladder->championsManager = MakeShared<TavoLeaguesChampionsManager>(BotPoints());
    EXPECT_EQ(ladder->TierCount(), 4) << "made but switched off";
    ladder->championsManager->OverrideFirebaseAppSupportsChampions(true);
    EXPECT_EQ(ladder->TierCount(), 7);
    EXPECT_FALSE(ladder->IsAtMaxLeagueTier());
}

TEST_F(ChampionsTest, AWeekRunsFromMondayToMondayAndOnlyAWeekWithPointsMovesTheHistory) {
    StartWithChampions(true);
    struct Case {
        DateTime now;
        DateTime start;
    } cases[] = {
        {DateTime(2025, 3, 12, 12, 0, 0), DateTime(2025, 3, 10)},  // a Wednesday
        {DateTime(2025, 3, 10, 0, 30, 0), DateTime(2025, 3, 10)},  // a Monday
        {DateTime(2025, 3, 16, 18, 0, 0), DateTime(2025, 3, 17)},  // a Sunday: the week begins tomorrow
    };
    // The Sunday row gives a start six hours ahead of the clock, so whatever uses the start must
    // allow for a week that has not begun yet.
    for (const Case& c : cases) {
        SetClock(c.now);
        champions->ResetPromotionTimeFrameStart();
        EXPECT_EQ(champions->currentPromotionTimeFrameStart, c.start) << c.now.ToIsoString();
        EXPECT_EQ(champions->GetPromotionTimeFrameEnd(), c.start.AddDays(7)) << c.now.ToIsoString();
    }

    // Index 5 is the second champions tier. The reset that follows begins a week there, so the
    // next reset finds the user in the same tier as at the start.
    ladder->SetHumanPlayerCurrentLeagueTier(5);
    champions->ResetPromotionTimeFrameStart();
    champions->HandlePointsEarned(80);
    champions->ResetPromotionTimeFrameStart();  // same tier at the end: a failed week
    EXPECT_EQ(champions->pointsLastActiveTimeFrame, 80);
    EXPECT_EQ(champions->numFailedPromotionsInARow, 1);
    // The empty week leaves no trace: 80 does not move on to the second-to-last week, and the
    // count of failed weeks stays at 1.
    champions->ResetPromotionTimeFrameStart();  // a week without points
    EXPECT_EQ(champions->pointsLastActiveTimeFrame, 80);
    EXPECT_EQ(champions->pointsSecondToLastActiveTimeFrame, 0);
    EXPECT_EQ(champions->numFailedPromotionsInARow, 1);
}

// The target is the score at the week's start, plus the average of the recent active weeks, plus a
// modifier that falls with failed weeks. Measured in games of 30 points, the modifier is two games
// after no failure (60), half a game after one (15) and minus half a game after two (-15).
TEST_F(ChampionsTest, TheWeeksTargetFollowsRecentWeeksAndFailedWeeks) {
    StartWithChampions(true);
    champions->playerScoreAtStartOfPromotionTimeFrame = 1200;
    // No active week yet: 30 assumed, and twice the first place's 30 points.
    EXPECT_EQ(champions->GetBaseTargetScoreForCurrentPromotionTimeFrame(), 1200 + 30 + 60);
    struct Case {
        int last, secondToLast, failed, average, modifier;
    } cases[] = {
        {90, 0, 0, 90, 60},
        {90, 51, 1, 70, 15},
        {-40, 10, 2, -15, -15},
    };
    // A zero for the older week means there was none, so 90 and 0 average 90 and not 45. 90 and 51
    // give 70.5, kept as 70, and lost points count with their sign: (-40 + 10) / 2 = -15.
    for (const Case& c : cases) {
        champions->pointsLastActiveTimeFrame = c.last;
        champions->pointsSecondToLastActiveTimeFrame = c.secondToLast;
        champions->numFailedPromotionsInARow = c.failed;
        EXPECT_EQ(champions->GetAveragePointsLastTwoActiveTimeFrames(), c.average) << c.last << "/" << c.secondToLast;
        EXPECT_EQ(champions->GetFailedWeeksModifier(), c.modifier) << c.failed;
    }
}

// The target follows 1000 + 500 * (tier + 3 * (series - 1)), where zeros for tier and series stand
// for the user's own. Tier 3 of series 1 gives 2500, and tier 1 of series 2 gives 1000 + 500 * 4 =
// 3000, so the steps run on evenly from one series into the next.
TEST_F(ChampionsTest, ThresholdsClimb500ATierAcrossSeriesAndAMitigationNeverGoesBelowTheFloors) {
    StartWithChampions(false);
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(0, 0, false), 0) << "outside the champions tiers";
    EnterChampionsTier(1, B);
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(0, 0, false), B + 500);
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(3, 1, false), B + 1500);
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(1, 2, false), B + 2000);
    EXPECT_EQ(champions->GetPreviousChampionsTierPromotionTargetScore(), B);

    // The second series' second tier with the points of the first tier: four tiers behind.
    champions->currentSeries = 2;
    // Tier 2 of series 2 asks for 1000 + 500 * 5 = 3500, far above the user's 1200. The mitigation
    // takes off 500 for each tier behind: 3500 - 4 * 500 = 1500, the target of the very first
    // champions tier.
    EnterChampionsTier(2, B + 200);
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(0, 0, false), B + 2500);
    EXPECT_TRUE(champions->ApplyPointThresholdOffsetMitigation(0));
    EXPECT_EQ(champions->pointThresholdLowerTierRequirementMitigationFactor, 4);
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(0, 0, false), B + 500);
    EXPECT_EQ(champions->GetPreviousChampionsTierPromotionTargetScore(), B);
    // Nine steps would lead to 3500 - 4500 = -1000, so the floor of 1500 takes over. With the last
    // argument true the floor lies one step lower, at 1000.
    champions->pointThresholdLowerTierRequirementMitigationFactor = 9;
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(0, 0, false), B + 500);
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(0, 0, true), B);
}

// One call climbs as far as the points allow. 1600 passes the 1500 that leaves champions tier 1
// but not the 2000 that leaves tier 2, so the user goes from index 3 straight to 5. 2600 then
// passes 2000 and 2500, the series turns over, and the climb stops below the next target of 3000.
TEST_F(ChampionsTest, ByThresholdsTheUserClimbsOutOfTheBaseTiersAndPastTheLastChampionsTierIntoANewSeries) {
    StartWithChampions(false);
    ladder->SetHumanPlayerCurrentLeagueTier(3);
    User().SetPoints(B + 600, true, 0);  // past the last base tier and the first champions threshold
    ladder->UpdateLeaguesPromotionParticipantLogic();
    EXPECT_EQ(ladder->GetHumanPlayerCurrentLeagueTierUncapped(), 5) << "champions tier 2";
    // This flag marks the climb that first enters the champions tiers and is false again after the
    // next promotion below.
    EXPECT_TRUE(champions->firstTimeReachingChampionsTier);
    EXPECT_TRUE(champions->hasSeenChampionsTier);
    EXPECT_EQ(static_cast<int>(ladder->sortedParticipantsInTier.size()), 20);

    User().SetPoints(B + 1600, true, 0);  // past champions tier 3: series 2 begins at tier 1
    ladder->UpdateLeaguesPromotionParticipantLogic();
    EXPECT_EQ(ladder->GetHumanPlayerCurrentLeagueTierUncapped(), 4);
    EXPECT_EQ(ladder->GetChampionsSeries(), 2);
    EXPECT_FALSE(champions->firstTimeReachingChampionsTier);
    EXPECT_EQ(champions->GetChampionsPromotionTargetScore(0, 0, false), B + 2000);
}

// Slot 2, the last promoting place, has the base target itself, and neighbouring slots differ by
// one game of 30 points: slot 0 aims for base + 60, slot 3 for base - 30.
TEST_F(ChampionsTest, WeeklyParticipantsGetTheirPlacesTargetsAndASteadyRise) {
    StartWithChampions(true);
    EnterChampionsTier(1, B + 100);
    const int base = champions->GetBaseTargetScoreForCurrentPromotionTimeFrame();
    int challengers = 0;
    // There are as many slots as participants, the user included, so the rivals leave one slot
    // free.
    std::vector<bool> slots(ladder->sortedParticipantsInTier.size(), false);
    for (const auto& record : ladder->sortedParticipantsInTier) {
        if (record->isHumanPlayer) continue;
        const auto& data = record->championsData;
        // The test must stop here on a failure: a negative index turned into size_t would point
        // far past the end of slots.
        ASSERT_GE(data.challengerIndex, 0);
        EXPECT_FALSE(slots[static_cast<size_t>(data.challengerIndex)]) << "one participant a slot";
        slots[static_cast<size_t>(data.challengerIndex)] = true;
        if (champions->IsBotAChallenger(*record)) {
            ++challengers;
            EXPECT_EQ(data.targetScore, base + 30 * (2 - data.challengerIndex));
        } else {
            EXPECT_EQ(data.targetScore, base - 30 * (data.challengerIndex - 2));
        }
        // A week has 168 hours. 84 is its middle, and a rise that ends before hour 152 is over
        // when the last 16 hours begin, the time in which the rivals chase.
        const double hours = (data.dateTimeToReachTargetScore - champions->currentPromotionTimeFrameStart).totalHours();
        EXPECT_GE(hours, 84);
        EXPECT_LT(hours, 152);
    }
    EXPECT_EQ(challengers, 3);

    // Half way through a participant's rise it holds half of its gain.
    auto& rival = *ladder->sortedParticipantsInTier.back();
    auto& data = rival.championsData;
    // 200 points over 20 hours are 10 an hour, so ten hours after the start the rival holds 1000 +
    // 100.
    data.startingScore = 1000;
    data.targetScore = 1200;
    data.dateTimeToStartSimulations = KivoDateTime::Now().AddHours(-10);
    data.dateTimeToReachTargetScore = KivoDateTime::Now().AddHours(10);
    data.hasEverReachedPoints = false;
    // With true the update is made whatever the time of the last one; with false the rival waits
    // its turn. Half an hour at this pace would add 5 points, so an unchanged score below shows
    // that the wait was kept.
    champions->TryUpdateBotPoints(rival, true);
    EXPECT_EQ(rival.currentPoints, 1100);
    const int points = rival.currentPoints;
    clock->ShiftWallClock(TimeSpan::FromMinutes(30));
    champions->TryUpdateBotPoints(rival, false);
    EXPECT_EQ(rival.currentPoints, points) << "not again within the hour or three";
}

// A participant's rise keeps its pace in real time across a summer-time change: half way through its real
// hours it holds half its gain, and an update three hours after the last comes three real hours later.
TEST_F(ChampionsTest, AParticipantsRiseKeepsItsPaceWhenTheClocksChange) {
    StartWithChampions(true);
    EnterChampionsTier(1, B + 100);
    // A general rival is taken because its updates lie three hours apart, the wait that the second
    // half of each case measures.
    auto general = std::find_if(ladder->sortedParticipantsInTier.begin(), ladder->sortedParticipantsInTier.end(),
                                [&](const auto& r) { return !r->isHumanPlayer && !champions->IsBotAChallenger(*r); });
    ASSERT_NE(general, ladder->sortedParticipantsInTier.end());
    auto& rival = **general;
    auto& data = rival.championsData;
    // These moments are in UTC, as SetUtcNow needs them, while start and reach are local clock
    // faces in the zone of the case.
    auto utc = [](int month, int day, int hour, int minute) {
        return DateTime(2027, month, day, hour, minute, 0, DateTimeKind::Utc);
    };
    struct Case {
        const char* what;
        std::shared_ptr<SummerTimeClock> zone;
        DateTime start, reach;     // clock faces, 23 or 25 real hours apart
        DateTime halfWay, update;  // half the real hours in; the last update plus three real hours and ten minutes
    } cases[] = {
        {"New York going forward", SummerTimeClock::NewYorkSpring(utc(3, 14, 0, 0)), DateTime(2027, 3, 13, 20, 0, 0),
         DateTime(2027, 3, 14, 20, 0, 0), utc(3, 14, 12, 30), utc(3, 14, 15, 40)},
        {"London going back", SummerTimeClock::LondonAutumn(utc(10, 30, 0, 0)), DateTime(2027, 10, 30, 12, 0, 0),
         DateTime(2027, 10, 31, 12, 0, 0), utc(10, 30, 23, 30), utc(10, 31, 2, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The zone's clock goes in before the week is begun again, since the week from
        // EnterChampionsTier belongs to the fixture's own date.
        Clock::Set(c.zone);
        champions->ResetPromotionTimeFrameStart();
        data.startingScore = 1000;
        data.targetScore = 3400;
        data.dateTimeToStartSimulations = c.start;
        data.dateTimeToReachTargetScore = c.reach;
        data.hasEverReachedPoints = false;
        c.zone->SetUtcNow(c.halfWay);
        // By clock faces both zones would show 12.5 of 24 hours here, which gives 2250. In real
        // time it is 11.5 of 23 hours in New York and 12.5 of 25 in London, which gives 2200.
        champions->TryUpdateBotPoints(rival, true);
        EXPECT_NEAR(rival.currentPoints, 2200, 1);

        const int points = rival.currentPoints;
        // In London the clock face moves only from 00:30 to 02:40 in these three hours and ten
        // minutes, so a wait measured by clock faces would hold the update back.
        c.zone->SetUtcNow(c.update);
        champions->TryUpdateBotPoints(rival, false);
        EXPECT_GT(rival.currentPoints, points) << "three real hours have passed";
    }
}

// A place read back from a damaged save must not name a slot outside the tier.
TEST_F(ChampionsTest, ASavedNegativePlaceIsDrawnAgainLikeAnyOther) {
    StartWithChampions(true);
    EnterChampionsTier(1, B + 100);
    for (const auto& record : ladder->sortedParticipantsInTier)
        if (!record->isHumanPlayer) {
            // The zone warning test uses -1 for a rival without a place. With -2 the redraw is
            // shown to cover other negative values too.
            record->championsData.challengerIndex = -2;
            break;
        }
    champions->PopulateGeneralAndChallengerBots(ladder->sortedParticipantsInTier);
    const int slots = static_cast<int>(ladder->sortedParticipantsInTier.size());
    for (const auto& record : ladder->sortedParticipantsInTier) {
        if (record->isHumanPlayer) continue;
        EXPECT_GE(record->championsData.challengerIndex, 0);
        EXPECT_LT(record->championsData.challengerIndex, slots);
    }
}

// One visit to the hub settles the ended week: it promotes, empties the list of promoted
// participants and begins a new week. Place decides here, not points: 6000 is above all three tier
// thresholds, yet the user rises by one tier, from index 4 to 5.
TEST_F(ChampionsTest, AtTheHubAnEndedWeekPromotesTheTopPlacesAndBeginsTheNextWeek) {
    StartWithChampions(true);
    champions->hasSeenChampionsFTUEPopup = true;
    EnterChampionsTier(1, B + 100);
    // The user well ahead of every rival when the week runs out.
    User().SetPoints(B + 5000, true, 0);
    ladder->UpdateRanking();
    SetClock(champions->GetPromotionTimeFrameEnd().AddHours(1));
    bool continued = false;
    EXPECT_TRUE(champions->HandleLeaguesHubOpened([&] { continued = true; }, {}, 0));
    EXPECT_TRUE(continued) << "without a popup to show the hub goes on at once";
    EXPECT_EQ(ladder->GetHumanPlayerCurrentLeagueTierUncapped(), 5);
    EXPECT_TRUE(champions->IsPromotionTimeFrameActive());
    EXPECT_TRUE(champions->promotingParticipants.empty());

    // A week that ends below the promoting places keeps the tier and counts as failed.
    User().SetPoints(0, false, 0);
    ladder->UpdateRanking();
    // A week without points is not counted as failed, so these 40 are needed for the count to
    // rise. They are added after the ranking, which has already put the user behind the rivals.
    champions->HandlePointsEarned(40);
    // The end is asked for again because the first visit began a new week.
    SetClock(champions->GetPromotionTimeFrameEnd().AddHours(1));
    EXPECT_TRUE(champions->HandleLeaguesHubOpened([] {}, {}, 0));
    EXPECT_EQ(ladder->GetHumanPlayerCurrentLeagueTierUncapped(), 5);
    EXPECT_EQ(champions->numFailedPromotionsInARow, 1);
    EXPECT_EQ(static_cast<int>(ladder->sortedParticipantsInTier.size()), 20);
}

// The user holds the first of three promoting places, so two rivals may pass without harm and the
// third pushes the user down to fourth.
TEST_F(ChampionsTest, TheZoneWarningFallsWhenEnoughRivalsWillHavePassedTheUser) {
    StartWithChampions(true);
    EnterChampionsTier(1, B + 100);
    champions->notificationsEnabled = true;
    const DateTime now = KivoDateTime::Now();
    // The user first; three rivals below rise past the user at 2, 4 and 6 hours from now.
    User().SetPoints(2000, false, 0);
    // Counts rivals alone, so the rising times do not depend on where the user stands in the list.
    int k = 0;
    for (const auto& record : ladder->sortedParticipantsInTier) {
        if (record->isHumanPlayer) continue;
        auto& data = record->championsData;
        record->SetPoints(1000, false, 0);
        data.lastTimeChampionPointsUpdated = now;
        // Without a challenger's place the rival keeps to the three-hour updates on which the
        // expected time rests.
        data.challengerIndex = -1;
        data.dateTimeToStartSimulations = now;
        // Three rivals gain 2000 points in 4, 8 and 12 hours; the others end at 1500 and never
        // reach the user's 2000. After three hours the first holds 2500. After six the second
        // holds 2500 and the third exactly 2000, so drawing level already counts as passing.
        data.targetScore = k < 3 ? 3000 : 1500;
        data.dateTimeToReachTargetScore = now.AddHours(4 * (k + 1));
        ++k;
    }
    ladder->UpdateRanking();
    ExpectErrors untitled{"no translation"};  // the sample tiers have no names
    std::vector<KivoNotification> scheduled = champions->GetLocalNotificationsToSchedule();
    ASSERT_EQ(scheduled.size(), 1u);
    // Each is next updated after 3 hours, so the first passes then; the third passing is the one that counts.
    EXPECT_EQ(scheduled[0].fireDate, now.AddHours(6));
    EXPECT_EQ(scheduled[0].requestCode,
              static_cast<int32_t>(KivoNotificationManager::KivoRequestCodes::ChampionPromoteZoneLoss));

    // Only two can pass: the user keeps a promoting place.
    for (const auto& record : ladder->sortedParticipantsInTier)
        if (!record->isHumanPlayer && record->championsData.targetScore == 3000) {
            record->championsData.targetScore = 1500;
            break;
        }
    EXPECT_TRUE(champions->GetLocalNotificationsToSchedule().empty());
}

// After one denial the wait is a day (20 hours refused, 25 offered), after two a week of 168 hours
// (100 refused, 170 offered), and after three even 1000 hours are not enough.
TEST_F(ChampionsTest, TheNotificationPromptWaitsADayThenAWeekAndStopsAfterThreeDenials) {
    StartWithChampions(true);
    EnterChampionsTier(1, B + 100);
    User().SetPoints(B + 5000, false, 0);
    ladder->UpdateRanking();
    struct Case {
        int denials;
        double hoursSinceShown;
        bool offered;
    } cases[] = {{0, 30, true}, {1, 20, false}, {1, 25, true}, {2, 100, false}, {2, 170, true}, {3, 1000, false}};
    for (const Case& c : cases) {
        // Both fields are written afresh for each row, so a prompt offered in one row cannot delay
        // the next.
        champions->notificationPopupDeniedCount = c.denials;
        champions->lastNotificationPopupSeenTime = KivoDateTime::Now().AddHours(-c.hoursSinceShown);
        bool closed = false;
        EXPECT_EQ(champions->AttemptToShowNotificationPrompt([&] { closed = true; }), c.offered)
            << c.denials << " denials, " << c.hoursSinceShown << " h";
        if (c.offered) EXPECT_TRUE(closed) << "without a message box the hub goes on";
    }
    // Outside the promotion zone nothing is offered.
    champions->notificationPopupDeniedCount = 0;
    // With no denials and the earliest possible time, neither limit can refuse the prompt; the
    // user's place alone does.
    champions->lastNotificationPopupSeenTime = DateTime::MinValue;
    User().SetPoints(0, false, 0);
    ladder->UpdateRanking();
    EXPECT_FALSE(champions->AttemptToShowNotificationPrompt([] {}));
}

// Each row is wrong in one point, so the message shows which check refused it. -1 does read as an
// integer and fails by its value, and with three champions tiers 4 is the first number out of
// range.
TEST_F(ChampionsTest, RestoreLinksAreRefusedWithTheirReasons) {
    StartWithChampions(false);
    struct Case {
        std::map<std::string, std::string> parameters;
        const char* error;
    } cases[] = {
        {{{"championstier", "2"}}, "Unable to find championsseries or championstier"},
        {{{"championsseries", "x"}, {"championstier", "2"}}, "number of series is not an integer"},
        {{{"championsseries", "1"}, {"championstier", "two"}}, "number of tier is not an integer"},
        {{{"championsseries", "-1"}, {"championstier", "2"}}, "Series number invalid"},
        {{{"championsseries", "1"}, {"championstier", "4"}}, "Number of tiers is out of range"},
    };
    for (const Case& c : cases) {
        ExpectErrors guard{c.error};
        EXPECT_FALSE(champions->AttemptChampionsDataRestoreFromRestoreData(&c.parameters)) << c.error;
    }
    // At or above the requested tier: refused without a word.
    EnterChampionsTier(2, B + 600);
    // This is exactly where the user stands, so the refusal covers an equal tier as well as a
    // lower one.
    const std::map<std::string, std::string> own{{"championsseries", "1"}, {"championstier", "2"}};
    EXPECT_FALSE(champions->AttemptChampionsDataRestoreFromRestoreData(&own));
    EXPECT_EQ(champions->currentSeries, 1);
}

TEST_F(ChampionsTest, EverythingTheChampionsKeepSurvivesARestart) {
    StartWithChampions(true);
    EnterChampionsTier(2, B + 700);
    champions->currentSeries = 3;
    champions->HandlePointsEarned(55);
    champions->notificationPopupDeniedCount = 2;
    champions->hasSeenChampionsFTUEPopup = true;
    // The shared pointer is copied, so the old record and its id can still be read after the new
    // ladder has replaced the one that held it.
    const auto rival = ladder->sortedParticipantsInTier.back();
    const auto target = rival->championsData.targetScore;
    const auto reach = rival->championsData.dateTimeToReachTargetScore;
    const int index = rival->championsData.challengerIndex;
    // Saving the ladder has to take in the sub-manager's fields and the rivals' weekly data, since
    // the restart below builds both from this store.
    ladder->SaveMyData(store);

    StartWithChampions(false);  // the saved mode wins over the one asked for
    EXPECT_FALSE(champions->IsPromotingUsingPointsThreshold());
    EXPECT_EQ(champions->currentSeries, 3);
    EXPECT_EQ(champions->pointsThisTimeFrame, 55);
    EXPECT_EQ(champions->notificationPopupDeniedCount, 2);
    EXPECT_TRUE(champions->hasSeenChampionsFTUEPopup);
    const auto loaded = ladder->GetParticipantByUniqueId(rival->uniqueId());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->championsData.targetScore, target);
    EXPECT_EQ(loaded->championsData.dateTimeToReachTargetScore, reach);
    EXPECT_EQ(loaded->championsData.challengerIndex, index);
}

// The new target is the user's 2000 less two games of 30, so 1940. Whether a rival is touched
// depends on the user's score before the game, 2000 - 50 = 1950: a rival at 1000 is below it and
// gets the target, one at 1950 is level and keeps 1200. The clock moves, but no new week is begun,
// so start and end hold throughout.
TEST_F(ChampionsTest, TheChaseRetargetsOnlyRivalsTheUserHasJustPassedAndHurriesThemLateInTheWeek) {
    StartWithChampions(true);
    EnterChampionsTier(1, B + 100);
    const DateTime start = champions->currentPromotionTimeFrameStart;
    const DateTime end = champions->GetPromotionTimeFrameEnd();
    User().SetPoints(2000, false, 0);
    auto& rival = **std::find_if(ladder->sortedParticipantsInTier.begin(), ladder->sortedParticipantsInTier.end(),
                                 [](const auto& r) { return !r->isHumanPlayer; });
    auto& data = rival.championsData;
    // A rival below the user's points before this game of 50, its course run out.
    auto reset = [&](int points, const DateTime& reach) {
        rival.SetPoints(points, false, 0);
        data.challengerIndex = 1;
        data.targetScore = 1200;
        data.hasEverReachedPoints = true;
        data.dateTimeToReachTargetScore = reach;
    };

    SetClock(start.AddHours(72));
    reset(1000, start.AddHours(70));
    champions->UpdateChaseBotTarget(rival, 50);
    EXPECT_EQ(data.targetScore, 2000 - 2 * 30) << "the user's points less two chase games";
    EXPECT_FALSE(data.hasEverReachedPoints);
    // The new time is drawn between the present hour, 72, and hour 152.
    const double hours = (data.dateTimeToReachTargetScore - start).totalHours();
    EXPECT_GE(hours, 72);
    EXPECT_LT(hours, 152);
    EXPECT_EQ(hours, std::floor(hours)) << "whole hours from the week's start";

    // Level with the user before this game, or still on its way: nothing, or the target only.
    reset(1950, start.AddHours(70));
    champions->UpdateChaseBotTarget(rival, 50);
    EXPECT_EQ(data.targetScore, 1200);
    // Hour 100 still lies ahead of hour 72, so the rival keeps its arrival time and only aims
    // higher.
    reset(1000, start.AddHours(100));
    champions->UpdateChaseBotTarget(rival, 50);
    EXPECT_EQ(data.targetScore, 1940);
    EXPECT_EQ(data.dateTimeToReachTargetScore, start.AddHours(100));

    // In the last hours it gets there within 30 to 89 minutes; in the last half hour it gets no new time.
    SetClock(end.AddHours(-5));
    reset(1000, start.AddHours(70));
    champions->UpdateChaseBotTarget(rival, 50);
    // Five hours before the end is hour 163, past the 152 that bounds the ordinary draw, so the
    // time is drawn in minutes from now instead.
    const double minutes = (data.dateTimeToReachTargetScore - KivoDateTime::Now()).totalMinutes();
    EXPECT_GE(minutes, 30);
    EXPECT_LT(minutes, 90);
    // Twenty minutes are less than the shortest rise of 30, so the target changes while the old
    // arrival time stays, although it has passed.
    SetClock(end.AddMinutes(-20));
    reset(1000, start.AddHours(70));
    champions->UpdateChaseBotTarget(rival, 50);
    EXPECT_EQ(data.targetScore, 1940);
    EXPECT_EQ(data.dateTimeToReachTargetScore, start.AddHours(70));
}

// The two readings are hours 151 and 153 of 168, on either side of the change. The mode is
// switched by UpdateBotsPoints, so it takes an update after that hour, not just the passing of
// time.
TEST_F(ChampionsTest, TheLastHoursOfTheWeekSetTheRivalsChasing) {
    StartWithChampions(true);
    EnterChampionsTier(1, B + 100);
    SetClock(champions->GetPromotionTimeFrameEnd().AddHours(-17));
    champions->UpdateBotsPoints(false);
    EXPECT_FALSE(champions->areBotsInChaseMode);
    SetClock(champions->GetPromotionTimeFrameEnd().AddHours(-15));
    champions->UpdateBotsPoints(false);
    EXPECT_TRUE(champions->areBotsInChaseMode);
}
