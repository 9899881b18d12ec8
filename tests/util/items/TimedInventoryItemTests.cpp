/*
 * Checks a timed item whose countdown starts at its first use. The fixture installs a manual clock
 * before each test, and the tests move it by hand between using an item and reading its remaining
 * time and expiry. The last test carries duration and moment of use through a dictionary storage.
 */
#include <gtest/gtest.h>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "support/Testing.h"
#include "util/KivoTimedInventoryItem.h"

namespace {

class TimedItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>();
        Clock::Set(clock);
    }
    void TearDown() override { Clock::Set(nullptr); }
    std::shared_ptr<ManualClock> clock;
};

TEST_F(TimedItemTest, RunsFromItsFirstUse) {
    KivoTimedInventoryItem item(TimeSpan::FromHours(1));
    EXPECT_EQ(item.GetTimeRemaining(), TimeSpan::Zero);
    EXPECT_FALSE(item.HasItemExpired());
    item.UseItem();
    clock->Advance(TimeSpan::FromMinutes(10));
    item.UseItem();  // a second use changes nothing
    // The hour minus the 10 minutes since the first use; a restarted count would give 60.
    EXPECT_EQ(item.GetTimeRemaining(), TimeSpan::FromMinutes(50));
    clock->Advance(TimeSpan::FromMinutes(50));
    EXPECT_TRUE(item.HasItemExpired());
    EXPECT_EQ(item.GetTimeRemaining(), TimeSpan::Zero);
}

TEST_F(TimedItemTest, TimeCanBeAddedAndSet) {
    KivoTimedInventoryItem unset;
    unset.useDuration = -1;
    unset.AddTime(TimeSpan::FromMinutes(5));
    // The negative duration counts as unset: 300 seconds replace it instead of adding up to 299.
    EXPECT_FLOAT_EQ(unset.useDuration, 300);
    unset.AddTime(TimeSpan::FromMinutes(5));
    EXPECT_FLOAT_EQ(unset.useDuration, 600);

    KivoTimedInventoryItem used;
    used.UseItem();
    clock->Advance(TimeSpan::FromHours(2));
    used.SetTimeRemaining(TimeSpan::FromMinutes(10));
    // Duration counts from the use: 7200 seconds gone plus 600 wanted.
    EXPECT_FLOAT_EQ(used.useDuration, 2 * 3600 + 600);

    KivoTimedInventoryItem zero;
    zero.UseItem();
    EXPECT_FALSE(zero.HasItemExpired());  // no time has passed yet
    clock->Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(zero.HasItemExpired());

    // A clock set back before the use: not expired, more than the duration left.
    KivoTimedInventoryItem back(TimeSpan::FromMinutes(1));
    back.UseItem();
    clock->Advance(TimeSpan::FromMinutes(-5));
    EXPECT_FALSE(back.HasItemExpired());
    // Elapsed time is -5 minutes, and 1 - (-5) is 6.
    EXPECT_EQ(back.GetTimeRemaining(), TimeSpan::FromMinutes(6));
}

TEST_F(TimedItemTest, SavesDurationAndUse) {
    KivoDictionaryStorage store;
    KivoTimedInventoryItem item(TimeSpan::FromMinutes(3));
    item.UseItem();
    item.SaveMyData(store);
    KivoTimedInventoryItem loaded;
    loaded.LoadMyData(store);
    EXPECT_FLOAT_EQ(loaded.useDuration, 180);
    EXPECT_EQ(loaded.timeUsedUTC, item.timeUsedUTC);
    KivoDictionaryStorage empty;
    // A store without the entries resets both values to zero.
    loaded.LoadMyData(empty);
    EXPECT_EQ(loaded.timeUsedUTC.ticks(), 0);
    EXPECT_FLOAT_EQ(loaded.useDuration, 0);
}

}  // namespace
