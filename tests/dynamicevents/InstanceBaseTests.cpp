/*
 * Checks a single dynamic event occurrence: the window it holds, when it may leave the active and
 * the finished state, how two occurrences compare, and what survives a save and a load. The
 * fixture installs a hand-set clock and derives one window from it, and the tests start instances
 * tied to the fixture's manager with that window. The removal checks take the time and the trust
 * in it as arguments, so only the summer time test moves the clock. The storage tests write under
 * a prefix and read back into new instances.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TestEventType.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"

namespace {

using TestInstance = TestDynamicInstance;

const TimeSpan kOffset = TimeSpan::FromHours(-7);

class InstanceTest : public ::testing::Test {
  protected:
    // The clock has to be in place before now is read, because the window derives from it: 12:00
    // UTC is 05:00 local on 5 March, so start is local midnight of 5 March and end is midnight of
    // 8 March.
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2024, 3, 5, 12, 0, 0, DateTimeKind::Utc), kOffset);
        Clock::Set(clock);
        now = Clock::current().Now();
        start = DateTime::SpecifyKind(now.date(), DateTimeKind::Local);
        end = start.AddDays(3);
    }
    void TearDown() override { Clock::Set(nullptr); }

    // The instance points at the fixture's manager, so it must not outlive the test. It is
    // returned as a temporary and so is built directly in the caller's variable, which keeps its
    // address the one its archive refers back to.
    TestInstance Make(std::string id = "podium") {
        return TestInstance(&manager, TestDynamicDefinition::Make(std::move(id)), MakeShared<TestDynamicSchedule>());
    }

    std::shared_ptr<ManualClock> clock;
    TestDynamicManager manager{MakeShared<TestDynamicSchedule>()};
    DateTime now, start, end;
};

TEST_F(InstanceTest, AStartedOccurrenceHoldsItsWindowInItsOwnArchive) {
    TestInstance instance = Make();
    EXPECT_EQ(instance.GetProgressArchive().eventInstance, &instance);
    EXPECT_EQ(instance.GetTypedManager(), &manager);
    EXPECT_EQ(instance.GetAssociatedManager(), static_cast<TavoIDynamicEventManager*>(&manager));
    instance.StartNewEvent(start, end, now);
    EXPECT_EQ(instance.GetTypedProgressArchive().scheduledStartDate, start);
    EXPECT_EQ(instance.GetExpirationDate(), end);
    EXPECT_FALSE(instance.ShouldSuppressWidget());
}

// The end itself still belongs to the occurrence: at end it stays, one tick later it goes. Without
// a trusted clock it stays however late the time looks, even 400 days on.
TEST_F(InstanceTest, TheActiveStateEndsOnlyAfterItsEndOnATrustedClock) {
    TestInstance instance = Make();
    instance.StartNewEvent(start, end, now);
    const TimeSpan tick(1);
    struct Case {
        DateTime at;
        bool trusted, removed;
    } cases[] = {
        {end - tick, true, false},        {end, true, false}, {end + tick, true, true}, {end + tick, false, false},
        {end.AddDays(400), false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(instance.IsEventReadyToBeRemovedFromActiveEvents(c.at, c.trusted), c.removed)
            << c.at.ToIsoString() << " trusted " << c.trusted;
}

// An untrusted clock removes nothing. On a trusted one, an unseen result stays only for an
// eligible user, and a seen one goes after four hours, or at once when the first-run flag is set.
// now is 05:00, so 3.9 hours ago is 01:06 and stays, while 4.0 hours ago is 01:00 and goes.
TEST_F(InstanceTest, AFinishedOccurrenceStaysUntilSeenAndForAWhileAfter) {
    const double never = -1;
    struct Case {
        const char* what;
        bool eligible;
        double viewedHoursAgo;
        bool firstRun, trusted, removed;
    } cases[] = {
        {"untrusted, seen long ago", true, 100, true, false, false},
        {"untrusted, never seen, not eligible", false, never, false, false, false},
        {"eligible, never seen", true, never, false, true, false},
        {"eligible, never seen, first run", true, never, true, true, false},
        {"not eligible, never seen", false, never, false, true, true},
        {"seen 3.9 hours ago", true, 3.9, false, true, false},
        {"seen 4 hours ago", true, 4.0, false, true, true},
        {"seen in an earlier run", true, 0.1, true, true, true},
    };
    for (const auto& c : cases) {
        manager.eligible = c.eligible;
        TestInstance instance = Make();
        instance.StartNewEvent(start, end, now);
        // For never the viewed date stays unset, and that is what marks a result as unseen.
        if (c.viewedHoursAgo != never)
            instance.GetProgressArchive().viewedFinishedEvent = now.AddHours(-c.viewedHoursAgo);
        EXPECT_EQ(instance.IsEventReadyToBeRemovedFromFinishedEvents(c.firstRun, now, c.trusted), c.removed) << c.what;
    }
    // With no manager the user counts as not eligible.
    TestInstance orphan(nullptr, TestDynamicDefinition::Make("podium"), {});
    EXPECT_TRUE(orphan.IsEventReadyToBeRemovedFromFinishedEvents(false, now, true));
}

// Seen at half past midnight on the nights the clocks change: the result stays its four real hours,
// though the clock faces say four at 04:30 after the clocks go forward and three after they go back.
TEST_F(InstanceTest, AFinishedOccurrenceStaysItsRealHoursOverASummerTimeChange) {
    // New York: seen at 05:30 UTC, and 04:30 on summer time is 08:30 UTC, only three hours later,
    // so the result stays. London: seen at 23:30 UTC, and 04:30 is also 04:30 UTC, five hours
    // later, so it goes. Subtracting clock faces would give four hours for both.
    struct Case {
        const char* name;
        std::shared_ptr<SummerTimeClock> zone;
        bool removedAtHalfPastFour;
    } cases[] = {
        {"clocks forward", SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 5, 30, 0, DateTimeKind::Utc)), false},
        {"clocks back", SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 23, 30, 0, DateTimeKind::Utc)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::Set(c.zone);
        TestInstance instance = Make();
        instance.StartNewEvent(start, end, now);
        const DateTime seen = Clock::current().Now();
        instance.GetProgressArchive().viewedFinishedEvent = seen;
        const DateTime halfPastFour = seen.date().AddHours(4.5);
        EXPECT_EQ(instance.IsEventReadyToBeRemovedFromFinishedEvents(false, halfPastFour, true),
                  c.removedAtHalfPastFour);
        // Four real hours on, the local time is 05:30 in New York and 03:30 in London, and both
        // results go.
        c.zone->Advance(TimeSpan::FromHours(4));
        EXPECT_TRUE(instance.IsEventReadyToBeRemovedFromFinishedEvents(false, Clock::current().Now(), true));
    }
}

// Progress takes no part in the comparison, the id is case-sensitive, and both ends of the window
// count. A null other is simply unequal.
TEST_F(InstanceTest, OccurrencesCompareByExactIdAndWindowOnly) {
    TestInstance a = Make("podium");
    a.StartNewEvent(start, end, now);
    TestInstance same = Make("podium");
    same.StartNewEvent(start, end, now);
    same.GetTypedProgressArchive().wins = 5;
    same.GetProgressArchive().hasViewedEventHub = true;
    EXPECT_TRUE(a.IsSameEventTypeAndDateAs(&same));

    TestInstance otherId = Make("Podium");
    otherId.StartNewEvent(start, end, now);
    TestInstance otherEnd = Make("podium");
    otherEnd.StartNewEvent(start, end.AddHours(1), now);
    TestInstance otherStart = Make("podium");
    otherStart.StartNewEvent(start.AddHours(1), end, now);
    EXPECT_FALSE(a.IsSameEventTypeAndDateAs(&otherId));
    EXPECT_FALSE(a.IsSameEventTypeAndDateAs(&otherEnd));
    EXPECT_FALSE(a.IsSameEventTypeAndDateAs(&otherStart));
    EXPECT_FALSE(a.IsSameEventTypeAndDateAs(nullptr));
}

TEST_F(InstanceTest, ASavedOccurrenceComesBackWhole) {
    TestInstance instance = Make();
    instance.StartNewEvent(start, end, now);
    instance.GetProgressArchive().viewedFinishedEvent = now;
    instance.GetProgressArchive().hasViewedEventHub = true;
    instance.GetTypedProgressArchive().wins = 3;

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(instance, "ACTIVE_");
    for (const char* key :
         {"ACTIVE_START_DATE", "ACTIVE_END_DATE", "ACTIVE_VIEWED_FINISHED_EVENT", "ACTIVE_HAS_VIEWED_EVENT_HUB"})
        EXPECT_TRUE(store.HasKey(key)) << key;

    TestInstance loaded = Make();
    store.LoadMyDataWithPrefix(loaded, "ACTIVE_");
    EXPECT_EQ(loaded.GetProgressArchive().scheduledStartDate, start);
    EXPECT_EQ(loaded.GetExpirationDate(), end);
    EXPECT_EQ(loaded.GetProgressArchive().viewedFinishedEvent, now);
    EXPECT_TRUE(loaded.GetProgressArchive().hasViewedEventHub);
    EXPECT_EQ(loaded.GetTypedProgressArchive().wins, 3);
    EXPECT_TRUE(loaded.IsSameEventTypeAndDateAs(&instance));

    // Unset dates write no key and read back as the zero date.
    TestInstance unseen = Make();
    KivoDictionaryStorage sparse;
    sparse.SaveMyDataWithPrefix(unseen, "FINISHED_");
    EXPECT_FALSE(sparse.HasKey("FINISHED_START_DATE"));
    EXPECT_FALSE(sparse.HasKey("FINISHED_VIEWED_FINISHED_EVENT"));
    EXPECT_TRUE(sparse.HasKey("FINISHED_HAS_VIEWED_EVENT_HUB"));
    TestInstance back = Make();
    // Filled beforehand to show that a missing key clears the old date instead of leaving it in
    // place.
    back.GetProgressArchive().scheduledStartDate = now;
    sparse.LoadMyDataWithPrefix(back, "FINISHED_");
    EXPECT_EQ(back.GetProgressArchive().scheduledStartDate, DateTime());
    EXPECT_FALSE(back.GetProgressArchive().hasViewedEventHub);
}

// Loading must not stop at a bad value: the spoiled end date falls back to the zero date, while
// the start, the hub flag and the wins of the same occurrence still load, and so does the window
// of the active one.
TEST_F(InstanceTest, ADamagedValueCostsOnlyThatValue) {
    TestInstance active = Make();
    active.StartNewEvent(start, end, now);
    TestInstance finished = Make();
    // A week earlier, 27 February to 1 March, so the dates under the two prefixes can't be
    // mistaken for each other.
    finished.StartNewEvent(start.AddDays(-7), end.AddDays(-7), now);
    finished.GetProgressArchive().hasViewedEventHub = true;
    finished.GetTypedProgressArchive().wins = 2;

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(active, "ACTIVE_");
    store.SaveMyDataWithPrefix(finished, "FINISHED_");
    // Not a date at all.
    store.SetLong("FINISHED_END_DATE", std::numeric_limits<int64_t>::max());

    TestInstance loadedActive = Make();
    TestInstance loadedFinished = Make();
    store.LoadMyDataWithPrefix(loadedActive, "ACTIVE_");
    store.LoadMyDataWithPrefix(loadedFinished, "FINISHED_");
    EXPECT_TRUE(loadedActive.IsSameEventTypeAndDateAs(&active));
    EXPECT_EQ(loadedFinished.GetExpirationDate(), DateTime());
    EXPECT_EQ(loadedFinished.GetProgressArchive().scheduledStartDate, start.AddDays(-7));
    EXPECT_TRUE(loadedFinished.GetProgressArchive().hasViewedEventHub);
    EXPECT_EQ(loadedFinished.GetTypedProgressArchive().wins, 2);
}

}  // namespace
