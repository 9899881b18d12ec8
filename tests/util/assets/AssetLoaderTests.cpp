/*
 * Checks how long loaded assets stay alive in the Resources, bundle and file loaders, and how
 * their paths and definitions are resolved. A load returns a handle that holds a reference, and
 * Unload gives it back. When the last reference goes, a delay starts, and the entry is dropped
 * only if nobody loads it again in time. The delays run on KivoTimerManager, so they advance when
 * a test calls Wait. The counters are reached through static functions and outlive a test, which
 * is why the fixture resets statics before and after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "support/Testing.h"
#include "util/assets/KivoAsset.h"
#include "util/assets/KivoAssetDefinitions.h"

namespace {

// Gives each test a temporary folder with one small image, stored as a resource and as two entries
// of the bundle "events", and a timer manager that the test drives by hand.
class AssetLoaderTest : public TempFolderTest {
  protected:
    void SetUp() override {
        // Runs before anything is built, so that counts left by an earlier test can't disturb
        // checks such as Count() == 0.
        StaticReset::RunAll();
        // A tiny image saved by the engine itself.
        std::vector<Color32> pixels(4, Color32{200, 10, 10, 255});
        std::filesystem::create_directories(temp / "Icons");
        ASSERT_TRUE(Texture::FromPixels(2, 2, pixels)->SavePNG((temp / "Icons/star.png").string()));
        // copy_file doesn't create folders, so the bundle's folder has to exist first. A bundle
        // here is a plain folder below AssetBundles/Android.
        std::filesystem::create_directories(temp / "AssetBundles/Android/events");
        std::filesystem::copy_file(temp / "Icons/star.png", temp / "AssetBundles/Android/events/badge.png");
        std::filesystem::copy_file(temp / "Icons/star.png", temp / "AssetBundles/Android/events/icon.png");
        // The temporary folder becomes the only root, so "Icons/star" can be found nowhere else.
        // TearDown puts the usual roots back for later tests.
        Resources::SetRoots({temp.path().string()});
        Node* root = Node::Create("Managers");
        timers = root->AddComponent<KivoTimerManager>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        StaticReset::RunAll();
    }
    /// Advances unscaled time and the timers.
    void Wait(float seconds) {
        // Time moves in whole steps of 0.02, so a wait is rounded up: Wait(0.05f) takes three
        // steps and covers 0.06 seconds. The clock in `now` carries on from one call to the next
        // and never runs back.
        for (float t = 0; t < seconds; t += 0.02f) {
            now += 0.02;
            Time::BeginFrame(0.02, now);
            timers->DoUpdate(KivoTimeVals(0.02f, 0.02f));
        }
    }
    KivoTimerManager* timers = nullptr;
    double now = 0;
};

TEST_F(AssetLoaderTest, SharedLoadsSurviveAShortGapAndGoAfterTheDelay) {
    auto& counter = KivoResourcesAssetLoader::resourcesRefCounter();
    auto a = KivoResourcesAssetLoader::LoadAsset<Texture>("Art/Resources/Icons/star.png", true);
    ASSERT_TRUE(a && a->asset());
    // Kept only to compare addresses: the same pointer later means the texture was shared or
    // revived, not loaded again.
    Texture* first = a->asset().get();
    auto b = KivoResourcesAssetLoader::LoadAsset<Texture>("Art/Resources/Icons/star.png", true);
    EXPECT_EQ(b->asset().get(), first);
    a->Unload();
    a->Unload();  // twice gives back one reference
    // Two loads made two references, and the handle's second Unload takes nothing. Otherwise it
    // would use up the reference that b still holds. The counter's key is the path as the caller
    // wrote it, with its folders and extension.
    EXPECT_EQ(counter.assetReferences.Get("Art/Resources/Icons/star.png")->refCount, 1);
    b->Unload();
    Wait(0.05f);
    auto c = KivoResourcesAssetLoader::LoadAsset<Texture>("Art/Resources/Icons/star.png", true);
    EXPECT_EQ(c->asset().get(), first);  // revived within the delay
    c->Unload();
    Wait(0.3f);
    EXPECT_EQ(counter.Count(), 0);
    // The timer is paused and set back whole, so the next wait is as short as the first.
    ASSERT_TRUE(counter.destructionCheckTimer);
    EXPECT_EQ(counter.destructionCheckTimer->currentState(), KivoTimerBase::States::Paused);
    EXPECT_FLOAT_EQ(counter.destructionCheckTimer->nextIntervalTime(), counter.timeBeforeReferenceDestruction);
    EXPECT_FLOAT_EQ(counter.destructionCheckTimer->time(), 0);
    // A second round through the same timer: time left over from the first would show as a wrong
    // delay here.
    auto d = KivoResourcesAssetLoader::LoadAsset<Texture>("Art/Resources/Icons/star.png", true);
    d->Unload();
    Wait(0.25f);
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(AssetLoaderTest, ResourcesPathsAndFailures) {
    // The part up to and including "Resources/" is cut off, and a path without that folder passes
    // unchanged. The extension is removed in a separate step.
    EXPECT_EQ(KivoResourcesAssetLoader::GetResourcesPath("Art/Resources/Icons/star.png"), "Icons/star.png");
    EXPECT_EQ(KivoResourcesAssetLoader::GetResourcesPath("Icons/star.png"), "Icons/star.png");
    EXPECT_EQ(KivoResourcesAssetLoader::RemoveFilePathExtensions("Icons/star.png"), "Icons/star");
    auto viaTexture = KivoResourcesAssetLoader::LoadAsset<Texture>("Resources/Icons/star.png", false);
    ASSERT_TRUE(viaTexture && viaTexture->asset());
    // The message names the path as it was looked up, so "Resources/Icons/none.png" appears as
    // "Icons/none".
    ExpectErrors e("KivoResourcesAssetLoader - Unable to load asset from Resources path: Icons/none");
    EXPECT_FALSE(KivoResourcesAssetLoader::LoadAsset<Texture>("Resources/Icons/none.png", true));
    // Nothing is left of this path once the folder is cut off, and the result is no handle, as for
    // an absent file.
    EXPECT_FALSE(KivoResourcesAssetLoader::LoadAsset<Texture>("Resources/", true));
}

TEST_F(AssetLoaderTest, APictureReadFromItsFileHoldsEveryByteOfIt) {
    // Noise hardly deflates: its file is read in many pieces.
    std::vector<Color32> noise(300 * 300);
    // A fixed seed gives the same picture on each run. The colours come from the upper bits
    // because the low bits of such a generator repeat after short cycles.
    uint32_t seed = 12345;
    for (Color32& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = Color32(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), 255);
    }
    const std::string path = (temp / "Icons/noise.png").string();
    ASSERT_TRUE(Texture::FromPixels(300, 300, noise)->SavePNG(path));
    // Three noisy bytes for each of 90000 pixels make about 270000 that hardly shrink. The check
    // fails if the picture ever becomes too small to need many reads.
    ASSERT_GT(std::filesystem::file_size(path), 200000u);
    // Decoded at once: a byte short or wrong, its chunks' checksums or its end would not hold.
    auto decoded = KivoFileAssetLoader::LoadTexture<Texture>(path);
    ASSERT_TRUE(decoded->asset());
    EXPECT_EQ(decoded->asset()->width(), 300);
    // Kept as its file's bytes until it is drawn, every one of them.
    auto lazy = KivoResourcesAssetLoader::LoadAsset<Texture>("Resources/Icons/noise.png", true);
    ASSERT_TRUE(lazy && lazy->asset());
    // Decoded at four bytes a pixel it would hold 360000 bytes, so a match with the file's size
    // shows that it is still undecoded.
    EXPECT_EQ(lazy->asset()->cpuBytes(), std::filesystem::file_size(path));
    decoded->Unload();
    lazy->Unload();
}

TEST_F(AssetLoaderTest, BundlesStayOpenWhileTheirAssetsLive) {
    auto& bundles = KivoAssetBundleAssetLoader::bundleRefCounts();
    // An image made from bytes owes the bundle nothing: the bundle closes while the texture lives.
    auto bytes = KivoAssetBundleAssetLoader::LoadAsset<Texture>("events", "icon.png");
    ASSERT_TRUE(bytes && bytes->asset());
    Wait(0.5f);
    EXPECT_EQ(bundles.Count(), 0);
    EXPECT_TRUE(bytes->asset());
    bytes->Unload();

    // A sprite, unlike the texture above, keeps its bundle open, so the bundle's count stays at 1
    // while the sprite is held.
    auto sprite = KivoAssetBundleAssetLoader::LoadAsset<Sprite>("events", "badge.png");
    ASSERT_TRUE(sprite && sprite->asset());
    EXPECT_EQ(bundles.Count(), 1);
    // An entry missing from an existing bundle gives a handle without an asset, and that handle
    // may still be unloaded. A missing bundle, tried at the end, gives no handle at all.
    auto missing = KivoAssetBundleAssetLoader::LoadAsset<Sprite>("events", "nothing.png");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->asset());
    missing->Unload();
    sprite->Unload();
    // Long enough for the sprite's own delay, and too short for the bundle's, which follows it.
    Wait(0.15f);
    EXPECT_EQ(KivoAssetBundleAssetLoader::assetRefCounts().Count(), 0);
    EXPECT_EQ(bundles.Count(), 1);  // the bundle waits its own delay after its last asset went
    Wait(0.3f);
    EXPECT_EQ(bundles.Count(), 0);

    ExpectErrors e({"Unable to load asset bundle from path: nowhere", "Missing bundle folder"});
    EXPECT_FALSE(KivoAssetBundleAssetLoader::LoadAsset<Sprite>("nowhere", "x"));
}

TEST_F(AssetLoaderTest, FilesAreKeyedByTheirWriteTime) {
    std::string file = (temp / "Icons/star.png").string();
    auto a = KivoFileAssetLoader::LoadTexture<Texture>(file);
    ASSERT_TRUE(a->asset());
    // rfind from position 0 that returns 0 means "starts with": the key is the path with something
    // after it.
    EXPECT_EQ(a->filePathCacheKey.rfind(file, 0), 0u);
    // An absent file still gives a handle, but with an empty key and no texture, so callers have
    // to check asset().
    auto none = KivoFileAssetLoader::LoadTexture<Texture>((temp / "absent.png").string());
    EXPECT_FALSE(none->asset());
    EXPECT_EQ(none->filePathCacheKey, "");
    none->Unload();

    // The time is moved by hand because two quick writes could carry the same stamp. The bytes
    // stay the same, so the new time alone makes the second load a separate texture, while a keeps
    // the old one.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    auto b = KivoFileAssetLoader::LoadTexture<Texture>(file);
    EXPECT_NE(b->asset().get(), a->asset().get());
    EXPECT_EQ(KivoFileAssetLoader::fileAssetRefCounter().Count(), 2);
    a->Unload();
    b->Unload();
    Wait(0.3f);
    EXPECT_EQ(KivoFileAssetLoader::fileAssetRefCounter().Count(), 0);
}

TEST_F(AssetLoaderTest, DefinitionsAndStringBackedAssets) {
    // The bundle name "None" counts as not set, even with an asset name beside it.
    KivoAssetBundleResourceDefinition none("None", "badge.png");
    EXPECT_FALSE(none.IsSet());
    KivoAssetBundleResourceDefinition def("events", "badge.png");
    EXPECT_TRUE(def.IsSet());
    KivoAssetBundleResource<Sprite> cache;
    EXPECT_TRUE(cache.GetAsset(&def));
    EXPECT_TRUE(cache.isLoaded);
    cache.UnloadIfNeeded();
    EXPECT_FALSE(cache.isLoaded);
    {
        // One message for each failing call below, in the same order: a null definition, an absent
        // asset and an empty bundle name.
        ExpectErrors e({"KivoAssetBundleResourceDefinition is null",
                        "Unable to load asset (gone.png) from AssetBundle (events)", "AssetBundle name was null"});
        EXPECT_FALSE(cache.GetAsset(nullptr));
        KivoAssetBundleResourceDefinition gone("events", "gone.png");
        EXPECT_FALSE(cache.GetAsset(&gone));
        EXPECT_FALSE(KivoAssetBundleResourceDefinition("", "x").LoadAsset<Sprite>());
    }

    KivoStringBackedTextureAsset path;
    std::vector<std::string> changes;
    path.assetPathChanged =
        Delegate<void(const std::string&)>::Unowned([&](const std::string& p) { changes.push_back(p); });
    path.setAssetPath("Assets/Art/Resources/Icons/star.png");
    // Setting the same path again is no change, so the delegate runs once for the two calls.
    path.setAssetPath("Assets/Art/Resources/Icons/star.png");
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(KivoStringBackedAsset::ResourcesPathOf(path.assetPath()), "Icons/star");
    EXPECT_TRUE(path.LoadFromResources<Texture>());
    // Each path breaks one rule: no Resources folder, no extension, and no file name before the
    // extension.
    for (const char* bad : {"Assets/Icons/star.png", "Assets/Resources/Icons/star", "Resources/.png"})
        EXPECT_FALSE(KivoStringBackedAsset::IsValidPath(bad)) << bad;
}

}  // namespace
