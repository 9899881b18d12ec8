/*
 * Checks the archive of past events: which records it keeps, how it finds them by date and year,
 * and how it survives saving and loading. Records are made from an event instance through the
 * archive's own factory and then offered to it, and the archive decides whether to add, replace or
 * refuse. A record is told apart by its definition and its time span. Saved data sits under keys
 * that begin with the archive's name, followed by the record's position. The clock is fixed,
 * because the viewable years depend on the current time.
 */
#include <gtest/gtest.h>

#include "TestEventType.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "support/Testing.h"

namespace {

const DateTime kNow(2026, 3, 10, 12, 0, 0);

class EventArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // Makes KivoDateTime::Now return kNow in these tests. TearDown takes the clock away again
        // so that it can't reach later tests.
        Clock::Set(std::make_shared<ManualClock>(kNow));
    }
    void TearDown() override { Clock::Set(nullptr); }

    /// A record of definition `id` over [start, end], completed or not.
    Shared<TestEventArchive> Record(int id, DateTime start, DateTime end, bool completed, bool earned = false) {
        // The event has three levels, so a progress of 3 completes it and a progress of 1 does
        // not. The reward flag is set separately, so a record can be earned without being
        // completed.
        auto d = TestEventDefinition::Make(id, start, end, 3);
        TestEventInstance instance(d);
        instance.SetEventProgress(completed ? 3 : 1);
        instance.rewardsStatus()->earned = earned;
        // The factory hands out an empty record without adding it; that is left to
        // AddOrUpdateEventArchive.
        auto record = archives.CreatEventArchive();
        record->SetDataTyped(instance);
        return record;
    }

    // The name is the prefix of the storage keys, as in TestEventsNumArchives.
    TestEventArchives archives{"TestEvents"};
    // Counted from kNow and not from the clock, since members are set before SetUp runs. The span
    // is 18 to 25 February 2026, noon to noon.
    DateTime start = kNow - TimeSpan::FromDays(20);
    DateTime end = kNow - TimeSpan::FromDays(13);
};

TEST_F(EventArchiveTest, KeepsOneRecordPerEventAndOnlyACompletedOneReplacesAnother) {
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(Record(1, start, end, false)));
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(Record(2, start, end, true)));
    // Not completed, against an uncompleted and a completed record of the same event.
    EXPECT_FALSE(archives.AddOrUpdateEventArchive(Record(1, start, end, false)));
    EXPECT_FALSE(archives.AddOrUpdateEventArchive(Record(2, start, end, false)));
    // The refused record left the completed one at position 1 untouched.
    EXPECT_TRUE(archives.GetEventArchivesTyped()[1]->eventCompleted());
    // Completed replaces the uncompleted one in its place; again it changes nothing.
    auto completed = Record(1, start, end, true);
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(completed));
    // The very object passed in now stands at position 0, so a replacement keeps the order of the
    // list.
    EXPECT_EQ(archives.GetEventArchivesTyped()[0], completed);
    EXPECT_FALSE(archives.AddOrUpdateEventArchive(Record(1, start, end, true)));
    // Ends one tick apart are two events.
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(Record(1, start, end + TimeSpan(1), false)));
    // Event 1, event 2, and event 1 again with an end one tick later.
    EXPECT_EQ(archives.GetEventArchives().size(), 3u);
    EXPECT_EQ(archives.GetTotalNumCompletedEvents(), 2);
}

TEST_F(EventArchiveTest, FindsRecordsByDateAndYear) {
    DateTime newYearsEve(2025, 12, 31, 20, 0, 0);
    archives.AddOrUpdateEventArchive(Record(1, newYearsEve, DateTime(2026, 1, 6), false));
    archives.AddOrUpdateEventArchive(Record(2, start, end, false, true));
    // Both ends of the span count as inside it, and one tick past the end is outside. The New
    // Year's record ended on 6 January, so it doesn't turn up here.
    EXPECT_EQ(archives.GetEventArchivesForDate(start).size(), 1u);
    EXPECT_EQ(archives.GetEventArchivesForDate(end).size(), 1u);
    EXPECT_EQ(archives.GetEventArchivesForDate(end + TimeSpan(1)).size(), 0u);
    // A record belongs to the year it starts in. The one from 31 December runs into January 2026
    // but is found under 2025 alone, leaving one record for 2026.
    auto of2025 = archives.GetEventArchivesForYear(DateTime(2025, 6, 1));
    ASSERT_EQ(of2025.size(), 1u);
    EXPECT_EQ(of2025[0]->eventDefinitionId(), 1);
    EXPECT_EQ(archives.GetEventArchivesForYear(DateTime(2026, 6, 1)).size(), 1u);
    EXPECT_EQ(archives.GetNumRewardsEarned(), 1);
    // The first day of the year in which the earliest record starts.
    EXPECT_EQ(archives.GetOldestViewableYear(kNow), DateTime(2025, 1, 1));
    EXPECT_EQ(archives.GetNewestViewableYear(kNow), kNow);
}

TEST_F(EventArchiveTest, OldestViewableYearOfNoRecordsIsTheGivenYear) {
    EXPECT_EQ(archives.GetOldestViewableYear(kNow), DateTime(2026, 1, 1));
    // A given time in a later year than now cannot reach past now.
    EXPECT_EQ(archives.GetOldestViewableYear(DateTime(2027, 5, 1)), KivoDateTime::Now());
}

TEST_F(EventArchiveTest, SavesAndLoadsEveryRecordInOrderWithItsRewards) {
    // The ids are out of numeric order on purpose of the check: the records must come back as they
    // were added. Position 1 is id 3, completed, and position 2 is id 9, with its reward earned.
    for (int id : {5, 3, 9})
        archives.AddOrUpdateEventArchive(Record(id, start, end + TimeSpan::FromDays(id), id == 3, id == 9));
    KivoDictionaryStorage store;
    archives.SaveMyData(store);
    EXPECT_EQ(store.GetInt("TestEventsNumArchives", 0), 3);
    EXPECT_TRUE(store.GetBool("TestEventsArchive_1EventCompleted", false));
    EXPECT_TRUE(store.GetBool("TestEventsArchive_2Rewards_Earned", false));

    TestEventArchives loaded{"TestEvents"};
    // Loading replaces what the archive held, so this record must be gone and the size must be 3,
    // not 4.
    loaded.AddOrUpdateEventArchive(Record(77, start, end, false));
    loaded.LoadMyData(store);
    auto& records = loaded.GetEventArchivesTyped();
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i]->eventDefinitionId(), archives.GetEventArchivesTyped()[i]->eventDefinitionId());
        EXPECT_EQ(records[i]->endTime(), archives.GetEventArchivesTyped()[i]->endTime());
    }
    EXPECT_TRUE(records[1]->eventCompleted());
    EXPECT_TRUE(records[2]->rewardsStatus()->IsRewardEarned());
    EXPECT_FALSE(records[0]->rewardsStatus()->IsRewardEarned());
}

TEST_F(EventArchiveTest, ADamagedRecordCostsOnlyItself) {
    for (int id : {1, 2, 3}) archives.AddOrUpdateEventArchive(Record(id, start, end, false));
    // The ids are what should remain of records 1, 2 and 3 after the damage. A missing field drops
    // the record at that position, here id 2. A count of 5 finds nothing at positions 3 and 4 and
    // keeps the three real ones, and a negative count loads none. A field of the wrong type keeps
    // its record, with the definition id read as 0.
    struct Case {
        const char* what;
        std::function<void(KivoDictionaryStorage&)> damage;
        std::vector<int> ids;
    } cases[] = {
        {"a missing field", [](auto& s) { s.DeleteKey("TestEventsArchive_1StartTime"); }, {1, 3}},
        {"a count past the list", [](auto& s) { s.SetInt("TestEventsNumArchives", 5); }, {1, 2, 3}},
        {"a negative count", [](auto& s) { s.SetInt("TestEventsNumArchives", -2); }, {}},
        {"a field of another type", [](auto& s) { s.SetString("TestEventsArchive_0EventDefinition", "x"); }, {0, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved afresh for each case, so one case's damage doesn't carry over to the next.
        KivoDictionaryStorage store;
        archives.SaveMyData(store);
        c.damage(store);
        TestEventArchives loaded{"TestEvents"};
        {
            // The scope limits the tolerated errors to the load itself.
            ExpectErrors errors{""};
            loaded.LoadMyData(store);
        }
        std::vector<int> ids;
        for (auto& r : loaded.GetEventArchivesTyped()) ids.push_back(r->eventDefinitionId());
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(EventArchiveTest, SetDataRefusesAnInstanceOfAnotherType) {
    struct Foreign : KivoEventInstance<TestEventDefinition, TestEventRewards, TestRewardsStatus> {
        explicit Foreign(Shared<TestEventDefinition> d) : KivoEventInstance(d) {}
        int GetNumberOfLevelsInEvent() const override { return 1; }
        Shared<TestRewardsStatus> CreateRewardsStatus() override { return MakeShared<TestRewardsStatus>(); }
    };
    auto d = TestEventDefinition::Make(4, start, end);
    Foreign foreign(d);
    auto record = archives.CreatEventArchive();
    // The definition is the same one the accepted instance uses below, so the refusal comes from
    // the instance's type alone.
    EXPECT_THROW(record->SetData(foreign), InvalidCastException);
    TestEventInstance own(d);
    // The same record still takes an instance of its own type after the refusal.
    record->SetData(own);
    EXPECT_EQ(record->eventDefinitionId(), 4);
    // The record shares the instance's own rewards record.
    EXPECT_EQ(record->rewardsStatus(), own.GetRewardsStatus());
}

}  // namespace
