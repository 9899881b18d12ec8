/*
 * Checks the statistics records, the registry that owns them by key, and the per-deal
 * leaderboards. Records take values through Update, may pass them on to linked records, and write
 * themselves to a store under prefixed keys. The registry finds records by key and type, feeds
 * several at once and saves them together with its own game counters. The leaderboard cases turn a
 * won game into a result, insert it into sorted boards and read back the rank, where -1 stands for
 * no rank. Saved objects are loaded into fresh ones, so what is compared has passed through the
 * store.
 */
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/StaticReset.h"
#include "support/Testing.h"

namespace {

using S = KivoStatistics;

class TestStatistics : public KivoStatistics {
  public:
    using KivoStatistics::KivoStatistics;
};

// A deal with a fixed date and a chosen layout but no deck and no solution, which is enough for
// the key and leaderboard code used here.
class TestDeal : public KivoDealBase {
  public:
    TestDeal(Type t, int layout) : KivoDealBase(t, DateTime(2026, 1, 1)) { layoutId = layout; }
    std::string GetAnalyticsNameForLayout() override { return ""; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

TEST(StatisticRecords, Arithmetic) {
    S::CumulativeRecord total("t"), emptyTotal("e");
    // Update returns the new total, 3 + 4 = 7. Combining with a record that has no data leaves it
    // at 7.
    total.Update(3);
    EXPECT_EQ(total.Update(4), 7);
    total.Combine(emptyTotal);
    EXPECT_EQ(total.value(), 7);

    // Update reports true only for a strict improvement, so the second 5 is refused. An empty
    // record shows 0, but that 0 is not a bar to beat: the minimum record below accepts 5 as its
    // first value.
    S::MaximumRecord max("max");
    EXPECT_EQ(max.value(), 0);
    EXPECT_TRUE(max.Update(5));
    EXPECT_FALSE(max.Update(5));
    S::MinimumRecord min("min");
    EXPECT_TRUE(min.Update(5));
    EXPECT_TRUE(min.Update(3));
    EXPECT_FALSE(min.Update(4));
    EXPECT_EQ(min.value(), 3);

    S::AverageRecord avg("a");
    avg.Update(1);
    EXPECT_FLOAT_EQ(avg.Update(2), 1.5f);
    EXPECT_EQ(avg.intValue(), 2);
    // Without the reset the average would be (1 + 2 + 1 + 4) / 4 = 2, not 2.5. The pair 1.5 and
    // 2.5 is needed to see the rounding rule, as both give 2.
    avg.Reset();
    avg.Update(1);
    avg.Update(4);
    EXPECT_FLOAT_EQ(avg.value(), 2.5f);
    EXPECT_EQ(avg.intValue(), 2);  // halves go to the even neighbour
    EXPECT_EQ(avg.ValueString(), "2.50");

    // With a limit of 3 the fourth value pushes out the oldest, and value() is the sum 2 + 3 + 4 =
    // 9. RemoveLast takes the newest, 4, so the average is 2.5 and then 12.5 after adding 10.
    S::RecentValuesRecord recent("r", 3);
    for (int v : {1, 2, 3, 4}) recent.Update(v);
    EXPECT_EQ(recent.values, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(recent.value(), 9);
    EXPECT_EQ(recent.ValueString(), "2, 3, 4, ");
    recent.RemoveLast();
    recent.UpdateAverageByAmount(10);
    EXPECT_FLOAT_EQ(recent.averageValue(), 12.5f);

    // Linked records receive every update.
    auto linked = MakeShared<S::MaximumRecord>("best");
    S::IntRecord last("last");
    last.AddLinkedIntRecord(linked);
    // The plain record holds the latest value, 2, while the linked maximum saw both updates and
    // keeps 9.
    last.Update(9);
    last.Update(2);
    EXPECT_EQ(last.value(), 2);
    EXPECT_EQ(linked->value(), 9);
}

TEST(StatisticRecords, StorageKeysAndSentinels) {
    S::MaximumRecord max("best");
    S::AverageRecord avg("avg");
    S::RecentValuesRecord recent("recent", 3);
    for (int v : {1, 2, 3, 4}) recent.Update(v);
    KivoDictionaryStorage store;
    // The two empty records differ: the maximum writes a sentinel, the average writes no sum at
    // all.
    max.SaveMyData(store);
    avg.SaveMyData(store);  // no data: nothing written
    recent.SaveMyData(store);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int as a
    // literal.
    EXPECT_EQ(store.GetInt("KivoStat.best", 0), -2147483647 - 1);
    EXPECT_FALSE(store.HasKey("KivoStat.avgSum"));
    // The count and the values have separate keys. Values are numbered from 0 with the oldest
    // first, so index 2 holds the newest, 4.
    EXPECT_EQ(store.GetInt("KivoStat.recentNUM_VALUES_SAVED", 0), 3);
    EXPECT_EQ(store.GetInt("KivoStat.recentVALUES2", 0), 4);

    S::MaximumRecord back("best");
    // The record gets a value before loading to show that the sentinel clears it, and is not taken
    // as a real maximum.
    back.Update(1);
    back.LoadMyData(store);
    EXPECT_FALSE(back.hasValidData);
    EXPECT_EQ(back.value(), 0);
    S::RecentValuesRecord recentBack("recent", 3);
    recentBack.LoadMyData(store);
    EXPECT_EQ(recentBack.values, (std::vector<int>{2, 3, 4}));
}

TEST(Statistics, RegistryCountersAndCopies) {
    TestStatistics stats({MakeShared<S::CumulativeRecord>("gamesWon"), MakeShared<S::MaximumRecord>("bestScore"),
                          MakeShared<S::IntRecord>("lastScore")});
    // This key was not passed in; the statistics object registers it itself. Lookups check the
    // type too, so a cumulative record is not found as a maximum, while a maximum does count as a
    // single-int record.
    EXPECT_NE(stats.GetCumulativeRecord("LifetimeRVWatched"), nullptr);
    EXPECT_EQ(stats.GetMaximumRecord("gamesWon"), nullptr);
    EXPECT_NE(stats.GetSingleIntRecord("bestScore"), nullptr);
    // Two records with one key are refused in the constructor, so a key names one record.
    auto duplicate = [] { TestStatistics twice({MakeShared<S::IntRecord>("x"), MakeShared<S::IntRecord>("x")}); };
    EXPECT_THROW(duplicate(), ArgumentException);

    stats.UpdateCumulativeRecord(2, {"gamesWon", "bestScore"});
    // One answer comes back per key, in the order given. The cumulative record is no minimum or
    // maximum, so it answers false and does not take the 40; it still reads 2 after the load
    // below.
    EXPECT_EQ(stats.UpdateMinMaxRecord(40, {"bestScore", "gamesWon"}), (std::vector<bool>{true, false}));
    stats.UpdateGameStartedStatistics(nullptr, false);
    stats.numGamesEverWon = 3;
    // Five billion does not fit 32 bits, so the counter must stay 64 bits wide both in memory and
    // in the store.
    stats.numGamesReplayed = 5'000'000'000;
    stats.CopyRecord("bestScore", "lastScore");
    EXPECT_EQ(stats.GetIntRecord("lastScore")->value(), 40);
    {
        // An unknown source key logs an error and does not throw.
        ExpectErrors failed("****** Failed to copy stat from [nope] to [lastScore]");
        stats.CopyRecord("nope", "lastScore");
    }

    KivoDictionaryStorage store;
    stats.SaveMyData(store);
    // The second object registers the same three keys, so the loaded values have records to go
    // into.
    TestStatistics loaded({MakeShared<S::CumulativeRecord>("gamesWon"), MakeShared<S::MaximumRecord>("bestScore"),
                           MakeShared<S::IntRecord>("lastScore")});
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.GetCumulativeRecord("gamesWon")->value(), 2);
    EXPECT_EQ(loaded.GetMaximumRecord("bestScore")->value(), 40);
    EXPECT_EQ(loaded.GetNumGamesEverStarted(), 1);
    EXPECT_EQ(loaded.GetNumGamesEverWon(), 3);
    EXPECT_EQ(loaded.numGamesReplayed, 5'000'000'000);

    // Records named in the set keep their values, the others lose theirs.
    std::set<std::string> keep{"gamesWon"};
    loaded.ResetAllRecordsWithExceptions(&keep);
    EXPECT_EQ(loaded.GetCumulativeRecord("gamesWon")->value(), 2);
    EXPECT_FALSE(loaded.GetMaximumRecord("bestScore")->hasValidData);
    loaded.ResetAllRecords();
    EXPECT_EQ(loaded.GetCumulativeRecord("gamesWon")->value(), 0);
    EXPECT_EQ(loaded.GetNumGamesEverWon(), 3);  // the counters stay

    std::map<std::string, std::string> player;
    // The record was just reset, so 4 is the full count. It leaves under another name than its
    // storage key, as text in the dictionary.
    loaded.GetCumulativeRecord("LifetimeRVWatched")->Update(4);
    loaded.AddPlayerStatsToDictionary(player);
    EXPECT_EQ(player["stat_RV_watched"], "4");
    // On an event the count goes out as a number.
    AnalyticsEvent event;
    loaded.AddPlayerStatsToEvent(event);
    EXPECT_EQ(event.Get("stat_RV_watched"), AnalyticsValue(int32_t{4}));
}

TEST(Statistics, KeysForADealAndPrecision) {
    TestStatistics stats(std::vector<Shared<S::Record>>{});
    // One event is counted under three keys: the plain one, one for the deal type and one for the
    // layout. A daily deal uses the suffix "winning".
    EXPECT_EQ(stats.GetKeysForDeal(TestDeal(KivoDealBase::Type::Daily, 1), "gamesWon"),
              (std::vector<std::string>{"gamesWon", "gamesWon_deal_winning", "gamesWon_layout_1"}));
    EXPECT_EQ(stats.GetKeysForDeal(TestDeal(KivoDealBase::Type::Random, 2), "w")[1], "w_deal_random");
    // The limit is inclusive: 5000 games already get four decimals.
    EXPECT_EQ(KivoStatistics::GetWinPercentagePrecisionForGames(4999), 2);
    EXPECT_EQ(KivoStatistics::GetWinPercentagePrecisionForGames(5000), 4);
}

TEST(GameWonResult, AnyNewBestIsAPersonalBest) {
    EXPECT_TRUE(KivoGameWonResult(false, 0, 0, 0, 0, 0, false, true, false).newPersonalBest());
    EXPECT_FALSE(KivoGameWonResult(false, 0, 0, 0, 0, 0, false, false, false).newPersonalBest());
}

// ---- server deal boards

std::vector<std::string> Names(const KivoWinDealLeaderboard& board) {
    std::vector<std::string> names;
    for (auto& e : board.entries) names.push_back(e.name);
    return names;
}

TEST(WinDealLeaderboard, RanksAndMoves) {
    auto won = [](int score, int time, int moves) {
        return KivoGameWonResult(false, score, time, moves, 0, 0, false, false, false);
    };
    KivoWinDealLeaderboard scores(KivoWinDealLeaderboard::LeaderboardType::BestScore);
    // Ranks start at 1. The new 100 goes below 120 but above the older 100, which gives rank 2.
    scores.entries = {{"a", 120, 5, 1}, {"b", 100, 5, 1}, {"c", 80, 5, 1}};
    auto r = won(100, 3, 1);
    EXPECT_EQ(scores.UpdateWithResults(&r, {"me"}), 2);  // above the other 100
    EXPECT_EQ(Names(scores), (std::vector<std::string>{"a", "me", "b", "c"}));
    EXPECT_EQ(scores.UpdateWithResults(&r, {"me"}), -1);  // no better than the own entry
    auto top = won(130, 9, 1);
    // The names in the list all stand for one player. The old entry "me" is taken out and the new
    // one carries the first name, so the board still has four entries.
    EXPECT_EQ(scores.UpdateWithResults(&top, {"alias", "me"}), 1);
    EXPECT_EQ(Names(scores), (std::vector<std::string>{"alias", "a", "b", "c"}));
    EXPECT_EQ(scores.entries[0].score(), 130);
    // The same entry leads by score but is last by time: 9 against 5 for the other three, and a
    // lower time ranks higher.
    EXPECT_EQ(scores.GetTimeRank({"alias"}), 4);
    EXPECT_EQ(scores.UpdateWithResults(&r, {""}), -1);
    EXPECT_EQ(scores.UpdateWithResults(nullptr, {"x"}), -1);

    // On a moves board fewer is better, so 55 lands between 50 and 60.
    KivoWinDealLeaderboard moves(KivoWinDealLeaderboard::LeaderboardType::BestMoves);
    moves.entries = {{"a", 0, 0, 50}, {"b", 0, 0, 60}};
    auto m = won(0, 0, 55);
    EXPECT_EQ(moves.UpdateWithResults(&m, {"me"}), 2);

    // The new score falls behind ten others. The entry is kept, giving eleven, but its rank is
    // reported as -1.
    KivoWinDealLeaderboard full(KivoWinDealLeaderboard::LeaderboardType::BestScore);
    for (int i = 0; i < 10; ++i) full.entries.emplace_back("p" + std::to_string(i), 100, 0, 0);
    auto worse = won(1, 0, 0);
    EXPECT_EQ(full.UpdateWithResults(&worse, {"me"}), -1);
    EXPECT_EQ(full.entries.size(), 11u);

    KivoWinningDealLeaderboardResults results(-1, 3, 2, -1);
    EXPECT_EQ(results.bestTimeRank, -1);
    EXPECT_TRUE(results.newBestMoves);
    EXPECT_EQ(results.numRankedLeaderboards, 1);
    EXPECT_TRUE(results.newBestOnLeaderboards);
    // Tab, carriage return and line feed are removed, not replaced by spaces.
    EXPECT_EQ(KivoWinDealLeaderboardEntry::GetSanitizedNicknameString("ab\tcd\r\n"), "abcd");
}

TEST(WinDealLeaderboard, DealCombinesItsBoardsAndSavesThem) {
    TestDeal deal(KivoDealBase::Type::Daily, 1);
    // The first argument marks the game as a replay.
    KivoGameWonResult replay(true, 50, 10, 20, 0, 0, false, false, false);
    auto ranks = deal.UpdateLeaderboards(&replay, {"me"});
    EXPECT_EQ(ranks.bestScoreRank, 1);
    EXPECT_EQ(ranks.bestTimeRank, 1);
    EXPECT_EQ(ranks.bestMovesRank, 1);
    EXPECT_EQ(ranks.firstPlayRank, -1);  // a replay never enters the first-play board

    KivoDictionaryStorage store;
    deal.SaveMyData(store);
    // The type and layout differ from the saved deal, so the loaded board cannot come from an
    // equal construction.
    TestDeal back(KivoDealBase::Type::Invalid, 0);
    back.LoadMyData(store);
    ASSERT_EQ(back.movesLeaderboard->entries.size(), 1u);
    // The sort direction must be right after loading too, or later results would be ranked the
    // wrong way round on this board.
    EXPECT_EQ(back.movesLeaderboard->sortedDir, KivoWinDealLeaderboard::SortedDir::Ascending);
    EXPECT_EQ(back.movesLeaderboard->entries[0].moves(), 20);
}

}  // namespace
