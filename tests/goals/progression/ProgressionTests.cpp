// Experience and levels, the delta queue, titles, the won-game bonuses, the login bonus, the
// experience event and restore links.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/progression/TavoProgressionManager.h"
#include "platform/PlatformSettings.h"
#include "util/core/KivoUtil.h"

namespace {

// Exercises the progression manager through a fixture that supplies a manual clock, a small level
// table, three looping titles and a player profile shared with the manager. Tests place the player
// directly in the profile or add experience through the manager, then read back the level, the
// experience left, the queued deltas and the worn title. In a level table the index is the level
// and the value is the experience needed to reach it from the level below. Later tests cover the
// result and event types alone, a card-game manager with switchable outcomes, and the shipped
// tables.
Shared<KivoProgressionLevelData> Levels(std::vector<uint32_t> thresholds) {
    auto data = DataAsset::Create<KivoProgressionLevelData>();
    // A newly created table can already hold entries; left in place they would shift the given
    // thresholds to higher levels.
    data->levelData.clear();
    for (uint32_t t : thresholds) data->levelData.push_back({t});
    return data;
}

// Titles at levels 1, 10 and 20, named by texts whose male and female forms differ.
Shared<KivoProgressionTitleData> Titles() {
    // The highest title level, 20, is also the length of the loop: level 21 counts as level 1
    // again, and level 40 as level 20.
    auto data = DataAsset::Create<KivoProgressionTitleData>();
    data->AddNewTitle(0, 1, "TITLE_F_04", "TITLE_M_04");
    data->AddNewTitle(1, 10, "TITLE_F_05", "TITLE_M_05");
    data->AddNewTitle(2, 20, "TITLE_F_07", "TITLE_M_07");
    return data;
}

class ProgressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset first, so that nothing set up below is undone by it and no static state carries
        // over from an earlier test.
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // Nine in the morning local time leaves fifteen hours to midnight, the step the day-wins
        // test takes.
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 10, 9, 0, 0, DateTimeKind::Local));
        Clock::Set(clock);
        manager = Node::Create("progression")->AddComponent<KivoProgressionManager>();
        manager->levelData = Levels({0, 0, 100, 150});
        manager->titles = Titles();
        profile = MakeShared<KivoPlayerProfile>();
        profile->ResetProgression();
        manager->SetProgressionProfile(profile);
    }
    void TearDown() override {
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    // Writes the shared profile directly, bypassing AddExpToPlayer: no delta is queued, no title
    // is unlocked, and experience beyond what the level needs is accepted as it is.
    void SetPlayer(uint32_t level, uint32_t exp) {
        profile->progressionLevel = level;
        profile->progressionExp = exp;
    }

    std::shared_ptr<ManualClock> clock;
    KivoProgressionManager* manager = nullptr;
    Shared<KivoPlayerProfile> profile;
};

TEST_F(ProgressionTest, ExperienceCrossesSeveralLevelsAtOnceAndQueuesOneDelta) {
    // 90 + 200 = 290 points: 100 pay for level 2, 150 of the remaining 190 pay for level 3, and 40
    // are left, too few for the next 150.
    SetPlayer(1, 90);
    // With true as the second argument the delta is queued, and the returned object is the same
    // one that DequeueProgressionDeltaQueue hands out later.
    auto delta = manager->AddExpToPlayer(200, true, true);
    EXPECT_EQ(manager->GetPlayerLevel(), 3u);
    EXPECT_EQ(manager->GetExpForCurrentPlayerLevel(), 40u);
    EXPECT_TRUE(manager->newLevelGained());
    EXPECT_EQ((std::vector<uint32_t>{delta->expAdded, delta->startingLevel, delta->startingExp, delta->endingLevel,
                                     delta->endingExp}),
              (std::vector<uint32_t>{200, 1, 90, 3, 40}));
    // The bar reads the state before the queued animation.
    EXPECT_TRUE(manager->GetDeltaWillLevel());
    EXPECT_EQ(manager->GetDeltaCurrentLevel(), 1u);
    EXPECT_EQ(manager->GetDeltaExpSinceLevel(), 90u);
    // While a delta waits, the next level is the one it ends on, not its starting level plus one.
    EXPECT_EQ(manager->GetDeltaNextLevel(), 3u);
    EXPECT_EQ(manager->DequeueProgressionDeltaQueue(), delta);
    EXPECT_FALSE(manager->GetDeltaWillLevel());
    EXPECT_EQ(manager->GetDeltaNextLevel(), 4u) << "an empty queue reads the live level + 1";
    // Past the table the last threshold repeats.
    EXPECT_EQ(manager->GetExpThresholdForLevel(5), 150u);
    EXPECT_EQ(manager->GetTotalPlayerExp(), 0u + 0 + 100 + 150 + 40);

    // 40 + 10 = 50 stays below the 150 for level 4, so the level-gained flag of the first addition
    // has to be cleared.
    manager->AddExpToPlayer(10, false, true);
    EXPECT_EQ(manager->GetExpForCurrentPlayerLevel(), 50u);
    EXPECT_FALSE(manager->newLevelGained());
    EXPECT_EQ(manager->PeekProgressionDeltaQueue(), nullptr) << "an unqueued addition leaves no delta";
}

TEST_F(ProgressionTest, ZeroThresholdsNeverLevelForEverAndAZeroIntervalIsNeverSignificant) {
    // The single threshold 0 repeats for higher levels, so each of them would be free and a simple
    // loop would not end. The player stays on level 1 and keeps all 500 points.
    manager->levelData = Levels({0});  // the code default table
    SetPlayer(1, 0);
    manager->AddExpToPlayer(500, true, true);
    EXPECT_EQ(manager->GetPlayerLevel(), 1u);
    EXPECT_EQ(manager->GetExpForCurrentPlayerLevel(), 500u);

    // 100 points pay for level 2 and leave 0. Level 3 costs 0 and is granted once, but level 4
    // would repeat that 0, so levelling stops at the end of the table.
    manager->levelData = Levels({0, 0, 100, 0});
    SetPlayer(1, 0);
    manager->AddExpToPlayer(100, true, true);
    EXPECT_EQ(manager->GetPlayerLevel(), 3u) << "the last level is reached once, then levelling stops";

    manager->levelData->significantLevelUpInterval = 0;
    EXPECT_FALSE(manager->GetIsOnSignificantLevel());
    manager->levelData->significantLevelUpInterval = 3;
    EXPECT_TRUE(manager->GetIsOnSignificantLevel());
}

TEST_F(ProgressionTest, LevellingUnlocksTitlesAndTheWornTitleFollowsWhenTheDeltaIsConsumed) {
    // Each level from 2 up costs 10 points, so 80 points lead from level 1 to level 9, one short
    // of the second title.
    manager->levelData = Levels({0, 0, 10});
    SetPlayer(1, 0);
    // No gender chosen and gendered titles: no new-title badge.
    manager->AddExpToPlayer(80, true, true);
    EXPECT_EQ(manager->GetNumNewTitles(), 0);
    manager->SetTitleGenderSelected(KivoGender::Female);
    manager->AddExpToPlayer(10, true, true);
    EXPECT_EQ(manager->GetPlayerLevel(), 10u);
    EXPECT_TRUE(manager->IsTitleNew(1));
    EXPECT_EQ(profile->progressionTitleID, 0) << "a queued delta advances the title only when consumed";
    // Deltas leave in the order they were added: this one covers levels 1 to 9, the next one the
    // step to level 10, where title 1 begins.
    manager->DequeueProgressionDeltaQueue();
    EXPECT_EQ(profile->progressionTitleID, 0) << "the first delta crossed no title";
    manager->DequeueProgressionDeltaQueue();
    EXPECT_EQ(profile->progressionTitleID, 1);

    // A player who chose an older title keeps it.
    profile->progressionTitleID = 0;
    // Not queued, so no later dequeue could change the title. The worn title 0 was not the newest
    // one, title 1, and so reaching level 20 leaves it alone.
    manager->AddExpToPlayer(100, false, true);
    EXPECT_EQ(manager->GetPlayerLevel(), 20u);
    EXPECT_EQ(profile->progressionTitleID, 0);
    EXPECT_TRUE(manager->IsTitleNew(2));
    manager->MarkAllTitlesAsSeen();
    EXPECT_EQ(manager->GetNumNewTitles(), 0);
}

TEST_F(ProgressionTest, TitlesLoopPastTheLastOneAndCountHowOftenTheyWereEarned) {
    KivoProgressionTitleData& table = *manager->titles;
    struct Case {
        uint32_t level;
        int32_t newest;
        // Indexed by title id. A title not reached yet still reports 1, as level 9 shows for ids 1
        // and 2.
        std::vector<uint32_t> timesEarned;  // titles of levels 1, 10, 20
    };
    // Level 45 lies in the third round: 45 mod 20 = 5 falls back to title 0. Level 1 has come
    // round at 1, 21 and 41, level 10 at 10 and 30, and level 20 at 20 and 40, which gives 3, 2,
    // 2.
    for (const Case& c : std::vector<Case>{
             {9, 0, {1, 1, 1}}, {20, 2, {1, 1, 1}}, {21, 0, {2, 1, 1}}, {40, 2, {2, 2, 2}}, {45, 0, {3, 2, 2}}}) {
        SCOPED_TRACE(c.level);
        ASSERT_NE(table.GetNewestTitleForLevel(c.level), nullptr);
        EXPECT_EQ(table.GetNewestTitleForLevel(c.level)->titleID, c.newest);
        for (int32_t id = 0; id < 3; ++id) EXPECT_EQ(table.GetLevelForTitle(id, c.level), c.timesEarned[size_t(id)]);
    }
    // This lookup needs a title that starts exactly on the level; the flag lets levels past 20 be
    // mapped back first. So 21 finds title 0 only with the flag, and 15 finds nothing even with
    // it.
    EXPECT_EQ(table.GetTitleForLevel(21, true)->titleID, 0);
    EXPECT_EQ(table.GetTitleForLevel(40, true)->titleID, 2) << "40 mod 20 = 0 maps to 20";
    EXPECT_EQ(table.GetTitleForLevel(15, true), nullptr);
    EXPECT_EQ(table.GetTitleForLevel(21, false), nullptr);

    SetPlayer(45, 0);
    EXPECT_EQ(manager->GetProgressionEventInformation()["progression_titlesunlocked"], "7");
}

TEST_F(ProgressionTest, TheTitleTextFollowsTheGenderAndCarriesItsNumeral) {
    SetPlayer(21, 0);
    profile->progressionTitleID = 0;
    EXPECT_EQ(manager->GetPlayerTitleWithLevel(true), "Journeyman II") << "Unknown falls back to male";
    EXPECT_EQ(manager->GetRewardTextForPlayerLevel(21, 20), "New title: Journeywoman II / Journeyman II")
        << "without a chosen gender both forms show";
    manager->SetTitleGenderSelected(KivoGender::Female);
    EXPECT_EQ(manager->GetPlayerTitleWithLevel(false), "Journeywoman II");
    EXPECT_EQ(manager->GetRewardTextForPlayerLevel(21, 20), "New title: Journeywoman II");
    // No title starts from level 11 to level 15, so the result is an empty optional.
    EXPECT_FALSE(manager->GetRewardTextForPlayerLevel(15, 11).has_value());
    EXPECT_FALSE(manager->AreAllTitlesGenderNeutral());
    // The first title has two different text ids and still has to count as neutral, so it is the
    // texts that matter, not the ids. The second is default constructed.
    KivoTitleData same(9, 1, "TITLE_F_01", "TITLE_M_01"), missing;
    EXPECT_TRUE(KivoProgressionManager::TitlesForLevelAreGenderNeutral(same));
    EXPECT_TRUE(KivoProgressionManager::TitlesForLevelAreGenderNeutral(missing));
}

TEST_F(ProgressionTest, RestoreLinksNeedTheSaltedHashAndLandOnTheLevelWithNoExperience) {
    SetPlayer(1, 30);
    {
        // Scoped so that the expected error belongs to this one attempt. Without a salt even the
        // matching hash of the bare level is refused.
        ExpectErrors refused{"no restore salt is configured"};
        manager->AttemptRestoreFromUrl("4", KivoUtil::CalcMD5("4"));
    }
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey":"Cv4n3Kq9","salts":{"progressionRestore":"5d3a9e61c07b24f8"}})"));
    // The hash covers the level followed by the salt, so it can be computed only once the settings
    // above are in place.
    const std::string hash = KivoUtil::CalcMD5("4" + KivoProgressionManager::RESTORE_MD5_SALT());
    {
        ExpectErrors expected{"hash code does not match"};
        manager->AttemptRestoreFromUrl("4", Str::ToUpperInvariant(hash));
    }
    EXPECT_EQ(manager->GetPlayerLevel(), 1u);
    manager->AttemptRestoreFromUrl("4", hash);
    EXPECT_EQ(manager->GetPlayerLevel(), 4u);
    EXPECT_EQ(manager->GetExpForCurrentPlayerLevel(), 0u);
    EXPECT_EQ(manager->PeekProgressionDeltaQueue(), nullptr);
    manager->AttemptRestoreFromUrl("2", KivoUtil::CalcMD5("2" + KivoProgressionManager::RESTORE_MD5_SALT()));
    EXPECT_EQ(manager->GetPlayerLevel(), 4u) << "a lower level changes nothing";
    // Text that is no number passes the hash check and is then stopped by the range check.
    ExpectErrors range{"out of range"};
    manager->AttemptRestoreFromUrl("x", KivoUtil::CalcMD5("x" + KivoProgressionManager::RESTORE_MD5_SALT()));
}

// A save from another level table can hold more experience than its level needs.
TEST_F(ProgressionTest, ExperienceBeyondItsLevelNeverWrapsTheRemainderOrARestore) {
    // In unsigned arithmetic 150 - 160 would wrap to 4294967286 instead of the expected 0.
    SetPlayer(2, 160);  // level 3 needs 150
    EXPECT_EQ(manager->GetRemainingExpThresholdForNextPlayerLevel(), 0u);
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey":"Cv4n3Kq9","salts":{"progressionRestore":"5d3a9e61c07b24f8"}})"));
    manager->AttemptRestoreFromUrl("3", KivoUtil::CalcMD5("3" + KivoProgressionManager::RESTORE_MD5_SALT()));
    EXPECT_EQ(manager->GetPlayerLevel(), 3u);
    // Rising to level 3 spends 150 of the 160 points, and the other 10 stay.
    EXPECT_EQ(manager->GetExpForCurrentPlayerLevel(), 10u);
}

TEST_F(ProgressionTest, SavedStateSurvivesAndTheNewTitleTextSkipsWhatDoesNotParse) {
    manager->newTitleIDs = {3, 17};
    EXPECT_EQ(manager->NewTitlesText(), "3,17,");
    manager->UpdateNumberOfWinsToday();
    manager->numConsecutiveDaysLoggedIn = 4;
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // Cleared so that the values checked after the load can only have come from the store.
    manager->newTitleIDs.clear();
    manager->numConsecutiveDaysLoggedIn = 0;
    manager->LoadMyData(store);
    EXPECT_EQ(manager->newTitleIDs, (std::set<int32_t>{3, 17}));
    EXPECT_EQ(manager->numWinsForCurrentDay(), 1);
    EXPECT_EQ(manager->numConsecutiveDaysLoggedIn, 4);
    // The store still holds one win, but it belongs to the day before, so loading on the new day
    // must drop it.
    clock->SetUtcNow(clock->UtcNow().AddDays(1));
    manager->LoadMyData(store);
    EXPECT_EQ(manager->numWinsForCurrentDay(), 0) << "a new win day starts from 0";

    manager->ReadNewTitlesText("5,,x,7");
    EXPECT_EQ(manager->newTitleIDs, (std::set<int32_t>{5, 7}));
    manager->ReadNewTitlesText("");
    EXPECT_EQ(manager->newTitleIDs, (std::set<int32_t>{5, 7})) << "an empty text keeps the set";
}

TEST_F(ProgressionTest, DayWinsEarnTheirBonusesAndTheCountRestartsAfterMidnight) {
    // Level 2 is out of reach, since the eleven wins below earn only 850 points in all.
    manager->levelData = Levels({0, 0, 100000});
    manager->levelData->expEarnedOnGameWon = 50;
    std::vector<uint32_t> totals;
    for (int win = 1; win <= 11; ++win) totals.push_back(manager->AddExpForGameWon({}, nullptr)->GetTotalExpApplied());
    // Wins 1, 5 and 10 of the day carry 100 extra on top of the 50; the others earn the plain
    // amount.
    EXPECT_EQ(totals, (std::vector<uint32_t>{150, 50, 50, 50, 150, 50, 50, 50, 50, 150, 50}));
    clock->SetUtcNow(clock->UtcNow().AddHours(15));  // past midnight
    auto result = manager->AddExpForGameWon({}, nullptr);
    EXPECT_TRUE(result->HasBonusType(KivoGameWonExpResult::BonusType::FirstWinOfTheDay));
    EXPECT_EQ(manager->numWinsForCurrentDay(), 1);
    EXPECT_EQ(manager->progressionDeltaQueue.size(), 12u);
}

TEST(GameWonExpResult, ThePriorityBonusIsTheLargestType) {
    using B = KivoGameWonExpResult::BonusType;
    KivoGameWonExpResult plain(20);
    EXPECT_EQ(plain.GetPriorityBonusType(), B::None);
    EXPECT_FALSE(plain.HasExtraBonus());
    EXPECT_FALSE(plain.bonusesApplied.has_value());
    KivoGameWonExpResult both(20);
    both.AddBonus(B::FirstWinOfTheDay, 100);
    both.AddBonus(B::XpBoost, 120);
    EXPECT_EQ(both.GetPriorityBonusType(), B::XpBoost);
    EXPECT_TRUE(both.HasExtraBonus());
    EXPECT_EQ(both.GetTotalExpApplied(), 240u);
    EXPECT_TRUE(KivoGameWonExpResult::IsNthDayBonus(B::TenthWinOfTheDay));
    EXPECT_FALSE(KivoGameWonExpResult::IsNthDayBonus(B::XpBoost));
}

TEST_F(ProgressionTest, TheLoginBonusComesOncePerDayAndASetBackClockGainsNothing) {
    manager->levelData = Levels({0, 0, 100000});
    manager->dailyLoginBonuses = DataAsset::Create<KivoDailyLoginBonusData>();
    // Indexed by the run of consecutive days: the first day pays entry 1, which is 10, and entry 0
    // is not paid here.
    manager->dailyLoginBonuses->dailyExperiencePointBonuses = {0, 10, 20, 30};
    SetPlayer(1, 0);
    std::vector<uint32_t> gained;
    auto award = [&] {
        auto delta = manager->AwardLoginBonusIfAvailable();
        gained.push_back(delta ? delta->expAdded : 0);
    };
    award();
    award();  // same day
    clock->SetUtcNow(clock->UtcNow().AddDays(1));
    award();
    clock->SetUtcNow(clock->UtcNow().AddDays(-3));  // set back
    award();
    // From 8 March this reaches 12 March, one day after the last award on 11 March, so the run
    // goes on and pays 30.
    clock->SetUtcNow(clock->UtcNow().AddDays(4));
    award();
    award();
    // The fourth day in a row lies past the table, so its last entry, 30, is paid again.
    clock->SetUtcNow(clock->UtcNow().AddDays(1));
    award();
    clock->SetUtcNow(clock->UtcNow().AddDays(3));  // the run is broken
    award();
    EXPECT_EQ(gained, (std::vector<uint32_t>{10, 0, 20, 0, 30, 0, 30, 10}));
    EXPECT_EQ(manager->GetExpForCurrentPlayerLevel(), 100u);
}

TEST(ProgressionEvent, StatusFollowsTheDatesAndANewEventAnnouncesItselfAgain) {
    KivoProgressionEvent event;
    // Dates are written month first. With one prior day the event is announced from 9 March, and
    // its last day, 14 March, counts as ending rather than active.
    std::map<std::string, std::string> params{{"PE_EventID", "spring"},
                                              {"PE_StartDate", "3/10/2025"},
                                              {"PE_EndDate", "3/14/2025"},
                                              {"PE_PriorDays", "1"},
                                              {"PE_XPMultiplier", " 2.5 "}};
    auto read = [&] {
        event.ReadAdParameters([&](const std::string& key) -> std::optional<std::string> {
            auto it = params.find(key);
            return it == params.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    };
    read();
    EXPECT_FLOAT_EQ(event.currentXPMultiplier, 2.5f);
    using S = KivoProgressionEventStatus;
    for (auto [day, status] : std::vector<std::pair<int, S>>{{8, S::Inactive},
                                                             {9, S::Upcoming},
                                                             {10, S::Active},
                                                             {13, S::Active},
                                                             {14, S::Ending},
                                                             {15, S::Inactive}}) {
        event.SetCurrentEventStatus(DateTime(2025, 3, day, 0, 0, 0));
        EXPECT_EQ(event.currentEventStatus, status) << day;
    }
    EXPECT_TRUE(event.showActiveMessage);
    // Stands for a player who has seen all three messages; reading the same event id again must
    // not bring them back.
    event.showActiveMessage = event.showUpcomingMessage = event.showEndingMessage = false;
    params["PE_XPMultiplier"] = "lots";
    read();
    EXPECT_FALSE(event.showActiveMessage) << "the same event keeps its seen messages";
    EXPECT_FLOAT_EQ(event.currentXPMultiplier, 2.5f) << "an unparsable multiplier keeps the last";
    params["PE_EventID"] = "summer";
    // Counted back from the start date, this many days would reach millions of years into the
    // past.
    params["PE_PriorDays"] = "2147483647";
    read();
    EXPECT_TRUE(event.showActiveMessage && event.showUpcomingMessage && event.showEndingMessage);
    event.SetCurrentEventStatus(DateTime(2025, 3, 1, 0, 0, 0));
    EXPECT_EQ(event.currentEventStatus, S::Upcoming) << "a huge warning window still works";
}

TEST(ProgressionEvent, WithoutAnAdManagerTheFirstUpdateWarnsAndLeavesTheSavedEventAlone) {
    StaticReset::RunAll();
    KivoProgressionEvent event;
    event.eventID = "spring";
    event.showActiveMessage = true;
    std::vector<LogEntry> seen;
    const int sink = Log::AddSink([&](const LogEntry& e) { seen.push_back(e); });
    event.DoFirstUpdate();
    // The sink writes to the local vector by reference. It is removed before ASSERT_EQ because a
    // failed assertion returns at once and would leave the sink pointing at a destroyed vector.
    Log::RemoveSink(sink);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].level, LogLevel::Warning);
    EXPECT_EQ(seen[0].message, "No instance of KivoAdManager. Skipping progression events.");
    EXPECT_EQ(event.eventID, "spring");
    EXPECT_TRUE(event.showActiveMessage);
    EXPECT_EQ(event.currentEventStatus, KivoProgressionEventStatus::Inactive);
}

// A card-game progression whose game may be over or not, won or not.
class CardGameProgression : public TavoProgressionManager {
    CORVANE_OBJECT(CardGameProgression, TavoProgressionManager)
  public:
    bool completed = false, won = false;
    bool HasPlayerWonThisGame() override { return won; }

  protected:
    bool IsGameCompleted() override { return completed; }
};
REFLECT(CardGameProgression) {}

TEST(CardGameProgression, OnlyAWonWholeGameCountsForTheDayAndItsBonuses) {
    StaticReset::RunAll();
    Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 3, 10, 9, 0, 0, DateTimeKind::Utc)));
    auto* p = Node::Create("cardgame")->AddComponent<CardGameProgression>();
    p->levelData = Levels({0, 0, 100000});
    p->levelData->expEarnedOnGameWon = 20;
    auto profile = MakeShared<KivoPlayerProfile>();
    profile->ResetProgression();
    p->SetProgressionProfile(profile);
    EXPECT_EQ(p->AddExpForGameWon({}, nullptr)->GetTotalExpApplied(), 20u) << "a won round of an unfinished game";
    p->completed = true;
    EXPECT_EQ(p->AddExpForGameWon({}, nullptr)->GetTotalExpApplied(), 20u) << "a lost game";
    EXPECT_EQ(p->numWinsForCurrentDay(), 0);
    p->won = true;
    // 20 for the win plus 100 for the first win of the day, which the two earlier calls did not
    // use up.
    EXPECT_EQ(p->AddExpForGameWon({}, nullptr)->GetTotalExpApplied(), 120u);
    EXPECT_EQ(p->numWinsForCurrentDay(), 1);
    Clock::Set(nullptr);
    StaticReset::RunAll();
}

}  // namespace

namespace {
// The shipped tables: a hundred levels, titles every four levels, the first title at level 1.
TEST_F(ProgressionTest, TheShippedTablesCarryAPlayerThroughTitlesAsDeltasAreConsumed) {
    manager->levelData = DataAsset::Load<KivoProgressionLevelData>("data/progression/ProgressionLevelData");
    manager->titles = DataAsset::Load<KivoProgressionTitleData>("data/progression/ProgressionTitles");
    ASSERT_TRUE(manager->levelData && manager->titles);
    // The index is the level, so a hundred levels need an extra entry 0 in front.
    EXPECT_EQ(manager->levelData->levelData.size(), 101u);
    EXPECT_EQ(manager->GetAllTitles().size(), 25u);
    // Five separate additions, 460 points together, so the title moves only once the loop below
    // has emptied the queue.
    for (uint32_t xp : {20u, 20u, 200u, 20u, 200u}) manager->AddExpToPlayer(xp, true, true);
    EXPECT_EQ(manager->GetPlayerLevel(), 4u);
    EXPECT_EQ(manager->GetSelectedTitleID(), 0) << "titles wait for the deltas";
    while (manager->PeekProgressionDeltaQueue()) manager->DequeueProgressionDeltaQueue();
    EXPECT_EQ(manager->GetSelectedTitleID(), 1);
    EXPECT_EQ(manager->GetPlayerTitleWithLevel(true), "Apprentice");
}
}  // namespace
