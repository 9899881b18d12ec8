/*
 * Saves event histories to a dictionary store under a prefix, loads them back and checks what
 * survives. A history writes its entry count and then numbered entries in date order, and loading
 * walks those numbers until one is missing. Loading from an empty store shows the fallback values
 * of a single record.
 */
#include <gtest/gtest.h>

#include "TestEventType.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/StaticReset.h"
#include "support/Testing.h"

namespace {

const Shared<TavoDynamicEventDefinitionBase> kNoDefinition;

DateTime Day(int day) { return DateTime(2024, 3, day, 0, 0, 0, DateTimeKind::Local); }

Shared<TestCompletedArchive> Record(int day, int wins) {
    auto record = MakeShared<TestCompletedArchive>(Day(day));
    record->wins = wins;
    record->engagedWithEvent = true;
    return record;
}

TEST(HistoryArchiveTest, RecordsComeBackInDateOrderAndAMissingFlagEndsTheHistory) {
    StaticReset::RunAll();
    TestHistory history(kNoDefinition);
    // Added out of order: the history keeps them by completion date.
    for (auto [day, wins] : {std::pair{9, 3}, {2, 1}, {5, 2}}) history.AddCompletedArchive(Record(day, wins));
    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(history, "HISTORY_");
    EXPECT_EQ(store.GetInt("HISTORY_NumEntries", 0), 3);
    // Entry 0 is 2 March although it was added second, and entry 2 is 9 March with 3 wins.
    EXPECT_EQ(store.GetDateTime("HISTORY_Entry_0_DATE_COMPLETED", DateTime()), Day(2));
    EXPECT_EQ(store.GetInt("HISTORY_Entry_2_WINS", 0), 3);

    TestHistory loaded(kNoDefinition);
    store.LoadMyDataWithPrefix(loaded, "HISTORY_");
    std::vector<int> wins;
    for (auto& [date, record] : loaded.completedArchives) wins.push_back(record->GetEventHistoryChartProgress());
    EXPECT_EQ(wins, (std::vector<int>{1, 2, 3}));

    // Entry 2 is still stored, and the count still says 3, but the gap at 1 stops the load after
    // the first record.
    store.DeleteKey("HISTORY_Entry_1");
    TestHistory cut(kNoDefinition);
    store.LoadMyDataWithPrefix(cut, "HISTORY_");
    ASSERT_EQ(cut.completedArchives.size(), 1u);
    EXPECT_EQ(cut.completedArchives.begin()->first, Day(2));

    // A type that makes no records reads none.
    TavoDynamicEventHistoricArchiveBase plain(kNoDefinition);
    store.LoadMyDataWithPrefix(plain, "HISTORY_");
    EXPECT_FALSE(plain.HasContent());
}

TEST(HistoryArchiveTest, AnUnsavedRecordReadsAsEngagedWithTheMinimumDate) {
    StaticReset::RunAll();
    KivoDictionaryStorage empty;
    TestCompletedArchive record(Day(4));
    record.LoadMyData(empty);
    // The date given to the constructor is overwritten, not kept.
    EXPECT_EQ(record.dateCompleted(), DateTime::MinValue);
    EXPECT_TRUE(record.engagedWithEvent);
}

}  // namespace
