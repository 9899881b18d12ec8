// The framework's remote configuration: the saved copy of the last activated values, what it
// reports when the service fails, and the support text of every value.
#include "core/CoreTestSupport.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/net/MainThread.h"
#include "platform/analytics/DesktopRemoteConfig.h"
#include "services/remote/KivoFirebaseHandler.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

namespace {

class RemoteConfigCacheTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        MainThread::SetMainThread();
    }
    void TearDown() override {
        MainThread::Clear();
        CoreTest::TearDown();
    }
    // Runs the queue several times over, so that work posted by work that has just run gets its
    // turn too.
    static void Frames(int n = 8) {
        for (int i = 0; i < n; ++i) MainThread::RunPending();
    }
    // The map keeps the order given here, and the expected texts rely on it: x comes before y.
    static void Remote(std::initializer_list<std::pair<std::string, std::string>> values) {
        OrderedMap<std::string, std::string> map;
        for (auto& [k, v] : values) map.Set(k, v);
        DesktopRemoteConfigClient::GetInstance().SetRemoteValuesForTests(map);
    }
    KivoRemoteServiceApp app;
};

}  // namespace

// The store is written after the first activation and not touched by the second, so the offline
// instance must show x and y, never z.
TEST_F(RemoteConfigCacheTest, TheLastActivationIsKeptSavedAndServesARunWithoutTheService) {
    Remote({{"x", "1"}, {"y", "abc"}});
    KivoFirebaseRemoteConfig config;
    config.Initialize(&app, true, false);
    Frames();
    ASSERT_TRUE(config.isInitialized());
    EXPECT_EQ(config.GetFirebaseRemoteConfigInfo(), "(x=1)(y=abc)");

    KivoDictionaryStorage store;
    config.SaveMyData(store);
    EXPECT_EQ(store.GetString(KivoFirebaseRemoteConfig::FALLBACK_CACHE_KEY, ""), R"({"x":"1","y":"abc"})");

    // A new activation replaces the copy entirely.
    Remote({{"z", "5"}});
    config.FetchAndActivateValuesImmediately({}, {}, "Test");
    Frames();
    EXPECT_EQ(config.GetFirebaseRemoteConfigInfo(), "(z=5)");

    // The service switched off: the reads and the support text come from the saved copy.
    ExpectError("Remote Config");
    KivoFirebaseRemoteConfig offline;
    // Loaded before Initialize, so the saved values are already there when the service turns out
    // to be off.
    offline.LoadMyData(store);
    offline.Initialize(&app, false, false);
    Frames();
    EXPECT_FALSE(offline.remoteConfigInstanceAvailable());
    EXPECT_EQ(offline.GetFirebaseRemoteConfigInfo(), "(x=1)(y=abc)");
    EXPECT_EQ(offline.GetRemoteConfigValueString("y", "none"), "abc");
    // The saved text "1" is read as a number; 7 would mean that the saved copy was not consulted.
    EXPECT_EQ(offline.GetRemoteConfigValueInt("x", 7), 1);
}

TEST_F(RemoteConfigCacheTest, ASavedCopyThatIsNoObjectLeavesTheCacheAsItWas) {
    KivoFirebaseRemoteConfig config;
    config.fallbackCache.Set("kept", std::string("yes"));
    // An array is valid JSON and is still refused: only an object can map names to values. The
    // same config is used for each text, so a load that cleared the cache would show.
    for (const char* stored : {"[1,2]", "not json", ""}) {
        KivoDictionaryStorage store;
        store.SetString(KivoFirebaseRemoteConfig::FALLBACK_CACHE_KEY, stored);
        config.LoadMyData(store);
        EXPECT_EQ(config.GetFirebaseRemoteConfigInfo(), "(kept=yes)") << stored;
    }
    KivoDictionaryStorage empty;
    // With nothing cached the save still writes an object, "{}", which a later load can read.
    config.fallbackCache.Clear();
    config.SaveMyData(empty);
    EXPECT_EQ(empty.GetString(KivoFirebaseRemoteConfig::FALLBACK_CACHE_KEY, ""), "{}");
}
