/*
 * Starts the app through KivoApp::Start with a settings file and a launch link, then looks at what
 * came of it. A good file must reach the platform settings, and the managers must exist after a
 * few frames. An unusable one must give an error text and leave neither managers nor saves behind.
 */
#include "../CoreTestSupport.h"

#include <fstream>

#include "core/app/KivoApp.h"
#include "core/storage/KivoStorageManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/host/EngineLoop.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopDevice.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"
#include "services/datarights/KivoUserDataRightsFlags.h"

namespace {

class AppStartTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        // A user who accepted on an earlier launch: the loading goes straight on.
        KivoUserDataRightsFlags::RecordEarlierConsent(PreferenceStore::instance());
        // Saved before the start, so the app finds the consent as it would on a second launch.
        PreferenceStore::instance().Save();
    }
    void TearDown() override {
        // The scenes go first, while the content roots they were loaded from are still set.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        CoreTest::TearDown();
    }
    TempFolder folder;
};

TEST_F(AppStartTest, StartsTheFirstSceneWithTheSettingsAndTheDevice) {
    std::ofstream(folder / "mine.json") << R"({"saveCipherKey":"Mine5678","salts":{"multiRestore":"abc"}})";
    std::string error = KivoApp::Start({(folder / "mine.json").string(), "corvane://launch?abtest=a&abbucket=b"});
    ASSERT_EQ(error, "");
    // The loading scene brings the main scene in over the next frames.
    EngineLoop::instance().skipDrawing = true;
    // Start alone does not bring the managers; the ticks carry the loading scene on to the main
    // one. No host runs here, so drawing is skipped.
    for (int i = 0; i < 5; ++i) EngineLoop::instance().Tick(1.0 / 60);
    EXPECT_EQ(PlatformSettings::current().saveCipherKey(), "Mine5678");
    EXPECT_EQ(PlatformSettings::current().salt("multiRestore"), "abc");
    EXPECT_EQ(DesktopDevice::launchUrl(), "corvane://launch?abtest=a&abbucket=b");
    EXPECT_EQ(JavaBridge::GetStatic("android.os.Build$VERSION", "SDK_INT").AsInt(), 34);
    EXPECT_TRUE(KivoStorageManager::instance());
    EXPECT_TRUE(KivoTimerManager::instance());
}

TEST_F(AppStartTest, AnUnusableSettingsFileStopsTheStartWithOneLineAndTouchesNothing) {
    std::ofstream(folder / "bad.json") << R"({"saveCipherKey": "toolongkey"})";
    std::string error = KivoApp::Start({(folder / "bad.json").string(), ""});
    // The key has ten characters where eight are needed. The message names the file and the rule
    // but must not repeat the key.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("saveCipherKey must be 8"), std::string::npos) << error;
    EXPECT_EQ(error.find("toolongkey"), std::string::npos) << error;
    EXPECT_FALSE(KivoStorageManager::instance());
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/KivoPlayerPrefsA.txt"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/KivoPlayerPrefsB.txt"));
}

}  // namespace
