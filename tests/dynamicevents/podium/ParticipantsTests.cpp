/*
 * Checks the podium's field of fourteen bots and one user, from the drawing of score targets to
 * the trophies and statistics after the week. The first tests drive a lone score tracker with
 * hand-picked times; the later ones start an event through the fixture, set crowns or the clock
 * and read the ranks that follow. A bot's tracker is first asked whether an update is due and then
 * run for its crowns, and the asking itself may change the target. Draws come from a shared random
 * source, so tests that compare whole runs seed it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PodiumFixture.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "dynamicevents/podium/TavoPodiumCompetitionHistoricArchive.h"
#include "dynamicevents/podium/TavoPodiumCompetitionScoreTracker.h"
#include "engine/base/Random.h"
#include "goals/model/KivoGoalStats.h"
#include "goals/objective/TavoObjective.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "services/notifications/KivoNotification.h"
#include "support/SummerTimeClock.h"

using namespace podium_test;
using Range = TavoPodiumCompetitionProgressArchive::TargetScoreRange;
using Tracker = TavoPodiumCompetitionScoreTracker;

namespace {

// Ranges are separated by % and each is average, minimum and maximum joined by &. The second range
// of the first text, 3&50&200, reads as average 3 with targets from 50 to 200. One bad range
// rejects the whole text.
TEST(PodiumScoreRanges, TheRemoteOverrideIsTakenWholeOrNotAtAll) {
    auto two = TavoPodiumCompetitionProgressArchive::ParseOverrideTargetScoreRanges("1&0&100%3&50&200");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[1].avgMax, 3.0f);
    EXPECT_EQ((*two)[1].rangeMin, 50);
    EXPECT_EQ((*two)[1].rangeMax, 200);
    EXPECT_TRUE(TavoPodiumCompetitionProgressArchive::ParseOverrideTargetScoreRanges("2&0&10%2&0&20"))
        << "equal averages pass";
    EXPECT_FALSE(TavoPodiumCompetitionProgressArchive::ParseOverrideTargetScoreRanges("")) << "empty: no override";

    // The message tells which check failed and quotes the full text. A minimum above the maximum,
    // 20 against 10, is reported as a bad minimum. A trailing % leaves an empty last range, which
    // fails for its missing & signs.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"3&0&100%1&0&50", "Bot Range Target: Avg must be ascending 3&0&100%1&0&50"},
        {"-1&0&100", "Bot Range Target: Avg must be ascending -1&0&100"},
        {"1&0&0", "Bot Range Target: Max is not formatted properly 1&0&0"},
        {"1&-5&10", "Bot Range Target: Min is not formatted properly 1&-5&10"},
        {"1&20&10", "Bot Range Target: Min is not formatted properly 1&20&10"},
        {"1&0&x", "Bot Range Target: Max is not formatted properly 1&0&x"},
        {"1&0", "Bot Range Target: & is not formatted properly 1&0"},
        {"1&0&100%", "Bot Range Target: & is not formatted properly 1&0&100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop, so each case expects its own message and one case's error
        // cannot satisfy the next.
        ExpectErrors logged(c.message);
        EXPECT_FALSE(TavoPodiumCompetitionProgressArchive::ParseOverrideTargetScoreRanges(c.text));
    }
}

TEST(PodiumPlaces, AnOrdinalIsWrittenInEnglishWhereNoTextNamesThePlace) {
    // The last two digits go before the last one: 11, 12, 13 and 111 take "th" although 21 and 22
    // follow their final digit.
    struct Case {
        int rank;
        const char* text;
    } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},
                 {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {111, "111th"}};
    for (const Case& c : cases) EXPECT_EQ(TavoPodiumCompetitionEventDefinition::GetRankOrdinalString(c.rank), c.text);
}

TEST(PodiumScoreTracker, EachBotDrawsItsTargetFromTheBandOfItsNumber) {
    // The fixed seed makes the draws repeatable, and twenty rounds try each band many times over.
    Random::SetShared(11);
    const DateTime now(2024, 3, 4, 0, 0, 0, DateTimeKind::Local);
    for (int round = 0; round < 20; ++round) {
        std::vector<Shared<Tracker>> made;
        for (int bot = 1; bot <= 14; ++bot) {
            auto tracker = MakeShared<Tracker>();
            tracker->Generate(now, bot, made, 100, 1000);
            SCOPED_TRACE(bot);
            // With limits 100 and 1000 the span is 900. The first three bots draw from its lowest
            // third, 100 to 400; the next three from 400 upward; bots 7 to 9 from its top third,
            // from 700.
            if (bot <= 3) {
                EXPECT_GE(tracker->scoreTarget, 100);
                EXPECT_LT(tracker->scoreTarget, 400);
            } else if (bot <= 6) {
                EXPECT_GE(tracker->scoreTarget, 400);
                EXPECT_LT(tracker->scoreTarget, 1000);
            } else if (bot <= 9) {
                EXPECT_GE(tracker->scoreTarget, 700);
                EXPECT_LT(tracker->scoreTarget, 1000);
            }
            if (bot == 10) {
                EXPECT_TRUE(tracker->isRival) << "bot 10 always follows the user";
                // The rival's first target stays within the lowest tenth of the span: 100 + 900 /
                // 10 = 190. It moves towards the user later, so it starts low.
                EXPECT_LT(tracker->scoreTarget, 190);
                EXPECT_EQ(tracker->rivalStartingRangeMax, 1000);
                EXPECT_EQ(tracker->lastRivalScoreRetargetTimestamp, now);
            }
            if (bot >= 12) EXPECT_FALSE(tracker->isRival);
            // Bots below 10 may turn out to be rivals or not, so the flag is read instead of
            // assumed. A rival has no milestone; the others reach theirs between a quarter and
            // three quarters of the event.
            if (tracker->isRival) {
                EXPECT_EQ(tracker->midEventMilestoneScore, 0);
                EXPECT_EQ(tracker->midEventMilestoneDurationPercentage, 0.0f);
            } else {
                EXPECT_GE(tracker->midEventMilestoneDurationPercentage, 0.25f);
                EXPECT_LE(tracker->midEventMilestoneDurationPercentage, 0.75f);
                EXPECT_LE(tracker->midEventMilestoneScore, tracker->scoreTarget);
            }
            // Added after its own checks, so each bot is generated with just the earlier ones in
            // the list.
            made.push_back(tracker);
        }
    }
}

// Up to the milestone the course is a line from 0 to 400: a quarter of the way in gives 200. After
// it the bot is on the direct line to its target, so three quarters give 750 and not the 700 that
// a line from the milestone would give. At 0.02 the line gives 16, under the 20 needed to show.
TEST(PodiumScoreTracker, ABotFollowsItsMilestoneThenItsLineAndNeverMovesInTheLastHalfHour) {
    const DateTime start(2024, 3, 4, 0, 0, 0, DateTimeKind::Local);
    const DateTime end = start.AddDays(6);
    Tracker tracker;
    tracker.scoreTarget = 1000;
    tracker.midEventMilestoneScore = 400;
    tracker.midEventMilestoneDurationPercentage = 0.5f;
    struct Case {
        double fraction;
        int crowns;
    } cases[] = {{0.0, 0}, {0.02, 0}, {0.25, 200}, {0.5, 400}, {0.75, 750}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        const DateTime now = start.AddMinutes(c.fraction * 6 * 24 * 60);
        EXPECT_EQ(tracker.RunScoreUpdate(start, now, end, nullptr, nullptr), c.crowns) << "below 20 shows none";
        // Each run also sets the wait before the next one, from one hour to just under twelve.
        EXPECT_GE(tracker.nextScheduledScoreUpdateMinutes, 60);
        EXPECT_LT(tracker.nextScheduledScoreUpdateMinutes, 720);
    }
    EXPECT_EQ(tracker.GetProjectedScore(0.25f), 200);
    EXPECT_EQ(tracker.GetProjectedScore(0.75f), 750);

    // An unset date makes an update due at once, so the refusals below come from the closing half
    // hour alone. Its edge belongs to the quiet time: 31 minutes before the end is allowed, 30 is
    // not.
    tracker.lastScoreUpdateTimestamp = DateTime();
    EXPECT_TRUE(tracker.IsReadyToRunScoreUpdate(start, end.AddMinutes(-31), end, nullptr, nullptr));
    EXPECT_FALSE(tracker.IsReadyToRunScoreUpdate(start, end.AddMinutes(-30), end, nullptr, nullptr));
    EXPECT_FALSE(tracker.IsReadyToRunScoreUpdate(start, end.AddHours(2), end, nullptr, nullptr));
    tracker.RunScoreUpdate(start, end.AddMinutes(-20), end, nullptr, nullptr);
    // The largest wait stands for no further update.
    EXPECT_EQ(tracker.nextScheduledScoreUpdateMinutes, std::numeric_limits<int32_t>::max());

    // Last updated at hour 10 with a wait of 90 minutes: hour 11 is too early and hour 11.5 is
    // exactly due.
    tracker.lastScoreUpdateTimestamp = start.AddHours(10);
    tracker.nextScheduledScoreUpdateMinutes = 90;
    EXPECT_FALSE(tracker.IsReadyToRunScoreUpdate(start, start.AddHours(11), end, nullptr, nullptr));
    EXPECT_TRUE(tracker.IsReadyToRunScoreUpdate(start, start.AddHours(11.5), end, nullptr, nullptr));
    // Even the largest wait gives way after twelve hours, here from hour 10 to hour 22.
    tracker.nextScheduledScoreUpdateMinutes = std::numeric_limits<int32_t>::max();
    EXPECT_TRUE(tracker.IsReadyToRunScoreUpdate(start, start.AddHours(22), end, nullptr, nullptr))
        << "twelve hours always bring an update";
}

// Only a user ranked 11th or lower past half time halves each bot's remaining climb, once.
TEST(PodiumScoreTracker, ThrottlesOnceForAUserFarBehindPastHalfTime) {
    const DateTime start(2024, 3, 4, 0, 0, 0, DateTimeKind::Local);
    const DateTime end = start.AddDays(6);
    // Both limits are tried from each side: rank 10 is still near enough while 11 is not, and
    // exactly half time does not yet count as past it.
    struct Case {
        double fraction;
        int rank;
        bool throttled;
    } cases[] = {{0.25, 11, false}, {0.5, 14, false}, {0.75, 10, false}, {0.75, 11, true}, {0.75, 15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fraction << " rank " << c.rank);
        // A new tracker for each case, because the throttle leaves a flag behind that would block
        // the next one.
        Tracker tracker;
        tracker.scoreTarget = 1000;
        tracker.midEventMilestoneScore = 400;
        tracker.midEventMilestoneDurationPercentage = 0.5f;
        TavoPodiumCompetitionParticipantHuman human(nullptr, 0);
        human.rank = c.rank;
        const DateTime now = start.AddMinutes(c.fraction * 6 * 24 * 60);
        // The question itself applies the throttle, before any crowns are worked out. At 0.75 the
        // direct line gives 750; half of the 250 left is 125, so the new target is 875.
        EXPECT_TRUE(tracker.IsReadyToRunScoreUpdate(start, now, end, &human, nullptr));
        EXPECT_EQ(tracker.didRunThrottling, c.throttled);
        EXPECT_EQ(tracker.scoreTarget, c.throttled ? 875 : 1000) << "750 projected, half of the rest";
        // The milestone is cleared together with the target's change.
        EXPECT_EQ(tracker.midEventMilestoneScore, c.throttled ? 0 : 400);
        // The target is put back to 1000 so that a second throttle would show: it would bring it
        // down to 875 again.
        tracker.scoreTarget = 1000;
        tracker.IsReadyToRunScoreUpdate(start, now, end, &human, nullptr);
        EXPECT_EQ(tracker.scoreTarget, 1000) << "never twice";
    }
}

// A tracker asked at every frame answers and changes as one made afresh from its fields at each ask:
// through updates, retargets, the throttle once the user falls behind, fields set from outside and a
// clock put back.
TEST(PodiumScoreTracker, AskedEveryFewSecondsItAnswersAsAFreshTrackerWould) {
    const DateTime start(2024, 3, 4, 0, 0, 0, DateTimeKind::Local);
    const DateTime end = start.AddDays(6);
    // Copies the fields one by one into a new tracker, so anything else the old one remembers is
    // lost. A new field that affects the answers has to be added here, or the fresh run would go
    // on with its default.
    auto fields = [](const Tracker& t) {
        Tracker fresh;
        fresh.scoreTarget = t.scoreTarget;
        fresh.lastScoreUpdateTimestamp = t.lastScoreUpdateTimestamp;
        fresh.nextScheduledScoreUpdateMinutes = t.nextScheduledScoreUpdateMinutes;
        fresh.midEventMilestoneScore = t.midEventMilestoneScore;
        fresh.midEventMilestoneDurationPercentage = t.midEventMilestoneDurationPercentage;
        fresh.isRival = t.isRival;
        fresh.lastRivalScoreRetargetTimestamp = t.lastRivalScoreRetargetTimestamp;
        fresh.rivalStartingRangeMax = t.rivalStartingRangeMax;
        fresh.lastRivalScoreTarget = t.lastRivalScoreTarget;
        fresh.didRunThrottling = t.didRunThrottling;
        return fresh;
    };
    // Every ask and update, and the state after it, as text; `fresh` asks a tracker made from the fields.
    auto play = [&](bool rival, bool fresh) {
        // Seeded anew in each play, so both plays see the same draws as long as they ask for them
        // in the same order.
        Random::SetShared(3);
        Tracker tracker;
        tracker.scoreTarget = 1200;
        tracker.midEventMilestoneScore = 300;
        tracker.midEventMilestoneDurationPercentage = 0.4f;
        tracker.isRival = rival;
        tracker.rivalStartingRangeMax = 800;
        tracker.lastRivalScoreRetargetTimestamp = start;
        TavoPodiumCompetitionParticipantHuman human(nullptr, 0);
        human.rank = 5;
        std::string log;
        int crowns = 0;
        bool putBack = false;
        // Steps of 20 seconds from five minutes before the start land exactly on the whole days
        // and hours compared below. Putting the clock back seven hours keeps to the same grid.
        for (DateTime now = start.AddMinutes(-5); now < end.AddMinutes(5); now = now.AddSeconds(20)) {
            if (now == start.AddDays(1)) tracker.nextScheduledScoreUpdateMinutes = 5;              // set from outside
            if (now == start.AddDays(2)) tracker.lastScoreUpdateTimestamp = DateTime();            // as a fresh bot
            // The exchange lets this happen once. Without it the clock would be put back each time
            // it reached day 4 and the loop would not end.
            if (now == start.AddDays(4) && !std::exchange(putBack, true)) now = now.AddHours(-7);  // put back
            // Hour 84 of 144 is past half time. The clock later goes back just to hour 89, so this
            // moment is not met twice.
            if (now == start.AddHours(84)) human.rank = 12;  // past half time, now far behind
            if (fresh) tracker = fields(tracker);
            if (!tracker.IsReadyToRunScoreUpdate(start, now, end, &human, nullptr)) continue;
            // Keeps the highest result, as a course that drops must not take crowns away.
            crowns = std::max(crowns, tracker.RunScoreUpdate(start, now, end, &human, nullptr));
            // The log holds the tracker's state as well as the crowns, so a difference in target,
            // wait or throttle shows even where the crowns agree.
            log += Format("{0} {1} {2} {3} {4} {5}\n", now.ticks(), crowns, tracker.scoreTarget,
                          tracker.nextScheduledScoreUpdateMinutes, tracker.didRunThrottling,
                          tracker.lastRivalScoreRetargetTimestamp.ticks());
        }
        return log;
    };
    for (bool rival : {false, true}) {
        SCOPED_TRACE(rival ? "rival" : "bot");
        const std::string asked = play(rival, false);
        // Guards against two logs that agree because hardly anything happened.
        EXPECT_GT(std::count(asked.begin(), asked.end(), '\n'), 12) << "it updates through the event";
        EXPECT_EQ(asked, play(rival, true));
    }
}

// A value without meaning for this tracker is left out of the storage, and loading has to cope
// with the missing keys: the unset update time comes back unset.
TEST(PodiumScoreTracker, SavedUnderItsOwnKeysAndReadBackWithDefaults) {
    Tracker rival;
    rival.scoreTarget = 321;
    rival.isRival = true;
    rival.rivalStartingRangeMax = 2500;
    rival.lastRivalScoreTarget = 300;
    rival.lastRivalScoreRetargetTimestamp = DateTime(2024, 3, 4, 6, 0, 0, DateTimeKind::Local);
    rival.didRunThrottling = true;
    KivoDictionaryStorage storage;
    rival.SaveMyData(storage);
    EXPECT_FALSE(storage.HasKey("LAST_UPDATE")) << "an unset date is not written";
    EXPECT_FALSE(storage.HasKey("MID_MS_SCORE")) << "a rival has no milestone";
    Tracker back;
    back.LoadMyData(storage);
    EXPECT_EQ(back.scoreTarget, 321);
    EXPECT_TRUE(back.isRival);
    EXPECT_TRUE(back.didRunThrottling);
    EXPECT_EQ(back.rivalStartingRangeMax, 2500);
    EXPECT_EQ(back.lastRivalScoreTarget, 300);
    EXPECT_EQ(back.lastRivalScoreRetargetTimestamp, rival.lastRivalScoreRetargetTimestamp);
    EXPECT_EQ(back.lastScoreUpdateTimestamp, DateTime());
}

// ---- the field

class PodiumFieldTest : public PodiumTest {};

// Participant 0 is the user and 1 to 14 are bots, so a participant's id is also its position in
// the list. Ranks are collected in a set, where any shared place would leave fewer than fifteen
// entries.
TEST_F(PodiumFieldTest, AFreshFieldHasFourteenBotsInTheFirstRangeAndTheUserFifteenth) {
    auto event = Start();
    ASSERT_TRUE(event);
    auto& archive = event->GetTypedProgressArchive();
    ASSERT_EQ(archive.participants.size(), 15u);
    ASSERT_TRUE(archive.humanParticipant);
    EXPECT_EQ(archive.participants[0], archive.humanParticipant);
    EXPECT_EQ(archive.humanParticipant->rank, 15) << "at no crowns the user comes last";
    EXPECT_EQ(archive.botRangeMaximum, 2500) << "no statistics: the first range";
    std::set<int> ids;
    for (size_t i = 0; i < archive.participants.size(); ++i) {
        EXPECT_EQ(archive.participants[i]->participantId(), static_cast<int>(i));
        ids.insert(archive.participants[i]->rank);
        // The user has no tracker to look at, so the bot checks start from participant 1.
        if (i == 0) continue;
        auto& bot = Bot(archive, static_cast<int>(i));
        ASSERT_TRUE(bot.scoreTracker);
        EXPECT_LT(bot.scoreTracker->scoreTarget, 2500);
    }
    EXPECT_EQ(ids.size(), 15u) << "every place once";
    // Participant n takes the tracker of bot n + 1, so only participant 14 is the guaranteed rival.
    EXPECT_TRUE(Bot(archive, 9).scoreTracker->isRival);
    EXPECT_FALSE(Bot(archive, 14).scoreTracker->isRival);

    // Drawing the field again replaces the participants, but the user's crowns and the record of
    // the start popup belong to the archive and have to survive.
    archive.collectionAmount = 42;
    archive.hasShownStartPopup = true;
    archive.GenerateParticipants(Now());
    EXPECT_EQ(archive.humanParticipant->GetCollectionAmount(), 42) << "a new field keeps the user's crowns";
    EXPECT_TRUE(archive.hasShownStartPopup);
}

TEST_F(PodiumFieldTest, TheOverrideOrTheDefaultsDecideTheBotsRange) {
    // Without statistics the user falls in the first range, so the bots aim below 100 and the
    // range that ends at 200 stays out of play. The text has to be set before the start, when the
    // targets are drawn.
    manager->firebaseAppDynamicEventsCTCBotRangeOverride = "5&0&100%9&100&200";
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    EXPECT_EQ(archive.botRangeMaximum, 100);
    for (int id = 1; id < 15; ++id) EXPECT_LT(Bot(archive, id).scoreTracker->scoreTarget, 100);

    // Averages 9 then 5 are not ascending, so the text is rejected whole and the five default
    // ranges are returned. The change takes effect on a running event because the ranges are asked
    // for again.
    manager->firebaseAppDynamicEventsCTCBotRangeOverride = "9&0&100%5&0&50";
    {
        ExpectErrors logged("Bot Range Target: Avg must be ascending");
        EXPECT_EQ(archive.GetScoreRanges().size(), 5u) << "a bad override falls back to the defaults";
    }
}

TEST_F(PodiumFieldTest, CrownsRankTheFieldAndTiesFavourTheUserOnlyAboveZero) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    // Bots hold 10 to 140 crowns. With 50 the user stands level with bot 5 and behind the nine
    // bots from 6 to 14, which makes place 10.
    for (int id = 1; id < 15; ++id) Bot(archive, id).collectionAmount = id * 10;
    event->AwardPointsForMetObjective(50);
    EXPECT_EQ(archive.humanParticipant->rank, 10) << "level with bot 5, the user leads the tie";
    EXPECT_EQ(archive.humanParticipant->lastCollectionIncrement, 50);

    for (int id = 1; id < 15; ++id) Bot(archive, id).collectionAmount = 0;
    // From 50 crowns, taking 80 stops at 0, while the recorded increment keeps the full -80. At
    // zero a tie no longer favours the user, so fourteen bots with none still come first.
    event->AwardPointsForMetObjective(-80);
    EXPECT_EQ(archive.collectionAmount, 0) << "crowns never go below none";
    EXPECT_EQ(archive.humanParticipant->lastCollectionIncrement, -80);
    EXPECT_EQ(archive.humanParticipant->rank, 15);
}

TEST_F(PodiumFieldTest, ARoundsAnalyticsGainTheUsersCrownsAndPlaceButKeepWhatTheyAlreadySay) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    for (int id = 1; id < 15; ++id) Bot(archive, id).collectionAmount = id * 10;
    event->AwardPointsForMetObjective(55);
    AnalyticsParams parameters;
    // A key set beforehand has to come through untouched, while the missing ones are filled in.
    parameters.Set("parameter_crown_position", "kept");
    event->AddRoundEndAnalyticsParametersToDictionary(parameters);
    EXPECT_EQ(parameters.Get("parameter_crown"), "55");
    EXPECT_EQ(parameters.Get("parameter_crown_position"), "kept");
    // Bot 14 leads the bots with 14 * 10 crowns.
    EXPECT_EQ(parameters.Get("parameter_opponent_highest_crown_score"), "140");
    EXPECT_EQ(parameters.Get("parameter_opponent_highest_crown_score_range"), std::to_string(archive.botRangeMaximum));
}

TEST_F(PodiumFieldTest, CrownsGoOnlyToTheRunningEventOnceItsFieldExists) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    // Belongs to the same manager but was never started, so it is not the manager's running event
    // and at first has no field.
    TavoPodiumCompetitionEventInstance stray(manager.get(), definition, schedule);
    {
        ExpectErrors logged("Trying to award points for an event that has not finished initializing.");
        stray.AwardPointsForMetObjective(5);
    }
    // With a field drawn the first obstacle is gone, and the refusal that follows is for not being
    // the active event.
    stray.GetTypedProgressArchive().GenerateParticipants(Now());
    {
        ExpectErrors logged("Trying to award points for a non active event.");
        stray.AwardPointsForMetObjective(5);
    }
    EXPECT_EQ(stray.GetTypedProgressArchive().collectionAmount, 0);
    event->AwardPointsForMetObjective(5);
    EXPECT_EQ(archive.collectionAmount, 5);
}

TEST_F(PodiumFieldTest, EachWonGameMeetsTheObjectiveForACrownUntilTheWeekEnds) {
    auto objective = DataAsset::Create<TavoObjective>();
    auto stat = DataAsset::Create<KivoGoalStatWinCount>();
    stat->_isProgressive = true;
    stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
    objective->stats = {stat};
    objective->setRuntimeInstance(true);
    // Assigned before the start, so that the event listens to this objective from its beginning.
    definition->collectionObjective = objective;
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    objective->ProcessGameWon(nullptr);
    objective->ProcessGameWon(nullptr);
    EXPECT_EQ(archive.collectionAmount, 2);
    // The two wins are awarded one at a time: the total is 2 while the last increment is 1.
    EXPECT_EQ(archive.humanParticipant->lastCollectionIncrement, 1);
    AtLocal(L(10, 0, 1));
    Tick();
    ASSERT_EQ(manager->finishedEvent(), event);
    // The same objective is met once more after the end. The event is still held as finished, so
    // it has to refuse the crown by itself.
    objective->ProcessGameWon(nullptr);
    EXPECT_EQ(archive.collectionAmount, 2) << "a finished week takes no more crowns";
}

TEST_F(PodiumFieldTest, TheUsersNeighboursAreThreeInRankOrderAtEitherEnd) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    for (int id = 1; id < 15; ++id) Bot(archive, id).collectionAmount = id * 10;
    // With 75 crowns the user is behind the seven bots from 80 to 140, in place 8, and the window
    // starts at 7. At the ends it shifts to stay three wide: 1 to 3 for the leader, 13 to 15 for
    // the last.
    struct Case {
        int crowns;
        int firstRank;
    } cases[] = {{500, 1}, {75, 7}, {0, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crowns);
        // Crowns are written straight into the archive, so the call that follows has to rank the
        // field anew before choosing the neighbours.
        archive.collectionAmount = c.crowns;
        auto three = archive.GetParticipantsAdjacentToHuman();
        ASSERT_EQ(three.size(), 3u);
        EXPECT_EQ(three[0]->rank, c.firstRank);
        EXPECT_EQ(three[1]->rank, c.firstRank + 1);
        EXPECT_EQ(three[2]->rank, c.firstRank + 2);
        EXPECT_TRUE(std::any_of(three.begin(), three.end(), [](auto& p) { return p->IsHuman(); }));
    }
    EXPECT_EQ(archive.GetHighestBotScore(), 140);
}

TEST_F(PodiumFieldTest, BotsCatchUpOnATrustedClockAndNeverLoseCrowns) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    auto& bot = Bot(archive, 3);
    // A milestone at the very start leaves the direct line alone: half of 2400 at half time is
    // 1200.
    bot.scoreTracker->midEventMilestoneDurationPercentage = 0.0f;
    bot.scoreTracker->midEventMilestoneScore = 0;
    bot.scoreTracker->scoreTarget = 2400;
    AtLocal(L(7, 0));  // halfway through the week
    // An untrusted clock stops the updates entirely, even though this bot is due.
    KivoServerTimeManager::instance()->setLastRequestSucceeded(false);
    event->RunBotUpdates();
    EXPECT_EQ(bot.collectionAmount, 0) << "nothing moves on an untrusted clock";
    KivoServerTimeManager::instance()->setLastRequestSucceeded(true);
    // A place in the top ten keeps the throttle for far-behind users out of the figures.
    archive.humanParticipant->rank = 5;
    event->RunBotUpdates();
    EXPECT_EQ(bot.collectionAmount, 1200);
    bot.collectionAmount = 5000;
    // Clearing the date makes the bot due again, so the unchanged 5000 comes from refusing a lower
    // course and not from a skipped update.
    bot.scoreTracker->lastScoreUpdateTimestamp = DateTime();
    event->RunBotUpdates();
    EXPECT_EQ(bot.collectionAmount, 5000) << "a lower course leaves the crowns where they are";
}

TEST_F(PodiumFieldTest, FramesThatPassOverQuietBotsMoveTheFieldAsAskingEveryBotAtEveryFrameWould) {
    auto first = Start();
    // Both runs take the week's limits and the starting time from this first event, so they differ
    // in how they ask and nothing else.
    const DateTime start = first->GetTypedProgressArchive().scheduledStartDate;
    const DateTime end = first->GetTypedProgressArchive().scheduledEndDate;
    const DateTime from = clock->UtcNow();
    const DateTime half(start.ticks() + (end.ticks() - start.ticks()) / 2, start.kind());
    // The same week from the same draws: once frame by frame, once asking every bot every time. The
    // user's place swings in and out of the top ten, the field is read back in on the way, and the user
    // falls out of the top ten just before half time, where a far-behind user slows every bot down.
    auto week = [&](bool frames) {
        Random::SetShared(99);
        // Seed and clock are both put back before the event is made, because its field is drawn at
        // the start.
        clock->SetUtcNow(from);
        auto event = MakeShared<TavoPodiumCompetitionEventInstance>(manager.get(), definition, schedule);
        event->StartNewEvent(start, end, Now());
        std::vector<std::pair<int, int>> course;  // each bot's crowns and target after each frame
        for (int step = 0; Now() < end.AddMinutes(-20); ++step) {
            clock->SetUtcNow(from + TimeSpan::FromMinutes(2.0 * step));
            auto& archive = event->GetTypedProgressArchive();
            // The place changes every 311 steps, to 12 on even multiples and to 4 on odd ones.
            if (step % 311 == 0) archive.humanParticipant->rank = step % 622 == 0 ? 12 : 4;
            // A window of two minutes with steps of two minutes catches one frame, just before
            // half time.
            if (Now() >= half.AddMinutes(-3) && Now() < half.AddMinutes(-1)) archive.humanParticipant->rank = 12;
            // Loading replaces the field in mid-run, so nothing remembered about the old bots may
            // decide when the new ones are asked.
            if (step == 1000) {
                KivoDictionaryStorage saved;
                archive.SaveMyData(saved);
                event->LoadMyData(saved);
            }
            if (frames)
                event->DoUpdate(KivoTimeVals{1.0f / 60, 1.0f / 60});
            else
                event->RunBotUpdates();
            for (int id = 1; id < 15; ++id) {
                // Fetched from the event again instead of through the earlier reference, since the
                // load above may have changed what it leads to.
                const auto& bot = Bot(event->GetTypedProgressArchive(), id);
                course.push_back({bot.collectionAmount, bot.scoreTracker->scoreTarget});
            }
        }
        return course;
    };
    const auto framed = week(true);
    // More than 3000 frames of fourteen bots each, so the comparison below covers a long stretch
    // of the week.
    ASSERT_GT(framed.size(), 14u * 3000);
    EXPECT_GT(framed.back().first, 0) << "the bots climbed";
    EXPECT_EQ(framed, week(false));
}

TEST_F(PodiumFieldTest, AFieldPassedOverAsQuietIsAskedAgainOnceTheUsersPlaceChanges) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    const DateTime start = archive.scheduledStartDate, end = archive.scheduledEndDate;
    const DateTime half(start.ticks() + (end.ticks() - start.ticks()) / 2, start.kind());
    // The way to half time is measured on the local clock and added to the UTC one, which is the
    // clock that can be set.
    const DateTime utcHalf = clock->UtcNow() + (half - Now());
    clock->SetUtcNow(utcHalf + TimeSpan::FromMinutes(-5));
    for (int id = 1; id < 15; ++id) {
        // Updated ten minutes ago with a wait of 600, each bot is quiet for almost ten more hours,
        // far beyond the seven minutes this test spans.
        Bot(archive, id).scoreTracker->lastScoreUpdateTimestamp = Now().AddMinutes(-10);
        Bot(archive, id).scoreTracker->nextScheduledScoreUpdateMinutes = 600;
    }
    archive.humanParticipant->rank = 4;
    const KivoTimeVals frame{1.0f / 60, 1.0f / 60};
    event->DoUpdate(frame);  // every bot answers "not for hours"
    clock->SetUtcNow(utcHalf + TimeSpan::FromMinutes(-4));
    event->DoUpdate(frame);
    for (int id = 1; id < 15; ++id) EXPECT_FALSE(Bot(archive, id).scoreTracker->didRunThrottling);

    // Now two conditions for the throttle hold, a place below tenth and a time past half. The
    // frame has to ask the bots in spite of their long wait, because asking is what applies the
    // throttle.
    archive.humanParticipant->rank = 12;
    clock->SetUtcNow(utcHalf + TimeSpan::FromMinutes(2));
    event->DoUpdate(frame);
    for (int id = 1; id < 15; ++id) EXPECT_TRUE(Bot(archive, id).scoreTracker->didRunThrottling) << id;
}

// The clocks change on the event's Sunday: across twenty real minutes about the change a bot gains twenty
// minutes' crowns, not eighty's when they go forward nor none when they go back.
class PodiumClockChangeTest : public PodiumFieldTest {
  protected:
    void ExpectSteadyPaceAcross(DateTime saturday, DateTime change, TimeSpan after) {
        // The days are set before the clock and the start, since the event's dates are worked out
        // from them.
        schedule->schedule.startDay = DayOfWeek::Friday;  // to Tuesday: the Sunday of the change within
        schedule->schedule.endDay = DayOfWeek::Tuesday;
        auto zone = std::make_shared<SummerTimeClock>(saturday, kOffset, change, after);
        Clock::Set(zone);
        auto event = Start();
        ASSERT_TRUE(event);
        auto& archive = event->GetTypedProgressArchive();
        // Lengths are measured in UTC, where the hour that the local clock skips or repeats does
        // not exist.
        const DateTime start = archive.scheduledStartDate.ToUniversalTime();
        const DateTime end = archive.scheduledEndDate.ToUniversalTime();
        // Makes sure that the change falls inside the event, with at least an hour left after it.
        ASSERT_LT(start, change);
        ASSERT_GT(end, change + TimeSpan::FromHours(1));
        archive.humanParticipant->rank = 1;  // no throttling
        auto& bot = Bot(archive, 2);
        Tracker& tracker = *bot.scoreTracker;
        // A rival would follow the user instead of a straight line, and the expected pace would
        // mean nothing.
        ASSERT_FALSE(tracker.isRival);
        // A large target makes minutes visible: over about four days twenty minutes bring some 35
        // crowns and eighty about 139, so the tolerance of 2 cannot hide an extra or a lost hour.
        tracker.scoreTarget = 10000;
        tracker.midEventMilestoneScore = 0;
        tracker.midEventMilestoneDurationPercentage = 0.0f;
        auto crownsAt = [&](TimeSpan fromChange) {
            zone->SetUtcNow(change + fromChange);
            // With no last update the bot is due at each call, so both readings reflect the exact
            // moment asked for.
            tracker.lastScoreUpdateTimestamp = DateTime();  // due
            event->RunBotUpdates();
            return bot.GetCollectionAmount();
        };
        // Read first, ten minutes before the change. Crowns do not go down, so reading in the
        // other order would give no difference to measure.
        const int before = crownsAt(TimeSpan::FromMinutes(-10));
        const double perMinute = 10000.0 / (end - start).totalMinutes();
        EXPECT_NEAR(crownsAt(TimeSpan::FromMinutes(10)) - before, 20 * perMinute, 2.0);
    }
};

TEST_F(PodiumClockChangeTest, ABotKeepsItsPaceWhenTheClocksGoForward) {
    // The local clock moves from the fixture's offset to six hours behind UTC at the given
    // instant. A pace measured in local time would count the skipped hour as well.
    ExpectSteadyPaceAcross(DateTime(2024, 3, 9, 12, 0, 0, DateTimeKind::Utc),
                           DateTime(2024, 3, 10, 9, 0, 0, DateTimeKind::Utc), TimeSpan::FromHours(-6));
}

TEST_F(PodiumClockChangeTest, ABotKeepsItsPaceWhenTheClocksGoBack) {
    // Here the local clock moves to eight hours behind UTC, so local time repeats an hour while
    // the event goes on.
    ExpectSteadyPaceAcross(DateTime(2024, 11, 2, 12, 0, 0, DateTimeKind::Utc),
                           DateTime(2024, 11, 3, 9, 0, 0, DateTimeKind::Utc), TimeSpan::FromHours(-8));
}

TEST_F(PodiumFieldTest, FarBehindAtHalfTimeEveryBotsRemainingClimbIsHalvedOnce) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    Tracker& tracker = *Bot(archive, 2).scoreTracker;
    tracker.scoreTarget = 2000;
    tracker.midEventMilestoneScore = 0;
    tracker.midEventMilestoneDurationPercentage = 0.25f;
    const DateTime start = archive.scheduledStartDate, end = archive.scheduledEndDate;
    archive.humanParticipant->rank = 11;
    // Four and a half of six days is 0.75 of the week, where the direct line to 2000 gives 1500.
    // Half of the remaining 500 is added to it, which makes 1750.
    EXPECT_TRUE(
        tracker.IsReadyToRunScoreUpdate(start, start.AddDays(4.5), end, archive.humanParticipant.get(), nullptr));
    EXPECT_TRUE(tracker.didRunThrottling);
    EXPECT_EQ(tracker.scoreTarget, 1750) << "1500 projected, plus half of the 500 left";
    // Asked again later with the user still 11th, when a second halving would otherwise apply.
    tracker.IsReadyToRunScoreUpdate(start, start.AddDays(5), end, archive.humanParticipant.get(), nullptr);
    EXPECT_EQ(tracker.scoreTarget, 1750) << "only once";

    // An untouched bot is needed for the counter-example, because the first one can no longer be
    // throttled.
    Tracker& other = *Bot(archive, 4).scoreTracker;
    other.scoreTarget = 2000;
    archive.humanParticipant->rank = 10;
    other.IsReadyToRunScoreUpdate(start, start.AddDays(4.5), end, archive.humanParticipant.get(), nullptr);
    EXPECT_FALSE(other.didRunThrottling) << "not for a user in the top ten";
}

TEST_F(PodiumFieldTest, ARivalAimsNearTheUsersCrownsAndGlidesThereOverSixHours) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    auto& rival = Bot(archive, 9);
    Tracker& tracker = *rival.scoreTracker;
    ASSERT_TRUE(tracker.isRival);
    archive.collectionAmount = 1000;
    const DateTime start = archive.scheduledStartDate, end = archive.scheduledEndDate;
    // Seven hours since the last aim is more than the six after which a rival may choose a new
    // target.
    tracker.lastRivalScoreRetargetTimestamp = start;
    const int before = tracker.scoreTarget;
    const DateTime later = start.AddHours(7);
    EXPECT_TRUE(tracker.IsReadyToRunScoreUpdate(start, later, end, archive.humanParticipant.get(), &rival));
    // The old target is kept as the start of the glide, so the rival does not jump to its new one.
    EXPECT_EQ(tracker.lastRivalScoreTarget, before);
    // The new target lies within a tenth of the user's 1000 crowns on either side.
    EXPECT_GE(tracker.scoreTarget, 900);
    EXPECT_LE(tracker.scoreTarget, 1100);
    EXPECT_EQ(tracker.lastRivalScoreRetargetTimestamp, later);
    const int glideStart = tracker.lastRivalScoreTarget;
    // Three of six hours is half the glide, so the score is midway between the old and the new
    // target. After nine hours the glide is over and the score is the target itself.
    const int halfway = tracker.RunScoreUpdate(start, later.AddHours(3), end, archive.humanParticipant.get(), &rival);
    EXPECT_NEAR(halfway, glideStart + (tracker.scoreTarget - glideStart) / 2.0, 1.0);
    EXPECT_EQ(tracker.RunScoreUpdate(start, later.AddHours(9), end, archive.humanParticipant.get(), &rival),
              tracker.scoreTarget);
}

// ---- saving

TEST_F(PodiumFieldTest, TheFieldIsSavedUnderNumberedKeysAndReadBackInTheSameOrder) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    archive.collectionAmount = 33;
    archive.hasShownStartPopup = true;
    Bot(archive, 3).collectionAmount = 77;
    archive.humanParticipant->lastBannerViewedRank = 4;
    // Crowns were written directly above, so the field is sorted once before saving; the ranks
    // compared after loading then rest on those crowns.
    archive.GetSortedParticipants(true);
    KivoDictionaryStorage storage;
    archive.SaveMyData(storage);
    // Each participant's key holds a letter for its kind, H for the user and B for a bot, and the
    // same key is the prefix of its other values, as in P_3COLLECT_AMT.
    EXPECT_EQ(storage.GetString("P_0", ""), "H");
    EXPECT_EQ(storage.GetString("P_3", ""), "B");
    EXPECT_EQ(storage.GetInt("P_3TRACK_TARGET", -1), Bot(archive, 3).scoreTracker->scoreTarget);
    EXPECT_EQ(storage.GetInt("P_3COLLECT_AMT", -1), 77);
    EXPECT_EQ(storage.GetInt("COLLECTION_AMT", -1), 33);

    TavoPodiumCompetitionEventInstance loaded(manager.get(), definition, schedule);
    loaded.LoadMyData(storage);
    auto& back = loaded.GetTypedProgressArchive();
    ASSERT_EQ(back.participants.size(), 15u);
    EXPECT_TRUE(back.hasShownStartPopup);
    EXPECT_EQ(back.collectionAmount, 33);
    EXPECT_EQ(Bot(back, 3).collectionAmount, 77);
    EXPECT_EQ(Bot(back, 3).scoreTracker->scoreTarget, Bot(archive, 3).scoreTracker->scoreTarget);
    EXPECT_EQ(back.humanParticipant->lastBannerViewedRank, 4);
    EXPECT_EQ(back.humanParticipant->rank, archive.humanParticipant->rank);

    // One unknown letter is enough to have the whole field drawn again. The user's 33 crowns
    // survive, while bot 3 loses its 77 along with the old field.
    storage.SetString("P_7", "X");
    TavoPodiumCompetitionEventInstance damaged(manager.get(), definition, schedule);
    {
        ExpectErrors logged("Regenerating participants, missing certain participants");
        damaged.LoadMyData(storage);
    }
    auto& fresh = damaged.GetTypedProgressArchive();
    ASSERT_EQ(fresh.participants.size(), 15u) << "a damaged field is drawn again";
    EXPECT_EQ(fresh.collectionAmount, 33) << "with the user's crowns kept";
    EXPECT_EQ(Bot(fresh, 3).collectionAmount, 0);
}

// ---- the end of a week

TEST_F(PodiumFieldTest, AFinishedWeekGoesToTheHistoryWithTheUsersPlaceAndCrowns) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    // Bots hold 1 to 14 crowns. With 13 the user wins the tie against bot 13 and has just bot 14
    // ahead.
    for (int id = 1; id < 15; ++id) Bot(archive, id).collectionAmount = id;
    archive.collectionAmount = 13;  // level with bot 13: second
    archive.hasViewedEventHub = true;
    AtLocal(L(10, 0, 1));
    Tick();
    EXPECT_FALSE(manager->activeEvent());
    ASSERT_EQ(manager->finishedEvent(), event);
    auto* history = manager->GetHistory();
    ASSERT_EQ(history->completedArchives.size(), 1u);
    auto record = history->completedArchives.begin()->second.As<TavoPodiumCompetitionCompletedArchive>();
    ASSERT_TRUE(record);
    // The record is filed under the end of the week and not under the slightly later moment at
    // which the end was noticed.
    EXPECT_EQ(history->completedArchives.begin()->first, L(10, 0));
    EXPECT_EQ(record->finalPlacement, 2);
    EXPECT_EQ(record->collectionAmount, 13);
    // Follows from having viewed the event hub; weeks without this mark count towards switching
    // the podium off.
    EXPECT_TRUE(record->engagedWithEvent);
}

TEST_F(PodiumFieldTest, ATrophyNeverOutlivesTheWeekRunningWhenItIsGiven) {
    // The rewards manager has to know the trophies before one is given, or the check that it is
    // unlocked would have nothing to find.
    Node::Create("Rewards")->AddComponent<TavoUnlockableRewardsManager>()->AddRewardDefinitions(
        {definition->topXTrophies.begin(), definition->topXTrophies.end()});
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    archive.collectionAmount = 100000;
    AtLocal(L(10, 0, 1));
    Tick();
    ASSERT_EQ(manager->finishedEvent(), event);
    EXPECT_EQ(archive.humanParticipant->rank, 1);
    // The trophy belongs to the finished week, but its life is limited by the week that runs when
    // it is handed out, so that next week has to be running.
    AtLocal(L(12, 9));  // viewed long after its end, with the next week running
    Tick();
    ASSERT_TRUE(manager->activeEvent());

    // Thirty days from the 12th would pass the running week's end, so the expiry is cut to the
    // 17th. With two days the 14th at nine comes first and the cut does not apply. The date is
    // kept in UTC.
    definition->maxDaysToKeepAvatarTrophy = 30;
    auto trophy = event->GiveEventRewardIfQualified(Now());
    ASSERT_EQ(trophy, definition->topXTrophies[0]);
    EXPECT_EQ(trophy->expirationTime, L(17, 0).ToUniversalTime()) << "the running week ends on Sunday the 17th";
    EXPECT_EQ(trophy->expirationTime.kind(), DateTimeKind::Utc);
    EXPECT_TRUE(TavoUnlockableRewardsManager::instance()->IsRewardUnlocked(trophy.get()));
    definition->maxDaysToKeepAvatarTrophy = 2;
    EXPECT_EQ(event->GiveEventRewardIfQualified(Now())->expirationTime, L(14, 9).ToUniversalTime());

    auto running = manager->activeEvent();
    // The user of the new week has no crowns and is last, below the places that have a trophy.
    EXPECT_EQ(running->GiveEventRewardIfQualified(Now()), nullptr) << "15th earns nothing";
    definition->topXTrophies.clear();
    EXPECT_EQ(event->GiveEventRewardIfQualified(Now()), nullptr) << "without trophies every place loses";
}

TEST_F(PodiumFieldTest, TheStartedReminderIsForThisWeekUntilTenOnItsFirstDayThenForTheNext) {
    // Eight o'clock on the first day: the reminder for ten is still ahead and belongs to this
    // week.
    AtLocal(L(4, 8));
    auto event = Start();
    std::vector<KivoNotification> list;
    event->GetEventNotifications(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].requestCode, 104);
    EXPECT_EQ(list[0].fireDate, L(4, 10));
    EXPECT_EQ(list[1].requestCode, 105);
    // The week ends at midnight as the 10th begins, so its last full day is the 9th.
    EXPECT_EQ(list[1].fireDate, L(9, 10)) << "ten o'clock on the last day";

    AtLocal(L(4, 11));
    // Emptied first, so that the count of two is that of the second call alone.
    list.clear();
    event->GetEventNotifications(list);
    ASSERT_EQ(list.size(), 2u);
    // Past ten the reminder for this week would lie in the past, so it moves on by seven days,
    // from the 4th to the 11th.
    EXPECT_EQ(list[0].fireDate, L(11, 10));
}

TEST_F(PodiumFieldTest, ThreeUnvisitedWeeksInARowSwitchThePodiumOffUntilItIsTurnedBackOn) {
    auto* history = manager->GetHistory();
    for (int week = 0; week < 3; ++week) {
        // Three consecutive weeks up to the 3rd, each marked as not visited.
        auto record = MakeShared<TavoPodiumCompetitionCompletedArchive>(L(3, 0).AddDays(-7.0 * week));
        record->engagedWithEvent = false;
        history->AddCompletedArchive(record);
    }
    auto event = Start();
    ASSERT_TRUE(event) << "the week found at the check still starts";
    EXPECT_FALSE(manager->AreEventsViewable());
    // Turning the podium on again also marks the newest record as visited. That breaks the run of
    // three, which would otherwise switch the podium off at the next check.
    manager->SetEventsViewable(true);
    EXPECT_TRUE(history->completedArchives.rbegin()->second->engagedWithEvent);
    EXPECT_TRUE(manager->HasSeenEventsAtLeastOnce());
}

TEST_F(PodiumFieldTest, TheWidgetDotShowsAnUnseenStartADropOrAnUnseenEnd) {
    auto event = Start();
    auto& archive = event->GetTypedProgressArchive();
    EXPECT_TRUE(archive.ShouldShowNotificationOnEventWidget()) << "start popup not shown";
    // The start popup and the last seen values each raise the dot on their own, so both are
    // settled before it can go out.
    archive.hasShownStartPopup = true;
    archive.humanParticipant->UpdateLastScreenViewedValues();
    EXPECT_FALSE(archive.ShouldShowNotificationOnEventWidget());
    // A lower number is a better place: seen at 3 and now at 15 means that the user has dropped.
    archive.humanParticipant->lastScreenViewedRank = 3;
    EXPECT_TRUE(archive.ShouldShowNotificationOnEventWidget()) << "the user has dropped since";
    AtLocal(L(10, 1));
    EXPECT_TRUE(archive.ShouldShowNotificationOnEventWidget()) << "ended, never viewed";
    // The remembered place is still 3, so once the week has ended it no longer counts; viewing the
    // result is enough to clear the dot.
    archive.viewedFinishedEvent = Now();
    EXPECT_FALSE(archive.ShouldShowNotificationOnEventWidget());
    // Back to the state that showed the dot while online, so that being offline is the one cause
    // of its absence.
    archive.viewedFinishedEvent = DateTime();
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_FALSE(archive.ShouldShowNotificationOnEventWidget());
}

// ---- history statistics

TEST(PodiumHistoryStatistics, StreaksShareAndBestScoreComeFromTheWeeksInDateOrder) {
    TavoPodiumCompetitionHistoricArchive history(nullptr);
    // With no weeks at all the share is written as 0% and nothing is divided by the empty count.
    EXPECT_EQ(history.GetStatList()[1].value, "0 (0%)");
    // Six weeks with five podium places give 5 (83%). The longest run is 1, 3, 2 before the 9
    // breaks it; then come two firsts, two seconds and one third, and the best score is the last
    // week's 6000.
    const int places[] = {1, 3, 2, 9, 2, 1};
    for (int i = 0; i < 6; ++i) {
        auto record = MakeShared<TavoPodiumCompetitionCompletedArchive>(DateTime(2024, 1, 7).AddDays(7.0 * i));
        record->finalPlacement = places[i];
        record->collectionAmount = 1000 * (i + 1);
        history.AddCompletedArchive(record);
    }
    auto lines = history.GetStatList();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].value, "6");
    EXPECT_EQ(lines[1].value, "5 (83%)");
    EXPECT_EQ(lines[2].value, "3");
    EXPECT_EQ(lines[3].value, "2");
    EXPECT_EQ(lines[4].value, "2");
    EXPECT_EQ(lines[5].value, "1");
    EXPECT_EQ(lines[6].value, "6,000");

    // A record without a place (none stored, or no user in the field) is no bronze and ends the run.
    for (int i = 0; i < 2; ++i) {
        auto record = MakeShared<TavoPodiumCompetitionCompletedArchive>(DateTime(2024, 3, 3).AddDays(7.0 * i));
        // Neither -1 nor 0 may pass as a podium place, though both are below 3.
        record->finalPlacement = i == 0 ? -1 : 0;
        history.AddCompletedArchive(record);
    }
    auto unplaced = MakeShared<TavoPodiumCompetitionCompletedArchive>(DateTime(2024, 3, 17));
    KivoDictionaryStorage empty;
    // Loading from an empty storage gives a record whose place was never stored, the third kind of
    // week without one.
    unplaced->LoadMyData(empty);
    history.AddCompletedArchive(unplaced);
    for (int i = 0; i < 2; ++i) {
        auto first = MakeShared<TavoPodiumCompetitionCompletedArchive>(DateTime(2024, 3, 24).AddDays(7.0 * i));
        first->finalPlacement = 1;
        history.AddCompletedArchive(first);
    }
    lines = history.GetStatList();
    EXPECT_EQ(lines[0].value, "11");
    // 7 of 11 is 63.6 percent, so the share is cut off and not rounded up.
    EXPECT_EQ(lines[1].value, "7 (63%)");
    EXPECT_EQ(lines[2].value, "3");  // 2, 1 before the unplaced weeks and 1, 1 after them: runs of two
    EXPECT_EQ(lines[3].value, "4");
    EXPECT_EQ(lines[5].value, "1");
}

}  // namespace
