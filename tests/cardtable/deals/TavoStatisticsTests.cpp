// The card-game statistics: the daily rolling record, weekly records and their rollover, the
// trackable maximum, computed records and the mode aggregates.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/deals/TavoStatistics.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"

namespace {
using T = TavoStatistics;

// Runs each test against a clock that moves only when told to, so that day and week changes happen
// at known moments. Static state is reset before and after, which keeps one test's clock and
// records out of the next.
class TavoStatisticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // A Wednesday.
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 4, 10, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
    }
    void TearDown() override {
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    // Moves the clock from where it stands now; fractions and negative numbers work, the latter to
    // imitate a clock set back.
    void Days(double n) { clock->SetUtcNow(clock->UtcNow().AddDays(n)); }
    std::shared_ptr<ManualClock> clock;
};

TEST_F(TavoStatisticsTest, TheRollingRecordPadsToItsLimitAndFollowsTheClock) {
    // Update returns the sum of the window. The first 1 is padded to {1, 0, ..., 0}, and the
    // second is added to the last slot, giving {1, 0, ..., 0, 1}. Three days later the first three
    // slots drop, taking the leading 1 along, and 0, 0, 1 are appended, so the sum is 2 and not 3.
    T::DatedRollingValuesRecord record("rolling", 14);
    EXPECT_EQ(record.Update(1), 1);
    EXPECT_EQ(record.values.size(), 14u);
    EXPECT_EQ(record.values.front(), 1) << "the padding goes after the newest entry";
    EXPECT_EQ(record.Update(1), 2) << "the same day adds to the last entry";
    Days(3);
    EXPECT_EQ(record.Update(1), 2) << "two zeros and the value; the three oldest entries drop";
    EXPECT_EQ(record.values.size(), 14u);
    EXPECT_FLOAT_EQ(record.averageValue(), 2.0f / 14.0f);

    T::DatedRollingValuesRecord back("back", 5);
    back.Update(1);
    Days(1);
    back.Update(2);
    // The values are replaced by hand to make the cut visible. Going back two days removes 3 and
    // 4, then 9 is appended and zeros fill the window up to 5.
    back.values = {1, 2, 3, 4};
    Days(-2);
    back.Update(9);
    EXPECT_EQ(back.values, (std::vector<int>{1, 2, 9, 0, 0})) << "two days back: the two newest go";
}

TEST_F(TavoStatisticsTest, TheRollingDateSurvivesASaveAndOldSavesUseTheBareKey) {
    T::DatedRollingValuesRecord record("rolling", 3);
    record.Update(2);
    KivoDictionaryStorage store;
    record.SaveMyData(store);
    T::DatedRollingValuesRecord loaded("rolling", 3);
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.currentDate, record.currentDate);
    // The saved day is still today, so no slot is shifted: {2, 0, 0} becomes {2, 0, 1}, and last
    // plus first gives 3.
    loaded.Update(1);
    EXPECT_EQ(loaded.values.back() + loaded.values.front(), 3);

    KivoDictionaryStorage old;
    // Imitates an older save, where the count and values carry the record's prefix but the date
    // does not.
    old.SetInt("KivoStat.oldNUM_VALUES_SAVED", 1);
    old.SetInt("KivoStat.oldVALUES0", 4);
    old.SetDateTime("CURRENT_DATE", DateTime(2026, 3, 1, 0, 0, 0));
    T::DatedRollingValuesRecord fromOld("old", 3);
    fromOld.LoadMyData(old);
    EXPECT_EQ(fromOld.currentDate, DateTime(2026, 3, 1, 0, 0, 0));
    // Both date keys are now present with different days, and a fresh record is loaded so that the
    // earlier result cannot linger.
    old.SetDateTime("KivoStat.oldCURRENT_DATE", DateTime(2026, 3, 2, 0, 0, 0));
    T::DatedRollingValuesRecord prefixed("old", 3);
    prefixed.LoadMyData(old);
    EXPECT_EQ(prefixed.currentDate, DateTime(2026, 3, 2, 0, 0, 0)) << "the prefixed key wins";
}

TEST_F(TavoStatisticsTest, AWeekRollsOverAtTheNextRolloverDayAndOffersItsTotal) {
    auto best = MakeShared<T::TrackableMaximumRecord>("bestWeek");
    // With the first flag false the week adds up its updates, 5 + 3 = 8. The linked maximum
    // receives that running total, not the single values.
    T::ThisWeekRecord week("week", DayOfWeek::Sunday, 0, {best}, false, true);
    week.Update(5);
    week.Update(3);
    EXPECT_EQ(week.GetValue(), 8);
    EXPECT_TRUE(week.HasBeenIncreased());
    EXPECT_EQ(best->GetValue(), 8);
    // Wednesday 10:00 plus 3.5 days is Saturday 22:00, two hours before the rollover, so the total
    // stays. The next 0.1 day is 2 hours 24 minutes and leads to Sunday 00:24, past the rollover.
    Days(3.5);  // Sunday 22:00
    week.UpdateRolloverDate();
    EXPECT_EQ(week.GetValue(), 8);
    Days(0.1);  // past Monday 00:00? no: rollover is at the start of Sunday
    week.UpdateRolloverDate();
    EXPECT_EQ(week.GetValue(), 0) << "Wednesday's week ended at the start of Sunday";
    EXPECT_FALSE(week.HasBeenIncreased());

    // A week that last rolled over on Sunday 00:00 runs seven days.
    const DateTime sunday(2026, 3, 8, 0, 0, 0);
    // The end lies strictly after the given time. Exactly at a rollover it is the next one, a week
    // later; otherwise a new week would have no length.
    EXPECT_EQ(T::ThisWeekRecord::GetEndDateForEventTimeWithinSchedule(sunday, DayOfWeek::Sunday, 0),
              DateTime(2026, 3, 15, 0, 0, 0));
    EXPECT_EQ(
        T::ThisWeekRecord::GetEndDateForEventTimeWithinSchedule(DateTime(2026, 3, 4, 10, 0, 0), DayOfWeek::Sunday, 0),
        sunday);

    // With the first flag true the week keeps its best value instead of a sum. The mark is cleared
    // by hand, and 3 does not beat 5, so it stays cleared.
    T::ThisWeekRecord most("most", DayOfWeek::Sunday, 0, {}, true, true);
    most.Update(5);
    most.MarkHasSeenIncrease();
    most.Update(3);
    EXPECT_EQ(most.GetValue(), 5);
    EXPECT_FALSE(most.HasBeenIncreased());
}

TEST_F(TavoStatisticsTest, WeeklyAndMaximumMarksSurviveASave) {
    T::ThisWeekRecord week("week", DayOfWeek::Monday, 6, {}, false, true);
    week.Update(2);
    T::TrackableMaximumRecord best("best");
    best.Update(4);
    KivoDictionaryStorage store;
    week.SaveMyData(store);
    best.SaveMyData(store);
    // The fresh records use the same names, since the name is part of the storage key, and the
    // same schedule as the saved ones.
    T::ThisWeekRecord week2("week", DayOfWeek::Monday, 6, {}, false, true);
    T::TrackableMaximumRecord best2("best");
    week2.LoadMyData(store);
    best2.LoadMyData(store);
    EXPECT_EQ(week2.GetValue(), 2);
    // The rollover date is saved with the total, so a loaded week still knows when it began.
    EXPECT_EQ(week2.lastRolloverDate, week.lastRolloverDate);
    EXPECT_TRUE(week2.HasBeenIncreased());
    EXPECT_TRUE(best2.HasBeenIncreased());
    EXPECT_EQ(best2.GetValue(), 4);
}

TEST_F(TavoStatisticsTest, ComputedRecordsReadTheirSourcesAndGuardAgainstNothing) {
    auto a = MakeShared<KivoStatistics::CumulativeRecord>("a");
    auto b = MakeShared<KivoStatistics::CumulativeRecord>("b");
    a->Update(3);
    b->Update(1234);
    T::CombinedAllModesCumulativeRecord combined("all", {a, b});
    EXPECT_EQ(combined.GetValue(), 1237);
    EXPECT_EQ(combined.ValueString(), "1,237");
    // A divisor that adds up to 0 gives 0 and not a division by zero. The result below is a plain
    // fraction, 3 / 1234 or about 0.0024, not multiplied by 100.
    T::CalculatedPercentageRecord zero("pct", {a}, {MakeShared<KivoStatistics::CumulativeRecord>("z")});
    EXPECT_FLOAT_EQ(zero.value(), 0.0f);
    T::CalculatedPercentageRecord share("pct", {a}, {b});
    EXPECT_NEAR(share.value(), 3.0f / 1234.0f, 1e-6);
    struct Model {
        int n = 7;
    };
    Model model;
    // The record stores no number. It asks the first function for the model at each read and hands
    // it to the second; a null model gives 0 without a call to the reader.
    T::ModelRecord<Model> live(
        "m", [&model] { return &model; }, [](Model& m) { return m.n; });
    T::ModelRecord<Model> none(
        "m", [] { return static_cast<Model*>(nullptr); }, [](Model& m) { return m.n; });
    EXPECT_EQ(live.GetValue(), 7);
    EXPECT_EQ(none.GetValue(), 0);
}

// Names the modes. The aggregates join each one to the base key, so "wins" looks up "wins_normal",
// "wins_hard" and "wins_online".
class ModeStatistics : public TavoStatistics {
  public:
    using TavoStatistics::TavoStatistics;
    std::vector<std::string> GetListOfModeKeys() const override { return {"normal", "hard", "online"}; }
};

TEST_F(TavoStatisticsTest, ModeAggregatesSumAndTakeTheBestOfSingleIntRecords) {
    auto normal = MakeShared<KivoStatistics::CumulativeRecord>("wins_normal");
    auto hard = MakeShared<KivoStatistics::MaximumRecord>("wins_hard");
    // The online record holds a window of values and is no single-int record, so the aggregates
    // pass over it. The sum is 4 + -2 = 2 and the best is 4.
    ModeStatistics stats({normal, hard, MakeShared<T::DatedRollingValuesRecord>("wins_online", 3)});
    normal->Update(4);
    hard->Update(-2);
    EXPECT_EQ(stats.GetSumRecordValueFromAllModes("wins"), 2);
    EXPECT_EQ(stats.GetHighestRecordValueFromAllModes("wins"), 4);
    stats.UpdateTotalNumberRoundsEverWon();
    EXPECT_EQ(stats.GetNumRoundsEverWon(), 1);
    EXPECT_FLOAT_EQ(stats.GetRollingTwoWeekCompletedGameAvg(), 0.0f);
}

}  // namespace
