/*
 * Checks a single event instance against a clock the test moves by hand. Most tests build a
 * TestEventInstance on the fixture's definition, move the clock or the progress, and read back the
 * time state, the progress or the rewards. The save test goes full circle: one instance writes
 * itself to a dictionary store under a prefix, and another, built with only an id lookup, finds
 * its definition again while loading. The clock is process-wide state, so it is installed before
 * each test and taken away after it.
 */
#include <gtest/gtest.h>

#include "TestEventType.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"

REFLECT(TestEventDefinition) {}
REFLECT(TestEventDefinitions) {}
REFLECT(TestEventManager) {}

namespace {

const DateTime kNow(2026, 3, 10, 12, 0, 0);

class EventInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(kNow);
        Clock::Set(clock);
    }
    // Also removes a clock the test put in itself, as the daylight-saving test does.
    void TearDown() override { Clock::Set(nullptr); }
    void At(const DateTime& t) { clock->SetUtcNow(t); }

    std::shared_ptr<ManualClock> clock;
    // Id 7, starting at kNow itself, seven days long, with 10 levels. The progress numbers in the
    // tests below are read against that 10.
    Shared<TestEventDefinition> definition = TestEventDefinition::Make(7, kNow, kNow + TimeSpan::FromDays(7), 10);
};

TEST_F(EventInstanceTest, TimeStatesFollowTheClockStrictlyAtBothEnds) {
    TestEventInstance instance(definition);
    const TimeSpan tick(1);
    // The bounds belong to no state: at exactly the start or the end all three answers are false.
    // The cases one tick to either side would catch a strict comparison turned into an inclusive
    // one.
    struct Case {
        DateTime at;
        bool upcoming, inProgress, expired;
    } cases[] = {
        {kNow - tick, true, false, false},      {kNow, false, false, false},
        {kNow + tick, false, true, false},      {definition->end - tick, false, true, false},
        {definition->end, false, false, false}, {definition->end + tick, false, false, true},
    };
    for (const auto& c : cases) {
        At(c.at);
        SCOPED_TRACE(c.at.ToString());
        EXPECT_EQ(instance.IsEventUpcoming(), c.upcoming);
        EXPECT_EQ(instance.IsEventInProgress(), c.inProgress);
        EXPECT_EQ(instance.IsEventExpired(), c.expired);
    }
    At(definition->end + TimeSpan::FromHours(1));
    // The time left is signed and does not stop at zero: an hour past the end reads as minus one
    // hour.
    EXPECT_EQ(instance.GetTimeRemainingInEvent(), -TimeSpan::FromHours(1));
    EXPECT_EQ(instance.GetEventDuration(), TimeSpan::FromDays(7));
    EXPECT_FALSE(instance.IsEventCardInteractable());
}

TEST_F(EventInstanceTest, TimeLeftIsRealTimeWhenTheClocksGoForward) {
    // A week from Monday 8 March 2027, local midnights in New York: the clocks go forward on the
    // Sunday, so from Saturday noon the end lies 35 hours away, not the 36 its clock face says.
    auto zone = SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 13, 17, 0, 0, DateTimeKind::Utc));
    // Takes the place of the fixture's clock, so At() has no effect in this test; time moves
    // through zone.
    Clock::Set(zone);
    TestEventInstance instance(definition);
    instance.SetEventStartTime(DateTime(2027, 3, 8, 0, 0, 0, DateTimeKind::Local));
    instance.SetEventEndTime(DateTime(2027, 3, 15, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(instance.GetTimeRemainingInEvent(), TimeSpan(35, 0, 0));
    // Midnight on the 8th is 05:00 UTC and now is 17:00 UTC on the 13th, so the start lies 5 days
    // 12 hours back. Both are before the change, so no hour is lost here.
    EXPECT_EQ(instance.GetTimeUntilEventStarts(), -TimeSpan(5, 12, 0, 0));
    // The duration is the difference of the two clock faces: 7 days, though only 167 real hours
    // pass between those midnights.
    EXPECT_EQ(instance.GetEventDuration(), TimeSpan::FromDays(7));
    zone->Advance(TimeSpan(35, 0, 0));
    EXPECT_EQ(instance.GetTimeRemainingInEvent(), TimeSpan::Zero);
    // The clock now stands exactly on the end, which already counts as outside the event.
    EXPECT_FALSE(instance.IsEventInProgress());
}

TEST_F(EventInstanceTest, ProgressStaysWithinTheLevelsAndCompletesTheEvent) {
    TestEventInstance instance(definition);
    instance.SetEventProgress(-3);
    EXPECT_EQ(instance.GetEventProgress(), 0);
    instance.SetEventProgress(15);
    EXPECT_EQ(instance.GetEventProgress(), 10);
    // At the full 10 levels there is nothing left to add: the call answers false and the progress
    // stays put.
    EXPECT_FALSE(instance.IncrementEventProgress());
    EXPECT_EQ(instance.GetEventProgress(), 10);

    instance.SetEventProgress(9);
    // Leaves kNow, which is the start itself and so not yet in progress. The clock then stays
    // still, so only the last level gained turns the card from interactable to not.
    At(kNow + TimeSpan::FromDays(1));
    EXPECT_TRUE(instance.IsEventCardInteractable());
    EXPECT_TRUE(instance.IncrementEventProgress());
    EXPECT_TRUE(instance.IsEventCompleted());
    EXPECT_FALSE(instance.IsEventCardInteractable());

    instance.SetEventProgress(5);
    EXPECT_FLOAT_EQ(instance.GetEventProgressPercentage(), 0.5f);
    // A stored progress past the level count loads as it is: completed and full, never above.
    instance.SetProgressAsStored(12);
    EXPECT_TRUE(instance.IsEventCompleted());
    EXPECT_FLOAT_EQ(instance.GetEventProgressPercentage(), 1.0f);

    // With no levels the share would be 0 / 0; such an event counts as completed from the start,
    // at 1.0.
    auto noLevels = TestEventDefinition::Make(8, kNow, kNow + TimeSpan::FromDays(1), 0);
    TestEventInstance empty(noLevels);
    EXPECT_TRUE(empty.IsEventCompleted());
    EXPECT_FLOAT_EQ(empty.GetEventProgressPercentage(), 1.0f);
}

TEST_F(EventInstanceTest, SavesUnderThePrefixAndLoadsBackThroughTheLookup) {
    TestEventInstance instance(definition);
    instance.SetEventProgress(4);
    instance.MarkEventAttempted();
    instance.MarkHasShownSignOfDisengagement();
    instance.rewardsStatus()->earned = true;

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(instance, "TestEventsActive_0");
    for (const char* key : {"TestEventsActive_0StartTime", "TestEventsActive_0EndTime",
                            "TestEventsActive_0EventProgress", "TestEventsActive_0EventDefinition",
                            "TestEventsActive_0HasEventBeenAttempted", "TestEventsActive_0Reward_Earned"})
        EXPECT_TRUE(store.HasKey(key)) << key;

    // No definition has the id -1, so the later check for 7 proves that the lookup was really
    // called, and with the stored id.
    int asked = -1;
    TestEventInstance loaded(TestEventInstance::TypedLookup::Unowned([&](int id) {
        asked = id;
        return id == 7 ? definition : nullptr;
    }));
    // An instance built from a lookup has no rewards status until loading has given it its
    // definition.
    EXPECT_FALSE(loaded.GetRewardsStatus());
    store.LoadMyDataWithPrefix(loaded, "TestEventsActive_0");
    EXPECT_EQ(asked, 7);
    EXPECT_EQ(loaded.eventDefinition(), definition);
    EXPECT_EQ(loaded.GetEventStartTime(), definition->start);
    EXPECT_EQ(loaded.GetEventEndTime(), definition->end);
    EXPECT_EQ(loaded.GetEventProgress(), 4);
    EXPECT_TRUE(loaded.HasEventBeenAttempted());
    EXPECT_TRUE(loaded.rewardsStatus()->earned);
    EXPECT_TRUE(loaded.IsValid());
    // The popup flags and the disengagement mark belong to the event types' own keys.
    EXPECT_FALSE(loaded.HasUserShownSignOfDisengagement());

    // A definition that is gone leaves an invalid instance that still saves the id it had.
    TestEventInstance orphan(
        TestEventInstance::TypedLookup::Unowned([](int) { return Shared<TestEventDefinition>(); }));
    store.LoadMyDataWithPrefix(orphan, "TestEventsActive_0");
    EXPECT_FALSE(orphan.IsValid());
    EXPECT_EQ(orphan.rewards(), nullptr);
    EXPECT_EQ(orphan.GetEventHubIcon(), nullptr);
    // A fresh store, so the 7 read below can only have come from the orphan. It is saved without a
    // prefix, hence the bare key, and the default 0 would show a missing one.
    KivoDictionaryStorage again;
    orphan.SaveMyData(again);
    EXPECT_EQ(again.GetInt("EventDefinition", 0), 7);
}

TEST_F(EventInstanceTest, RewardsOfAnotherClassAreAnInvalidCast) {
    // Derives directly from the rewards base, so it is not the rewards class the instance is typed
    // for, and rewards() throws instead of handing back a wrongly typed pointer.
    class OtherRewards : public KivoEventRewards {};
    class OtherDefinition : public TestEventDefinition {
      public:
        OtherRewards other;
        const KivoEventRewards* rewards() const override { return &other; }
    };
    auto odd = std::make_shared<OtherDefinition>();
    TestEventInstance instance{Shared<TestEventDefinition>(std::shared_ptr<TestEventDefinition>(odd))};
    EXPECT_THROW(instance.rewards(), InvalidCastException);
    TestEventInstance plain(definition);
    // The pointer leads to the definition's own rewards object, not to a copy.
    EXPECT_EQ(plain.rewards(), &definition->ownRewards);
}

}  // namespace
