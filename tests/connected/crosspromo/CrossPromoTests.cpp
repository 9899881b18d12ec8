// The cross-promotion catalogue and the install checks that wait five minutes on a promotion.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "connected/crosspromo/KivoCrossPromoAttributionTracker.h"
#include "connected/crosspromo/KivoCrossPromoGameList.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopPlugins.h"

namespace {

// QueueInstallCheck takes this local type directly, so it needs nothing of a promotion beyond
// these three members. The tests fill them by position: the analytics name, then the iOS link,
// then the Android package.
struct Promotion {
    std::string analyticsAppName, iOSAppUrl, androidPackageName;
};

// Time moves only when a test advances the manual clock, so a five-minute wait takes no real time.
// The fixture keeps a shared pointer because the tests go on moving the clock after it has been
// handed to Clock.
class CrossPromoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>();
        clock->SetUtcNow(DateTime(2026, 6, 1, 12, 0, 0));
        Clock::Set(clock);
        DesktopPlugins::Install();
    }
    void TearDown() override {
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    std::shared_ptr<ManualClock> clock;
};

}  // namespace

TEST_F(CrossPromoTest, TheCatalogueHoldsTwentyAppsAndMatchesByPlatform) {
    const auto& games = KivoCrossPromoGameList::allGames();
    ASSERT_EQ(games.size(), 20u);
    EXPECT_EQ(std::count_if(games.begin(), games.end(), [](const auto& g) { return g.iOSPaidBundleIdentifier(); }), 4);
    const KivoCrossPromoGameData& larkspur = games[1];
    // The flag picks the platform: true compares with the Android package, false with the iOS
    // identifiers, the paid edition included. The same iOS text that fails with true would be
    // compared with the iOS identifiers under false.
    EXPECT_TRUE(larkspur.MatchesIdentifier("app.larkspur.cards", true));
    EXPECT_FALSE(larkspur.MatchesIdentifier("app.larkspur.ios", true));
    EXPECT_TRUE(larkspur.MatchesIdentifier("app.larkspur.ios.paid", false));
    EXPECT_FALSE(larkspur.MatchesIdentifier("APP.LARKSPUR.IOS", false)) << "ordinal, case-sensitive";
    EXPECT_FALSE(games[2].MatchesIdentifier("", false)) << "no paid edition, no match for empty text";
}

TEST_F(CrossPromoTest, ARepeatedPromotionRestartsItsWaitAndOriginsAreKeptApart) {
    KivoCrossPromoAttributionTracker tracker;
    Promotion larkspur{"larkspur", "larkspur://", "app.larkspur.cards"};
    tracker.QueueInstallCheck("CP_Tray_Click", "CP_Tray_Install", larkspur);
    // Two minutes pass so that a restarted wait can be told from the first one: the click check
    // must now carry 12:02, not 12:00. The impression shares the install event but has another
    // origin, so it makes a second entry.
    clock->Advance(TimeSpan::FromMinutes(2));
    tracker.QueueInstallCheck("CP_Tray_Click", "CP_Tray_Install", larkspur);
    tracker.QueueInstallCheck("CP_Tray_Impression", "CP_Tray_Install", larkspur);
    ASSERT_EQ(tracker.installCheckList.items.size(), 2u);
    EXPECT_EQ(tracker.installCheckList.items[0].eventTimeStamp, clock->UtcNow().ToUnixTimeMilliseconds());

    // This app is installed: promoting it queues nothing.
    tracker.QueueInstallCheck("CP_Prompt", "CP_Prompt_Install",
                              Promotion{"corvane", "corvane://", std::string(DesktopDevice::PACKAGE_NAME)});
    EXPECT_EQ(tracker.installCheckList.items.size(), 2u);

    // Passes come every five seconds of game time; a check is decided once five minutes old.
    clock->Advance(TimeSpan::FromMinutes(4));
    // At 12:06 the checks are four minutes old, so a full pass leaves both in place.
    tracker.CheckForInstalls(KivoTimeVals(5.0f, 5.0f));
    EXPECT_EQ(tracker.installCheckList.items.size(), 2u);
    clock->Advance(TimeSpan::FromMinutes(2));
    // The checks are now six minutes old, but the last pass restarted the five-second count. Four
    // seconds are too few, and the one second that follows completes the next pass.
    tracker.CheckForInstalls(KivoTimeVals(4.0f, 4.0f));
    EXPECT_EQ(tracker.installCheckList.items.size(), 2u) << "not yet a pass";
    tracker.CheckForInstalls(KivoTimeVals(1.0f, 1.0f));
    EXPECT_TRUE(tracker.installCheckList.items.empty()) << "decided, installed or not";
}

TEST_F(CrossPromoTest, PendingChecksSurviveARestartAndDamagedTextGivesNone) {
    KivoCrossPromoAttributionTracker tracker;
    tracker.QueueInstallCheck("CP_Prompt_TryNow", "CP_Prompt_Install",
                              Promotion{"quillfen", "quillfen://", "app.quillfen.spades"});
    KivoDictionaryStorage storage;
    tracker.SaveMyData(storage);
    KivoCrossPromoAttributionTracker restored(storage);
    ASSERT_EQ(restored.installCheckList.items.size(), 1u);
    EXPECT_TRUE(restored.installCheckList.items[0] == tracker.installCheckList.items[0]);
    // The stamp is compared by itself, whatever equality covers, because a wait that lost it would
    // start again after each restart.
    EXPECT_EQ(restored.installCheckList.items[0].eventTimeStamp, tracker.installCheckList.items[0].eventTimeStamp);

    storage.SetString(InstallCheckList::SAVE_KEY, "{not json");
    KivoCrossPromoAttributionTracker damaged(storage);
    EXPECT_TRUE(damaged.installCheckList.items.empty());
}
