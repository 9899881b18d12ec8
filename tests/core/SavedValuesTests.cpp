// Counts, indices, sums and tuning values read back from a save on a real data folder: an
// impossible one costs its own record, never the start's time or memory.
#include <chrono>
#include <cmath>
#include <fstream>

#include "CoreTestSupport.h"
#include "cardtable/deals/KivoStatistics.h"
#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoSaveLoadChain.h"
#include "engine/base/Json.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/bots/CorvaneBotParameters.h"
#include "goals/progression/KivoProgressionManager.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"

namespace {

class SavedValuesTest : public CoreTest {
  protected:
    /// The store as a start reads it: the text saved to a copy in the data folder, loaded back.
    KivoPlayerPrefs& Loaded(const std::string& text) {
        { std::ofstream(KivoFileSaveLoad::GetFilePathA(dataDir())) << KivoPlayerPrefs::Encrypt(text); }
        PreferenceStore::Reset();
        store = std::make_unique<KivoPlayerPrefs>(dataDir());
        store->LoadPrefs();
        return *store;
    }
    std::unique_ptr<KivoPlayerPrefs> store;
};

// Each of these counts once grew to gigabytes or looped for a minute at every start.
TEST_F(SavedValuesTest, ImpossibleCountsAndIndicesCostTheirRecordOnly) {
    auto started = std::chrono::steady_clock::now();
    KivoPlayerPrefs& prefs = Loaded(
        "KivoStat.Recent.NUM_VALUES_SAVED : 2147483647 : System.Int32 ; KivoStat.Recent.VALUES0 : 4 : System.Int32 ; "
        "KivoStat.Fine.NUM_VALUES_SAVED : 2 : System.Int32 ; KivoStat.Fine.VALUES0 : 4 : System.Int32 ; "
        "KivoStat.Fine.VALUES1 : 5 : System.Int32 "
        "; "
        "CurrentRoundIndex : 2147483647 : System.Int32 ; CurrentRoundDealerIndex : -7 : System.Int32");
    KivoStatistics::RecentValuesRecord recent("Recent.", 10), fine("Fine.", 10);
    recent.LoadMyData(prefs);
    fine.LoadMyData(prefs);
    EXPECT_TRUE(recent.values.empty());
    EXPECT_EQ(fine.values, (std::vector<int>{4, 5}));
    CorvaneGameLogicState state;
    state.LoadMyData(prefs);
    EXPECT_EQ(state.currentRoundIndex, 0);
    EXPECT_EQ(state.currentRoundDealerIndex, 0);

    auto levels = DataAsset::Create<KivoProgressionLevelData>();
    levels->levelData = {{0}, {0}, {100}, {150}};
    EXPECT_EQ(levels->GetTotalExperiencePointsNeededForLevel(3), 250u);
    EXPECT_EQ(levels->GetTotalExperiencePointsNeededForLevel(5), 550u);
    EXPECT_EQ(levels->GetTotalExperiencePointsNeededForLevel(UINT32_MAX), 250u + uint64_t(UINT32_MAX - 3) * 150u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// At INT64_MAX the sum wrapped, and the sanitizer build stopped at every start.
TEST_F(SavedValuesTest, SumsAtTheirLimitStayThere) {
    KivoPlayerPrefs& prefs = Loaded(
        "KivoStat.Avg.Sum : 9223372036854775807 : System.Int64 ; KivoStat.Avg.Count : 2147483647 : System.Int32");
    KivoStatistics::AverageRecord average("Avg.");
    average.LoadMyData(prefs);
    average.Update(5);
    average.Combine(INT64_MAX, 3);
    EXPECT_EQ(average.sum, INT64_MAX);
    EXPECT_EQ(average.GetCount(), INT32_MAX);
    EXPECT_GT(average.value(), 0.0f);
}

// Three NaN values made every bot pass every bid, and the table bid round and round.
TEST_F(SavedValuesTest, BotValuesOutOfRangeKeepTheirDefaults) {
    KivoPlayerPrefs& prefs = Loaded(
        "seat_1_bid_threshold_partner : NaN : System.Single ; seat_2_bid_threshold_partner : 1E+30 : "
        "System.Single ; right_bower_hand_score : 2 : System.Single ; "
        "always_lead_highest_card_percentage_chance_partner : 900 : System.Int32");
    CorvaneBotParameters bot;
    bot.LoadMyData(prefs);
    CorvaneBotParameters defaults;
    EXPECT_EQ(bot.Seat1BidThresholdPartner, defaults.Seat1BidThresholdPartner);
    EXPECT_EQ(bot.Seat2BidThresholdPartner, defaults.Seat2BidThresholdPartner);
    EXPECT_EQ(bot.RightBowerHandScore, 2.0);
}

// A link to level 2147483647 with the right hash took a point of experience away.
TEST_F(SavedValuesTest, ARestoreLinkPastTheLastLevelLandsOnTheLast) {
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey":"Cv4n3Kq9","salts":{"progressionRestore":"5d3a9e61c07b24f8"}})"));
    auto node = Node::Create("progression");
    auto manager = node->AddComponent<KivoProgressionManager>();
    auto levels = DataAsset::Create<KivoProgressionLevelData>();
    levels->levelData = {{0}, {0}, {1000000000}, {2000000000}};
    manager->levelData = levels;
    auto profile = MakeShared<KivoPlayerProfile>();
    profile->ResetProgression();
    profile->progressionLevel = 2;
    profile->progressionExp = 30;
    manager->SetProgressionProfile(profile);
    const std::string level = "2147483647";
    manager->AttemptRestoreFromUrl(level, KivoUtil::CalcMD5(level + KivoProgressionManager::RESTORE_MD5_SALT()));
    // Level 3 needs 3,000,000,000 in all; level 4 would need more than 32 bits hold.
    EXPECT_EQ(manager->GetPlayerLevel(), 3u);
    EXPECT_EQ(manager->GetExpForCurrentPlayerLevel(), 0u);
    // Experience added at the top of the range stays there.
    profile->progressionExp = 1999999999;
    manager->AddExpToPlayer(UINT32_MAX, false, false);
    EXPECT_EQ(manager->GetPlayerLevel(), 5u);
    EXPECT_EQ(manager->GetExpForCurrentPlayerLevel(), UINT32_MAX - 2 * 2000000000u);
}

// Extreme times overflowed, and 500 reminders due at once started 500 programs.
TEST_F(SavedValuesTest, DueRemindersAreFoldedAndTheirTimesCannotOverflow) {
    JsonValue::Array scheduled;
    JsonValue extreme = JsonValue::MakeObject();
    extreme.Set("title", "Corvane");
    extreme.Set("body", "Far in the past");
    extreme.Set("fireMs", JsonValue(int64_t(INT64_MIN)));
    extreme.Set("repeatMs", JsonValue(int64_t(INT64_MAX)));
    scheduled.push_back(extreme);
    for (int i = 0; i < 500; ++i) {
        JsonValue n = JsonValue::MakeObject();
        n.Set("title", "Corvane");
        n.Set("body", "Your goals are waiting");
        n.Set("fireMs", JsonValue(int64_t(1000 + i)));
        n.Set("repeatMs", JsonValue(int64_t(i % 2 ? 86400000 : 0)));
        scheduled.push_back(n);
    }
    JsonValue schedule = JsonValue::MakeObject();
    schedule.Set("scheduled", JsonValue(std::move(scheduled)));
    std::ofstream(dataDir() + "/" + DesktopPlugins::NOTIFICATIONS_FILE) << schedule.Dump();
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 4) << "three shown, the rest told as one";
    EXPECT_EQ(DesktopPlugins::ShowDueNotifications(), 0) << "the repeats moved past the clock";
}

// A square window was landscape to the views and upright to the host.
TEST_F(SavedValuesTest, ASquareWindowIsUprightEverywhere) {
    Camera::SetScreenSize(360, 360);
    EXPECT_FALSE(KivoUIManagerBase::isLandscape());
    EXPECT_TRUE(KivoUIManagerBase::isPortrait());
    EXPECT_EQ(KivoUIManagerBase::GetCurrentLayout(false).orientation, int32_t(LayoutOrientations::Portrait));
    Camera::SetScreenSize(361, 360);
    EXPECT_TRUE(KivoUIManagerBase::isLandscape());
}

}  // namespace
