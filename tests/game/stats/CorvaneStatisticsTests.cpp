// The game's statistics: records per mode and deal type, how rounds, games and forfeits add up,
// what survives a save, the analytics figures and the statistics menu's rows.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/deals/KivoGameWonResult.h"
#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/stats/CorvaneStatistics.h"
#include "goals/progression/KivoProgressionManager.h"
#include "platform/DesktopPlugins.h"
#include "ui/menus/KivoListViewEntryModels.h"

namespace {
using S = CorvaneStatistics;
using Difficulty = CorvaneDeal::BotsDifficulty;

// Each test starts with a new statistics manager and a new game state. Round turns a few plain
// numbers into a round outcome and passes it to the manager together with the shared state, and
// Value reads a record back by key. Most tests play some rounds and then check the plain, deal
// type and mode keys.
class StatisticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        // The roots have to be set before Reload, so that content is loaded from the source tree
        // whatever the working directory is.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        stats = S::CreateStatisticsManager();
        // The timer starts at zero and has no upper limit. Tests set its time by hand instead of
        // waiting.
        state.gameplayTimer = MakeShared<KivoCountupTimer>(KivoCountupTimer::INFINITE_COUNT_UP_TIME, 0.0f, nullptr);
    }

    // A missing key fails the expectation and yields -1 instead of dereferencing null, so the test
    // goes on and reports its other keys too.
    int Value(const std::string& key) {
        auto* record = stats->GetSingleIntRecord(key);
        EXPECT_NE(record, nullptr) << key;
        return record ? record->GetValue() : -1;
    }
    // One round played for `seconds`; `final` ends the game with the user's side `won` or not.
    void Round(const CorvaneDeal& deal, int seconds, int tricks, bool final = false, bool won = true,
               int roundIndex = 1) {
        // The extra 0.7 shows that times are cut to whole seconds: 40 becomes 40.7 on the timer
        // and must be recorded as 40, where rounding would give 41.
        state.gameplayTimer->setTime(float(seconds) + 0.7f);
        state.currentRoundIndex = roundIndex;
        S::RoundOutcome outcome;
        // Five tricks score 2, three or four score 1, and fewer score 0.
        outcome.allyRoundScore = tricks >= 3 ? (tricks == 5 ? 2 : 1) : 0;
        outcome.allyTricksTaken = tricks;
        // The total follows `won` even in a round that does not end the game; `gameCompleted`
        // tells whether it is a final result. The winner is passed as placement 0 and the loser as
        // 1.
        outcome.allyTotalScore = won ? 10 : 6;
        outcome.gameCompleted = final;
        outcome.placement = won ? 0 : 1;
        stats->UpdateStatisticsOfRound(deal, &state, outcome);
    }

    // Puts the relative roots back and reloads, so that tests running later in the same process
    // don't keep this fixture's paths.
    void TearDown() override {
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    Shared<S> stats;
    // Shared by all rounds of a test, so a value such as hintsUsed stays in force until the test
    // changes it.
    CorvaneGameLogicState state;
};

TEST_F(StatisticsTest, EveryBaseKeyExistsPlainPerDealTypeAndPerMode) {
    // Pins the total over all suffixes, so adding or removing a single base record changes this
    // number.
    EXPECT_EQ(stats->records.size(), 176u);
    for (const char* base : {S::GAMES_WON_KEY, S::AVG_ROUND_SCORE_KEY, S::BEST_ROUND_TIME_KEY}) {
        const std::string b = base;
        for (const std::string& key :
             {b, b + "_deal_random", b + "_normal_mode", b + "_hard_mode", b + "_leagues_mode", b + "_online_mode"})
            EXPECT_NE(stats->GetRecord(key), nullptr) << key;
        // Winning deals have no suffix of their own, which is why GetKeysForDeal returns one key
        // fewer for them.
        EXPECT_EQ(stats->GetRecord(b + "_deal_winning"), nullptr);
    }
    EXPECT_NE(stats->GetRecord("rollingTwoWeekGamesCompleted"), nullptr);
    EXPECT_NE(stats->GetRecord("LifetimeRVWatched"), nullptr);
}

TEST_F(StatisticsTest, RoundsAndGamesAddUpUnderTheDealsThreeKeys) {
    auto normal = CorvaneDeal::CreateRandomDeal(1, Difficulty::Normal);
    Round(*normal, 40, 5);
    for (const char* key : {"roundsCompleted", "roundsCompleted_deal_random", "roundsCompleted_normal_mode", "shutouts",
                            "shutouts_deal_random", "shutouts_normal_mode"})
        EXPECT_EQ(Value(key), 1) << key;
    EXPECT_EQ(Value("roundsCompleted_hard_mode"), 0);
    // Taking all five tricks raises the shutouts but not the met bids.
    EXPECT_EQ(Value("teamBidsMet"), 0);
    EXPECT_EQ(Value("totalTime"), 40);

    Round(*normal, 70, 3);
    Round(*normal, 20, 4);
    // Ends the first game with round index 4, the number that the rounds per game records are
    // expected to show below.
    Round(*normal, 50, 3, true, true, 4);
    EXPECT_EQ(Value("roundsCompleted_normal_mode"), 4);
    EXPECT_EQ(Value("shutouts"), 1);
    // The four rounds took 40, 70, 20 and 50 seconds: the shortest is 20, the longest 70, the sum
    // 180 and the average 180 / 4 = 45.
    EXPECT_EQ(Value("bestRoundTime"), 20);
    EXPECT_EQ(Value("worstRoundTime"), 70);
    EXPECT_EQ(Value("totalTime_normal_mode"), 180);
    EXPECT_FLOAT_EQ(stats->GetAverageRecord("avgRoundTime")->value(), 45.0f);
    // One won game brings all of these from 0 to 1. The two win counters without hints or undo
    // rise because the state has recorded neither so far.
    for (const char* key : {"gamesWon", "gamesWon_deal_random", "gamesWon_normal_mode", "currentWinningStreak",
                            "currentWinningStreak_normal_mode", "longestWinningStreak_deal_random", "winsNoHints",
                            "winsNoUndo_normal_mode"})
        EXPECT_EQ(Value(key), 1) << key;
    EXPECT_EQ(stats->GetNumGamesEverWon(), 1);
    EXPECT_EQ(Value("mostRoundsPerGame"), 4);
    EXPECT_FLOAT_EQ(stats->GetAverageRecord("averageRoundsPerGame_normal_mode")->value(), 4.0f);
    // This is the game total of 10 that Round reports for a win, not a sum of round scores.
    EXPECT_EQ(Value("highScore"), 10);
    EXPECT_EQ(stats->GetRecentValuesRecord("rollingTwoWeekGamesCompleted")->value(), 1);

    // A hard game won with a hint, then a lost one: the streak ends, the longest stays.
    auto hard = CorvaneDeal::CreateRandomDeal(2, Difficulty::Hard);
    state.hintsUsed = 1;
    // Two tricks score nothing in the round, yet the game is won: the result comes from the
    // outcome's game fields, not from the tricks.
    Round(*hard, 30, 2, true, true);
    EXPECT_EQ(Value("currentWinningStreak"), 2);
    EXPECT_EQ(Value("longestWinningStreak"), 2);
    // Each key keeps its own streak. The overall one continues from the normal game to 2, while
    // hard mode has just its first win.
    EXPECT_EQ(Value("currentWinningStreak_hard_mode"), 1);
    // Still 1 from the normal game, because the hint keeps this win out.
    EXPECT_EQ(Value("winsNoHints"), 1);
    // Cleared so that the lost game below counts as played without hints.
    state.hintsUsed = 0;
    Round(*hard, 30, 0, true, false);
    EXPECT_EQ(Value("gamesLost_hard_mode"), 1);
    EXPECT_EQ(Value("currentWinningStreak"), 0);
    EXPECT_EQ(Value("longestWinningStreak"), 2);
    EXPECT_EQ(Value("winsNoHints_hard_mode"), 1) << "a lost completed game counts too";
    EXPECT_EQ(stats->GetNumGamesEverWon(), 2);
    EXPECT_EQ(stats->GetNumGamesEverLost(), 0) << "only a forfeit raises the lifetime losses";

    // A leagues deal counts under leagues whatever its difficulty.
    auto leagues = CorvaneDeal::CreateLeaguesDeal(3, Difficulty::Hard);
    Round(*leagues, 10, 3, true, true);
    EXPECT_EQ(Value("gamesWon_leagues_mode"), 1);
    // Unchanged since the hard win above, although the leagues deal was created as Hard: the
    // leagues suffix replaces the difficulty suffix.
    EXPECT_EQ(Value("gamesWon_hard_mode"), 1);
    // Four rounds of the normal game, two single-round hard games and one leagues round make 7.
    EXPECT_EQ(stats->GetTotalNumCorvaneRoundsCompleted(), 7);
    // Four games were completed in this test; the count reaches 4 only when the first argument is
    // true.
    EXPECT_EQ(stats->GetTotalNumCorvaneGamesCompleted(false, false), 3);
    EXPECT_EQ(stats->GetTotalNumCorvaneGamesCompleted(true, false), 4);
    // One normal and one leagues win make 2. The hard win is not asked for, and the unknown word
    // adds nothing.
    EXPECT_EQ(stats->GetNumGamesWonByMode({"normal", "leagues", "bogus"}), 2);
}

TEST_F(StatisticsTest, AForfeitCountsALossAndItsTimeButNoRound) {
    auto deal = CorvaneDeal::CreateRandomDeal(1, Difficulty::Normal);
    Round(*deal, 10, 3, true, true);
    // Cut to 25 seconds, which with the 10 of the completed game gives the 35 expected for
    // totalTime.
    state.gameplayTimer->setTime(25.9f);
    stats->UpdateGameLostStatistics(deal.get(), &state);
    EXPECT_EQ(stats->GetNumGamesEverLost(), 1);
    EXPECT_EQ(Value("gamesLost_normal_mode"), 1);
    // The win before the forfeit had brought this streak to 1, so the zero shows that a forfeit
    // ends it.
    EXPECT_EQ(Value("currentWinningStreak_deal_random"), 0);
    EXPECT_EQ(Value("totalTime"), 35);
    // The single round is the one played before the forfeit.
    EXPECT_EQ(Value("roundsCompleted"), 1);
}

TEST_F(StatisticsTest, DealsWithoutRecordsOfTheirOwnStillCountUnderTheKeysThatExist) {
    // A value outside the named difficulties has no mode word, so the mode key is left out and the
    // plain and deal type keys remain.
    auto odd = CorvaneDeal::CreateRandomDeal(1, Difficulty(7));
    auto winning = CorvaneDeal::CreateSeedDeal(KivoDealBase::Type::Winning, 1, Difficulty::Normal, false);
    EXPECT_EQ(S::GetGameModeWord(*odd), "");
    EXPECT_EQ(stats->GetKeysForDeal(*odd, "gamesWon"), (std::vector<std::string>{"gamesWon", "gamesWon_deal_random"}));
    EXPECT_EQ(stats->GetKeysForDeal(*winning, "gamesWon"),
              (std::vector<std::string>{"gamesWon", "gamesWon_normal_mode"}));
    Round(*odd, 10, 5, true, true);
    Round(*winning, 10, 5, true, true);
    // Both games reach the plain key, while the deal type and mode keys get one game each: the
    // first deal lacks a mode, the second a deal type record.
    EXPECT_EQ(Value("gamesWon"), 2);
    EXPECT_EQ(Value("currentWinningStreak"), 2);
    EXPECT_EQ(Value("gamesWon_deal_random"), 1);
    EXPECT_EQ(Value("gamesWon_normal_mode"), 1);
}

TEST_F(StatisticsTest, RecordsAndCountersSurviveASave) {
    auto deal = CorvaneDeal::CreateRandomDeal(1, Difficulty::Hard);
    // The round index is 3 although one round is played, so the average of 3.0 checked after
    // loading shows that rounds per game come from the index, not from counted rounds.
    Round(*deal, 33, 5, true, true, 3);
    // This counter is a member outside the keyed records, so it gets a value of its own to prove
    // that it is saved as well.
    stats->numRoundsEverWon = 4;
    KivoDictionaryStorage store;
    stats->SaveMyData(store);
    // A separate manager starts from empty records, so whatever is checked below can only have
    // come from the store.
    auto loaded = S::CreateStatisticsManager();
    loaded->LoadMyData(store);
    EXPECT_EQ(loaded->GetSingleIntRecord("gamesWon_hard_mode")->GetValue(), 1);
    EXPECT_EQ(loaded->GetMinimumRecord("bestRoundTime")->GetValue(), 33);
    EXPECT_FLOAT_EQ(loaded->GetAverageRecord("averageRoundsPerGame")->value(), 3.0f);
    EXPECT_EQ(loaded->GetRecentValuesRecord("rollingTwoWeekGamesCompleted")->value(), 1);
    EXPECT_EQ(loaded->GetNumGamesEverWon(), 1);
    EXPECT_EQ(loaded->numRoundsEverWon, 4);
}

TEST_F(StatisticsTest, AnalyticsFiguresReadZeroWithoutDataAndPercentsCutTowardZero) {
    std::map<std::string, std::string> data;
    // With no rounds played, the success rate has nothing to divide by and the shortest time has
    // no sample; both must still read "0". The columns exist even for modes never played.
    stats->AddPlayerStatsToDictionary(data);
    EXPECT_EQ(data["stat_usbidsuccessrate"], "0");
    EXPECT_EQ(data["stat_shortestroundtime"], "0");
    EXPECT_EQ(data["stat_totalwins_hardmode"], "0");
    EXPECT_TRUE(data.contains("stat_opponent_nil_bid_multiplayer"));
    EXPECT_TRUE(data.contains("stat_RV_watched"));
    // 1 of 3 is 33.3 percent, cut to 33. A total of zero gives 0 instead of a division by zero.
    EXPECT_EQ(S::GetPercentAsInteger(1, 3), 33);
    EXPECT_EQ(S::GetPercentAsInteger(5, 0), 0);

    auto deal = CorvaneDeal::CreateRandomDeal(1, Difficulty::Normal);
    Round(*deal, 12, 5, true, true, 1);
    // Emptied first, so that an entry left over from the first call cannot satisfy the checks
    // below.
    data.clear();
    stats->AddPlayerStatsToDictionary(data);
    EXPECT_EQ(data["stat_totalwins"], "1");
    EXPECT_EQ(data["stat_gamescompleted"], "1");
    EXPECT_EQ(data["stat_shortestroundtime"], "12");
}

// Every record the figures read given a value of its own, so that a figure read from the wrong
// record, or formatted otherwise, shows.
void FillEveryRecord(S& stats) {
    // The values depend on a record's position in recordOrder, counted from 1, so changing that
    // order changes the expected text in the test below. The position advances even for a record
    // that neither branch fills. The first single record gets 1 * 7 % 23 + 1 / 3 = 7. An average
    // record at position 29 gets a sum of 145 over 29 % 4 + 2 = 3 samples, which reads 48.33333.
    int n = 0;
    for (const auto& record : stats.recordOrder) {
        n += 1;
        if (auto* single = dynamic_cast<KivoStatistics::SingleIntRecord*>(record.get()))
            single->SetValue(n * 7 % 23 + n / 3);
        else if (auto* average = dynamic_cast<KivoStatistics::AverageRecord*>(record.get()))
            average->Combine(int64_t{n} * 5, n % 4 + 2);
    }
}

// The map iterates in key order, so equal figures give equal text. Every pair is followed by a
// space, including the last, and the expected text ends the same way.
std::string Joined(const std::map<std::string, std::string>& data) {
    std::string text;
    for (const auto& [key, value] : data) text += key + "=" + value + " ";
    return text;
}

TEST_F(StatisticsTest, AnalyticsFiguresFollowTheRecordsThroughUpdatesLoadsAndResets) {
    FillEveryRecord(*stats);
    std::map<std::string, std::string> data;
    stats->AddPlayerStatsToDictionary(data);
    // As the figures were built by looking each record up by its key.
    const std::string filled =
        "stat_RV_watched=71 stat_averageroundscore=48.33333 stat_averageroundtime=32.5 "
        "stat_avg_rounds=121.6667 stat_avg_rounds_competitive=131 stat_avg_rounds_hardmode=127.5 "
        "stat_avg_rounds_multiplayer=400 stat_currwinstreak=32 stat_currwinstreak_competitive=43 "
        "stat_currwinstreak_hardmode=38 stat_currwinstreak_multiplayer=72 stat_gamescompleted=67 "
        "stat_gamescompleted_competitive=113 stat_gamescompleted_hardmode=78 "
        "stat_gamescompleted_multiplayer=124 stat_highestwinstreak=39 "
        "stat_highestwinstreak_competitive=51 stat_highestwinstreak_hardmode=45 "
        "stat_highestwinstreak_multiplayer=56 stat_longestroundtime=22 stat_mostrounds=45 "
        "stat_mostrounds_competitive=56 stat_mostrounds_hardmode=50 stat_mostrounds_multiplayer=62 "
        "stat_move_bid_avgtime=27 stat_move_bid_timeout=8 stat_move_card_avgtime=70 "
        "stat_move_card_timeout=24 stat_nil_bid=36 stat_nil_bid_competitive=48 stat_nil_bid_hardmode=42 "
        "stat_nil_bid_multiplayer=53 stat_nil_met=38 stat_nil_met_competitive=50 "
        "stat_nil_met_hardmode=44 stat_nil_met_multiplayer=55 stat_nil_success=105 "
        "stat_nil_success_competitive=104 stat_nil_success_hardmode=104 stat_nil_success_multiplayer=103 "
        "stat_opponent_nil_bid=28 stat_opponent_nil_bid_competitive=62 stat_opponent_nil_bid_hardmode=57 "
        "stat_opponent_nil_bid_multiplayer=68 stat_opponent_nil_met=30 "
        "stat_opponent_nil_met_competitive=64 stat_opponent_nil_met_hardmode=36 "
        "stat_opponent_nil_met_multiplayer=70 stat_partner_nil_bid=44 "
        "stat_partner_nil_bid_competitive=55 stat_partner_nil_bid_hardmode=49 "
        "stat_partner_nil_bid_multiplayer=61 stat_partner_nil_met=23 stat_partner_nil_met_competitive=57 "
        "stat_partner_nil_met_hardmode=51 stat_partner_nil_met_multiplayer=63 stat_roundscompleted=33 "
        "stat_roundscompleted_competitive=44 stat_roundscompleted_hardmode=39 "
        "stat_roundscompleted_multiplayer=50 stat_shortestroundtime=15 stat_thembidsuccessrate=93 "
        "stat_thembidsuccessrate_competitive=95 stat_thembidsuccessrate_hardmode=94 "
        "stat_thembidsuccessrate_multiplayer=142 stat_totallosses=26 stat_totallosses_competitive=60 "
        "stat_totallosses_hardmode=31 stat_totallosses_multiplayer=66 stat_totaltime=7 stat_totalwins=41 "
        "stat_totalwins_competitive=53 stat_totalwins_hardmode=47 stat_totalwins_multiplayer=58 "
        "stat_usbidsuccessrate=72 stat_usbidsuccessrate_competitive=131 "
        "stat_usbidsuccessrate_hardmode=133 stat_usbidsuccessrate_multiplayer=128 stat_winnoundos=23 "
        "stat_winsnohints=16 ";
    EXPECT_EQ(Joined(data), filled);

    // Set on an event, the same figures in the same order, where a column the event holds
    // already keeps its place; counts go out as integers and averages as floats.
    auto startEvent = [] {
        AnalyticsEvent event;
        event.Set("parameter_x", int32_t{1});
        // A text value placed under a key that the figures also use. It has to be replaced by an
        // integer while its column stays second.
        event.Set("stat_totalwins", std::string("old"));
        return event;
    };
    AnalyticsEvent event = startEvent(), expected = startEvent();
    stats->AddPlayerStatsToEvent(event);
    // Only the order of the keys is compared with this event, so plain text values will do. New
    // columns are added in the map's sorted order, and the figures must be written to the real
    // event in that same order.
    for (const auto& [key, value] : data) expected.Set(key, value);
    EXPECT_EQ(event.Keys(), expected.Keys());
    EXPECT_EQ(event.Get("parameter_x"), AnalyticsValue(int32_t{1}));
    for (const auto& [key, text] : data) {
        const AnalyticsValue& value = event.Get(key);
        // The name of the column tells its type, so the two move times ending in avgtime have to
        // be floats even though they read as the whole numbers 27 and 70.
        if (key.find("avg") != std::string::npos || key.find("average") != std::string::npos) {
            ASSERT_TRUE(std::holds_alternative<float>(value)) << key;
            // Formatting the float must give the dictionary's text exactly, such as 48.33333, or
            // 131 without a fraction.
            EXPECT_EQ(Format("{0}", std::get<float>(value)), text) << key;
        } else {
            ASSERT_TRUE(std::holds_alternative<int32_t>(value)) << key;
            EXPECT_EQ(std::to_string(std::get<int32_t>(value)), text) << key;
        }
    }

    // Loaded into another manager, the same figures; reset, zeros; a round on, its own.
    KivoDictionaryStorage store;
    stats->SaveMyData(store);
    auto loaded = S::CreateStatisticsManager();
    loaded->LoadMyData(store);
    data.clear();
    loaded->AddPlayerStatsToDictionary(data);
    EXPECT_EQ(Joined(data), filled);
    loaded->ResetAllRecords();
    data.clear();
    loaded->AddPlayerStatsToDictionary(data);
    // A reset clears the values but keeps the full set of columns.
    EXPECT_EQ(data.size(), 80u);
    for (const auto& [key, value] : data) EXPECT_EQ(value, "0") << key;
    // Round writes through `stats`, so the manager that was loaded and reset has to take its
    // place. This checks that the figures still follow its records after both steps.
    stats = loaded;
    auto hard = CorvaneDeal::CreateRandomDeal(1, Difficulty::Hard);
    Round(*hard, 12, 5, true, true, 1);
    data.clear();
    stats->AddPlayerStatsToDictionary(data);
    EXPECT_EQ(data["stat_totalwins_hardmode"], "1");
    // The columns without a mode suffix don't include hard games: this win shows under hardmode
    // alone, whereas a normal win raises the plain column. The longest round time has no mode and
    // does show the hard round.
    EXPECT_EQ(data["stat_totalwins"], "0");
    EXPECT_EQ(data["stat_avg_rounds_hardmode"], "1");
    EXPECT_EQ(data["stat_usbidsuccessrate_hardmode"], "0");
    EXPECT_EQ(data["stat_longestroundtime"], "12");
}

TEST_F(StatisticsTest, TheMenuHasASectionPerPlayedModeThatReadsTheRecordsWhenShown) {
    auto rows = stats->GetEntriesForStatisticsMenu();
    // Two sections of 16 rows, each a header followed by 15 figures, so the headers are at 0 and
    // 16.
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows[0]->ID, "normal_Mode_Statistics");
    EXPECT_EQ(rows[16]->ID, "hard_Mode_Statistics");
    EXPECT_NE(dynamic_cast<KivoListViewEntryModelHeader*>(rows[16].get()), nullptr);
    EXPECT_EQ(rows[1]->ID, "GAMES_WON");
    // A cast to a reference throws if the row is of another type, so no separate null check is
    // needed here.
    EXPECT_EQ(dynamic_cast<KivoListViewEntryModelStat&>(*rows[1]).name, "Games won");
    EXPECT_EQ(rows[15]->ID, "AVERAGE_ROUNDS_PER_GAME");
    // Asks the row for its text at the moment of the call. The rows are fetched once, before any
    // round is played, and later calls still have to show the new values.
    auto stat = [&](size_t i) { return dynamic_cast<KivoListViewEntryModelStat&>(*rows[i]).stat(); };
    // With no games played the row shows zero with a percentage instead of failing on the empty
    // total.
    EXPECT_EQ(stat(1), S::FormatStatValueStringWithPercent(0, 0));
    EXPECT_TRUE(LoggedErrors().empty());
    auto deal = CorvaneDeal::CreateRandomDeal(1, Difficulty::Normal);
    // Three wins in four games give the 75 percent expected in the first row.
    for (bool won : {true, true, false, true}) Round(*deal, 10, 3, true, won);
    EXPECT_EQ(stat(1), "3 (" + KivoLocalization::ToPercent(0.75f, 0) + ")");
    EXPECT_EQ(stat(2), "1");
    // The rows are not fetched again after the reset, so the old row object itself must now read
    // "0".
    stats->ResetAllRecords();
    EXPECT_EQ(stat(2), "0");
}
// With progression on the menu ends with the levelling section, every label in words.
TEST_F(StatisticsTest, WithProgressionTheMenuEndsWithALevellingSectionInWords) {
    auto* progression = Node::Create("progression")->AddComponent<KivoProgressionManager>();
    progression->levelData = DataAsset::Create<KivoProgressionLevelData>();
    progression->levelData->levelData = {{0}, {0}, {100}, {150}};
    progression->titles = DataAsset::Create<KivoProgressionTitleData>();
    auto profile = MakeShared<KivoPlayerProfile>();
    profile->ResetProgression();
    // Set after ResetProgression, so that the reset cannot overwrite the level that the last check
    // reads.
    profile->progressionLevel = 2;
    progression->SetProgressionProfile(profile);
    // Stops the test here if progression is off, since the row indices below count on the extra
    // section.
    ASSERT_TRUE(KivoProgressionManager::IsProgressionEnabled());

    auto rows = stats->GetEntriesForStatisticsMenu();
    // The 32 rows of the two modes, one header and three figures. The header is therefore at 32
    // and the figures at 33 to 35.
    ASSERT_EQ(rows.size(), 36u);
    auto* header = dynamic_cast<KivoListViewEntryModelHeader*>(rows[32].get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->ID, "LEVELING");
    EXPECT_EQ(header->header, "Levelling");
    const char* names[] = {"Level", "Total experience", "Experience to next level"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dynamic_cast<KivoListViewEntryModelStat&>(*rows[33 + i]).name, names[i]);
    EXPECT_EQ(dynamic_cast<KivoListViewEntryModelStat&>(*rows[33]).stat(), "2");
}
}  // namespace
