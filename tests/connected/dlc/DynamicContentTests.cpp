// Downloadable backgrounds from a loopback content server named by the ad parameters: a signed
// manifest request, the manifest kept under its digest and read at the next start, the full
// picture downloaded on request, and the start-up promotion's rules.
#include "../../ads/AdsTestSupport.h"
#include "../../services/net/ServicesTestSupport.h"

#include <fstream>
#include <mutex>

#include "connected/dlc/KivoDynamicContentBackgroundDefinition.h"
#include "connected/dlc/KivoDynamicContentJsonManifest.h"
#include "connected/dlc/KivoDynamicContentManager.h"
#include "connected/dlc/KivoDynamicContentPromo.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/render/Texture.h"
#include "util/core/KivoUtil.h"
#include "util/web/KivoWebImageCache.h"

namespace fs = std::filesystem;

namespace {

// Both sides use this value: UseParams gives it to the app as an ad parameter and the server adds
// it to the text it hashes. If they differed, each manifest request would get a 403.
constexpr const char* kSecret = "s3cret";

// Binary mode keeps the bytes as they are, which the comparison with the served manifest relies
// on. A file that cannot be opened gives empty text, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The content server: it answers the manifest only to a request signed with the secret.
struct ContentServer {
    std::mutex mutex;
    std::string manifest;
    int manifestStatus = 200;
    // A request is counted before its signature is checked, so manifestRequests includes the
    // refused ones.
    int manifestRequests = 0, refused = 0;
    std::vector<std::string> deviceIds;
    std::string png = ReadFile(SourcePath("build/content/art/ui/menus/goals.png"));
    // Declared last because members are destroyed in reverse order: the server goes before the
    // fields its handlers use.
    std::unique_ptr<LoopbackServer> server;

    ContentServer() {
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            s.set_keep_alive_max_count(1);
            // The pattern accepts anything after /dlc/, so the server does not depend on what the
            // app puts in place of [clientVersion].
            s.Get(R"(/dlc/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                ++manifestRequests;
                deviceIds.push_back(req.get_param_value("i"));
                // The values as they travel, in the order of their sorted names, then the secret.
                std::string text;
                // httplib hands over decoded values, so each is escaped again to rebuild the text
                // that was signed. The values are joined without names or separators, which makes
                // their order part of the signature.
                for (const char* key : {"h", "i", "m", "td", "v"})
                    text += KivoUtil::EscapeLongDataString(req.get_param_value(key));
                if (req.get_param_value("signature") != KivoUtil::CalcMD5(text + kSecret)) {
                    ++refused;
                    res.status = 403;
                    return;
                }
                res.status = manifestStatus;
                if (manifestStatus == 200) res.set_content(manifest, "application/json");
            });
            s.Get(R"(/img/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
                if (std::string(req.matches[1]).starts_with("missing")) {
                    res.status = 404;
                    return;
                }
                // Any other picture name gets the same PNG, so the manifest can name thumbnails
                // and full pictures freely.
                res.set_content(png, "image/png");
            });
        });
    }
    std::string Url(const std::string& path) const { return server->Url(path); }
};

// A restart is played by destroying the manager and making a new one, while the save and the data
// folder stay. A test sets parameters with UseParams, calls Start, pumps frames until the server's
// answer has had its effect, and calls Save before the next Start. Without that Save, the new
// manager would load the state of an earlier one.
class DynamicContentTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        content = std::make_unique<ContentServer>();
        // Format turns doubled braces into single ones, which leaves plain JSON. The promotion
        // ends at noon on 1 January 2024, the moment the test of its last moment steps past by one
        // second.
        content->manifest = Format(
            R"({{"promotions":[{{"promoId":"p1","popupMinDate":"2024-01-01T00:00:00","popupMaxDate":"2024-01-01T12:00:00",)"
            R"("popupTitle":"New tables","popupBody":"Look","popupImage":"{0}","badgeSettings":true,"targetBackgrounds":[9001]}}],)"
            R"("backgrounds":[{1},{2},{3}]}})",
            content->Url("/img/promo.png"), Background(9001, "Crop", "thumb.png", true),
            Background(9002, "crop", "thumb2.png", true), Background(9003, "ScaleToFit", "thumb3.png", false));
        UseParams("r1");
    }
    // The id also serves as display order and names the full picture, so 9001 asks for
    // full9001.png. Without a landscape crop the last placeholder becomes empty, comma included,
    // and the JSON stays valid with the key absent.
    std::string Background(int id, const char* scale, const char* thumb, bool landscapeCrop) {
        return Format(R"({{"name":"Bg {0}","uniqueId":{0},"thumbnailImage":"{1}","isActive":true,"displayOrder":{0},)"
                      R"("mainAsset":{{"asset1x":"{2}"}},"scaleMode":"{3}","rotationMode":"DontRotate",)"
                      R"("portraitCropMode":"Center","cropPortrait":{{"xOffset":0,"yOffset":0,"xScale":1,"yScale":1}},)"
                      R"("landscapeCropMode":"Top"{4}}})",
                      id, content->Url(std::string("/img/") + thumb), content->Url(Format("/img/full{0}.png", id)),
                      scale,
                      landscapeCrop ? R"(,"cropLandscape":{"xOffset":0.1,"yOffset":0,"xScale":0.5,"yScale":1})" : "");
    }
    void TearDown() override {
        manager = nullptr;
        content.reset();
        // Http stops before the main thread's queue is run for the last time, so that no late
        // answer is queued after it. The base fixture is taken down only then.
        Http::Shutdown();
        MainThread::RunPending();
        AdsTest::TearDown();
    }
    // An empty url means the local server. Changing only refreshId gives parameters that differ
    // while the endpoint and secret stay the same.
    void UseParams(const std::string& refreshId, const std::string& url = "") {
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            Format(R"({{"saveCipherKey":"Cv4n3Kq9","adParams":{{"DlcEndpointUrl":"{0}","DlcEndpointUrlSecret":"{1}",)"
                   R"("DlcRefreshId":"{2}"}}}})",
                   url.empty() ? content->Url("/dlc/[clientVersion]") : url, kSecret, refreshId)));
    }
    /// A start of the app with the hooks a game that drives the manager would call.
    void Start() {
        if (manager) Destroy(&manager->node());
        // A frame runs between the old manager's destruction and the creation of the new one.
        Frame();
        manager = Node::Create("Dlc")->AddComponent<KivoDynamicContentManager>();
        manager->LoadMyData(save);
        ads->DoFirstUpdate();
        ads->InitializeAds(true, true);
        Frame();
        // This comes last so that the saved state and the ad parameters are both in place for the
        // manager's first update.
        manager->DoFirstUpdate();
    }
    // Each try runs one frame and one manager update before asking the condition, so answers
    // handed to the main thread can arrive. The result is false if the condition is not met within
    // the limit.
    bool Pump(const std::function<bool()>& done) {
        return PumpUntil(
            [&] {
                Frame();
                manager->DoUpdate({1.0f / 60, 1.0f / 60});
                return done();
            },
            20);
    }
    void Save() { manager->SaveMyData(save); }
    // Searches what was read from the manifest, downloaded or not, and gives an empty pointer for
    // an id that was dropped. GetBackgroundForId is stricter and wants the full picture.
    Shared<KivoDynamicContentBackgroundDefinition> Loaded(int id) {
        for (auto& bg : manager->dynamicBackgrounds)
            if (bg->UniqueId() == id) return bg;
        return {};
    }

    std::unique_ptr<ContentServer> content;
    KivoDictionaryStorage save;
    KivoDynamicContentManager* manager = nullptr;
};

TEST_F(DynamicContentTest, ASignedManifestBringsABackgroundThatCanBeChosenAfterItsDownload) {
    Start();
    // The digest is set once a manifest has been accepted, so it serves as the sign that the
    // answer was taken and not merely sent.
    ASSERT_TRUE(Pump([&] { return !manager->lastManifestMd5.empty(); }));
    EXPECT_EQ(content->refused, 0);
    const fs::path file = fs::path(KivoUtil::GetPersistentDataPath()) / "dlc" / "dlc_manifest.json";
    EXPECT_EQ(ReadFile(file), content->manifest);
    EXPECT_TRUE(manager->dynamicBackgrounds.empty()) << "a new manifest is read at the next start";
    Save();

    Start();
    // The background in the wrong case of mode and the one without a landscape crop are dropped.
    ASSERT_EQ(manager->dynamicBackgrounds.size(), 1u);
    Shared<KivoDynamicContentBackgroundDefinition> bg = Loaded(9001);
    // Active does not mean it can be chosen: here the background is active while its full picture
    // is still to be downloaded.
    ASSERT_TRUE(Pump([&] { return bg->IsActive(); }));
    EXPECT_EQ(bg->verticalJustification, KivoBackgroundDefinition::BgLandscapeCropMode::Top);
    EXPECT_FLOAT_EQ(bg->xScaleLandscape, 0.5f);
    EXPECT_TRUE(bg->needsMainAssetDownload());
    EXPECT_FALSE(manager->GetBackgroundForId(9001)) << "not before its full picture is there";

    std::vector<float> progress;
    // The listener holds a reference to the vector, which must therefore outlive the download.
    bg->onDownloadProgress().Subscribe(KivoEvent<float>::Listener::Unowned([&](float p) { progress.push_back(p); }));
    manager->StartDownload(bg);
    EXPECT_TRUE(bg->isDownloading());
    ASSERT_TRUE(Pump([&] { return bg->shouldShowTapToView(); }));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(manager->numberOfInitiatedDownloads, 1u);
    EXPECT_EQ(manager->GetBackgroundForId(9001), bg);
    Shared<Texture> picture = bg->LoadDefaultAsset();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->wrapMode(), WrapMode::Clamp);
    EXPECT_FALSE(bg->shouldShowTapToView()) << "viewing it clears the hint";

    // The download is remembered: at the next start the background is there at once.
    Save();
    Start();
    // No frames are pumped first: the saved state and the cached picture must be enough by
    // themselves.
    EXPECT_TRUE(manager->GetBackgroundForId(9001));
}

TEST_F(DynamicContentTest, AFailedRequestIsMadeAgainAndUnchangedParametersAskForNothing) {
    // Without a refresh id the digest of a failed request would otherwise match for good.
    UseParams("");
    content->manifestStatus = 500;
    Start();
    ASSERT_TRUE(Pump([&] { return content->manifestRequests == 1; }));
    // The server counts a request before it answers, so the wait above can end too early. This
    // extra time lets the failure reach the manager before its state is saved.
    Run(0.2f);
    Save();
    // Same endpoint, secret and refresh id: the request that failed is made again.
    content->manifestStatus = 200;
    Start();
    ASSERT_TRUE(Pump([&] { return !manager->lastManifestMd5.empty(); }));
    EXPECT_EQ(content->manifestRequests, 2);
    Save();
    Start();
    // There is no event to wait for when no request is due, so a fixed time is run and the count
    // must stay at two.
    Run(0.3f);
    EXPECT_EQ(content->manifestRequests, 2) << "nothing changed since the manifest arrived";
    UseParams("r2");
    Save();
    Start();
    ASSERT_TRUE(Pump([&] { return content->manifestRequests == 3; })) << "a new refresh id alone asks again";
}

TEST_F(DynamicContentTest, AMalformedOrTamperedManifestLeavesThePreviousOne) {
    Start();
    ASSERT_TRUE(Pump([&] { return !manager->lastManifestMd5.empty(); }));
    Save();
    const std::string md5 = manager->lastManifestMd5;
    const fs::path file = fs::path(KivoUtil::GetPersistentDataPath()) / "dlc" / "dlc_manifest.json";

    // The id is text where a number belongs. The request is signed and answered with 200, so only
    // reading the manifest can turn it down.
    content->manifest = R"({"backgrounds":[{"uniqueId":"nine"}]})";
    UseParams("r2");
    Start();
    ASSERT_TRUE(Pump([&] { return content->manifestRequests == 2; }));
    Run(0.3f);
    EXPECT_EQ(manager->lastManifestMd5, md5);
    // The request went out under r2, yet the recorded id stays r1, because a rejected manifest
    // must not count as received.
    EXPECT_EQ(manager->manifestAdParamId, "r1");
    EXPECT_EQ(manager->dynamicBackgrounds.size(), 1u) << "the stored manifest is still the one read";

    { std::ofstream(file, std::ios::app) << "\n"; }
    // The added newline leaves the JSON valid, so only the comparison with the saved digest can
    // reject the file.
    Save();
    // With the server failing, no new manifest can take the place of the altered one.
    content->manifestStatus = 500;
    Start();
    EXPECT_TRUE(manager->dynamicBackgrounds.empty()) << "a file whose digest differs is never read";
}

TEST_F(DynamicContentTest, APromotionPastItsLastMomentIsNotShown) {
    Start();
    ASSERT_TRUE(Pump([&] { return !manager->lastManifestMd5.empty(); }));
    Save();
    Start();
    Shared<KivoDynamicContentBackgroundDefinition> bg = Loaded(9001);
    // Both the background and the popup picture are ready before the clock is set, so neither can
    // be the reason for the refusal.
    ASSERT_TRUE(Pump(
        [&] { return bg->IsActive() && manager->dlcImageCache->IsImageCached(manager->promos[0]->popupImageUrl); }));
    // Without a UI manager nothing can be shown; the rules before that are the promotion's own.
    clock_->SetUtcNow(DateTime(2024, 1, 1, 12, 0, 1, DateTimeKind::Utc));
    EXPECT_FALSE(manager->AttemptToShowDlcPromo()) << "a second after its last moment";
    // A promotion that was not shown must not be marked as seen.
    EXPECT_TRUE(manager->seenPromos.empty());
}

TEST_F(DynamicContentTest, ProgressKeepsBeingFollowedUntilThePictureIsInTheCache) {
    Start();
    auto bg = KivoDynamicContentBackgroundDefinition::CreateFromJson(
        {.name = "x",
         .uniqueId = 5,
         .mainAsset = KivoDynamicContentJsonBgMainAsset{content->Url("/img/full5.png")},
         .scaleMode = "Crop",
         .rotationMode = "DontRotate",
         .portraitCropMode = "Left",
         .cropPortrait = KivoDynamicContentJsonBgCropData{},
         .landscapeCropMode = "Bottom",
         .cropLandscape = KivoDynamicContentJsonBgCropData{}},
        manager->dlcImageCache);
    ASSERT_TRUE(bg);
    // Shown progress is already full, but the picture has not been stored yet.
    bg->hasDownloader = true;
    bg->lastUpdateDownloadProgress = 1;
    // A start far in the past rules out elapsed time as the reason the item stays listed.
    bg->timeDownloadStarted = -100;
    manager->downloadingItems.push_back(bg);
    EXPECT_FALSE(bg->isDownloading());
    manager->DoUpdate({});
    // The item must stay listed although isDownloading is already false: the manager lets go only
    // when mainAssetCached is set, or the tap-to-view hint would never come.
    ASSERT_EQ(manager->downloadingItems.size(), 1u);
    bg->mainAssetCached = true;
    manager->DoUpdate({});
    EXPECT_TRUE(bg->shouldShowTapToView());
    EXPECT_FALSE(bg->hasDownloader);
}

TEST_F(DynamicContentTest, TheRequestNamesTheDeviceOnlyWhileAdTrackingIsAllowed) {
    analytics->advertisingID = "ad-id-42";
    analytics->advertisingTrackingLimited = true;
    Start();
    ASSERT_TRUE(Pump([&] { return content->manifestRequests == 1; }));
    analytics->advertisingTrackingLimited = false;
    UseParams("r2");
    Save();
    Start();
    ASSERT_TRUE(Pump([&] { return content->manifestRequests == 2; }));
    // The order is that of the requests: zeros while tracking is limited, then the real id. The id
    // is among the signed values, so zero refusals show that it was signed as sent in both cases.
    EXPECT_EQ(content->deviceIds, (std::vector<std::string>{"0000-0000-0000-0000", "ad-id-42"}));
    EXPECT_EQ(content->refused, 0);
}

TEST_F(DynamicContentTest, TheDisabledEndpointAsksForNothingAndTheNextStartDeletesWhatWasKept) {
    Start();
    ASSERT_TRUE(Pump([&] { return !manager->lastManifestMd5.empty(); }));
    Save();
    Start();
    ASSERT_TRUE(Pump([&] { return Loaded(9001) && Loaded(9001)->IsActive(); }));
    // These values are planted so that their removal can be seen after the second start.
    manager->seenPromos = {"p0"};
    manager->newBgIds = {9001};
    Save();

    // The refresh id stays r1, so the endpoint is the only thing that changes. This word stands
    // where the address would be and is compared as spelt here.
    UseParams("r1", "DYANMIC_CONTENT_DISABLED");
    Start();
    Run(0.3f);
    EXPECT_EQ(content->manifestRequests, 1);
    EXPECT_EQ(manager->dynamicBackgrounds.size(), 1u) << "switched off only from the next start";
    // The switch-off takes two starts: the first still shows what it had read, and the second,
    // loading the state saved here, deletes it.
    Save();

    Start();
    Run(0.3f);
    EXPECT_EQ(content->manifestRequests, 1);
    const fs::path folder = fs::path(KivoUtil::GetPersistentDataPath()) / "dlc";
    EXPECT_FALSE(fs::exists(folder / "dlc_manifest.json"));
    // The folder itself must remain, since is_empty throws for a path that does not exist.
    EXPECT_TRUE(fs::is_empty(folder / "images"));
    EXPECT_TRUE(manager->dynamicBackgrounds.empty());
    EXPECT_TRUE(manager->seenPromos.empty());
    EXPECT_TRUE(manager->newBgIds.empty());
    EXPECT_TRUE(manager->lastManifestMd5.empty());
}

}  // namespace
