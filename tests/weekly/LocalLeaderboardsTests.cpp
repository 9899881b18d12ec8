#include <gtest/gtest.h>

#include "cardtable/deals/KivoGameWonResult.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "weekly/leaderboards/KivoLocalLeaderboardsManager.h"

namespace {

using Scope = KivoLocalLeaderboard::TimeScope;
const DateTime kNow(2026, 3, 10, 12, 0, 0);

class LocalLeaderboardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(kNow);
        Clock::Set(clock);
        manager = Node::Create("Leaderboards")->AddComponent<KivoLocalLeaderboardsManager>();
        manager->RegisterLeaderboard(3);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    /// A game won now with that score, a minute on.
    std::vector<KivoLocalLeaderboardResult> Win(int score) {
        clock->Advance(TimeSpan::FromMinutes(1));
        KivoGameWonResult result(false, score, 60, 40, 0, 0, false, false, false);
        return manager->UpdateLeaderboardsForGameWonResult(3, &result);
    }
    std::vector<int> Scores(Scope scope) {
        std::vector<int> out;
        for (auto& e : manager->GetLeaderboard(3, scope)->entries()) out.push_back(e.score());
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    KivoLocalLeaderboardsManager* manager = nullptr;
};

TEST_F(LocalLeaderboardsTest, OnlyAFullBoardAnnouncesARank) {
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(Win(i * 10).empty());
    EXPECT_FALSE(manager->hasUnviewedEntries);
    auto results = Win(55);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].rank, 6);
    EXPECT_EQ(results[0].leaderboardType, 3);
    EXPECT_EQ(results[0].timeScope, Scope::Week);
    EXPECT_EQ(results[2].timeScope, Scope::AllTime);
    EXPECT_TRUE(manager->hasUnviewedEntries);
    // Below ten better games: entered, not announced.
    EXPECT_TRUE(Win(1).empty());
    EXPECT_EQ(Scores(Scope::AllTime).back(), 1);
    manager->MarkAllEntriesAsViewed();
    EXPECT_FALSE(manager->hasUnviewedEntries);
    // An unregistered type has no board and ranks nowhere.
    KivoGameWonResult result(false, 999, 1, 1, 0, 0, false, false, false);
    EXPECT_TRUE(manager->UpdateLeaderboardsForGameWonResult(4, &result).empty());
    EXPECT_EQ(manager->GetLeaderboard(4, Scope::Week), nullptr);
    EXPECT_EQ(manager->GetLeaderboard(3, Scope::Week)->OnGameWon(nullptr), KivoLocalLeaderboard::INVALID_RANK);
}

TEST_F(LocalLeaderboardsTest, AnEqualScoreWonLaterRanksAbove) {
    Win(50);
    DateTime first = KivoDateTime::Now();
    Win(50);
    auto* board = manager->GetLeaderboard(3, Scope::Week);
    EXPECT_GT((*board)[0]->date().ticks(), first.ticks());
    EXPECT_EQ((*board)[1]->date(), first);
    EXPECT_EQ((*board)[-1], nullptr);
    EXPECT_EQ((*board)[2], nullptr);
}

TEST_F(LocalLeaderboardsTest, SavingPrunesEachScopeByAgeAndRank) {
    for (int i = 1; i <= 10; ++i) Win(100 - i);  // the top ten, oldest best
    Win(5);
    Win(4);  // eleventh and twelfth, newer than all of the top ten
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_EQ(store.GetInt("WeeklyLeaderboard_3_NumEntries", 0), 12);
    EXPECT_EQ(store.GetInt("AllTimeLeaderboard_3_NumEntries", 0), 10);
    EXPECT_EQ(store.GetInt("WeeklyLeaderboard_3_0.Score", 0), 99);
    EXPECT_TRUE(store.HasKey("MonthlyLeaderboard_3_11.Date"));
    EXPECT_TRUE(store.HasKey("HasUnviewedLocalLeaderboardEntries"));
    // Once the best game is a week old it leaves the week board, and the eleventh becomes tenth.
    clock->Advance(TimeSpan::FromDays(7) - TimeSpan::FromMinutes(11));
    manager->SaveMyData(store);
    auto week = Scores(Scope::Week);
    ASSERT_EQ(week.size(), 11u);
    EXPECT_EQ(week.front(), 98);
    EXPECT_EQ(week[9], 5);
    EXPECT_EQ(Scores(Scope::Month).size(), 12u);
}

// A game won at 10:00 on the eve of a summer-time change is a week old at 11:00 when the clocks have
// gone forward and at 09:00 when they have gone back: half an hour before that it is still on the
// week board, half an hour after it is gone.
TEST_F(LocalLeaderboardsTest, AWeekOnTheBoardIsAWeekOfRealTimeAcrossAClockChange) {
    struct Case {
        std::shared_ptr<SummerTimeClock> zone;
        DateTime checked;  // UTC
        size_t onTheWeekBoard;
    } cases[] = {
        {SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 13, 15, 0, 0, DateTimeKind::Utc)),
         DateTime(2027, 3, 20, 14, 30, 0), 1},  // 10:30
        {SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 13, 15, 0, 0, DateTimeKind::Utc)),
         DateTime(2027, 3, 20, 15, 30, 0), 0},  // 11:30
        {SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 9, 0, 0, DateTimeKind::Utc)),
         DateTime(2027, 11, 6, 8, 30, 0), 1},  // 08:30
        {SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 9, 0, 0, DateTimeKind::Utc)),
         DateTime(2027, 11, 6, 9, 30, 0), 0},  // 09:30
    };
    for (const Case& c : cases) {
        Clock::Set(c.zone);
        KivoLocalLeaderboard week(Scope::Week);
        KivoGameWonResult result(false, 70, 60, 40, 0, 0, false, false, false);
        week.OnGameWon(&result);
        c.zone->SetUtcNow(c.checked);
        week.ClearExtraEntries();
        EXPECT_EQ(week.entries().size(), c.onTheWeekBoard) << c.zone->Now().ToIsoString();
    }
}

TEST_F(LocalLeaderboardsTest, LoadingMergesWithoutCopies) {
    Win(30);
    Win(70);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    manager->LoadMyData(store);
    EXPECT_EQ(Scores(Scope::Week), (std::vector<int>{70, 30}));
    manager->ClearAllEntries();
    manager->LoadMyData(store);
    EXPECT_EQ(Scores(Scope::Week), (std::vector<int>{70, 30}));
    // A board registered after the load reads nothing; a missing entry key reads as its default.
    store.DeleteKey("MonthlyLeaderboard_3_1.Time");
    manager->ClearAllEntries();
    manager->LoadMyData(store);
    EXPECT_EQ(manager->GetLeaderboard(3, Scope::Month)->entries()[1].time(), 0);
    manager->RegisterLeaderboard(8, Scope::Week);
    EXPECT_TRUE(manager->GetLeaderboard(8, Scope::Week)->entries().empty());
}

TEST_F(LocalLeaderboardsTest, WithNothingRegisteredOnlyTheFlagIsSaved) {
    SceneManager::instance().Reset();
    manager = Node::Create("Leaderboards")->AddComponent<KivoLocalLeaderboardsManager>();
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    ASSERT_EQ(store.GetDictionary().size(), 1u);
    EXPECT_TRUE(store.HasKey("HasUnviewedLocalLeaderboardEntries"));
    EXPECT_EQ(KivoLocalLeaderboard::GetMaxDaysForTimeScope(static_cast<Scope>(7)), 2147483647);
}

}  // namespace
