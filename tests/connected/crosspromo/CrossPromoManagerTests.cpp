// The cross-promotion manager against a loopback server named by the ad parameters: the document
// is fetched, cached under its digest and built into placements; its tracking links go out; and a
// bad answer, a missing picture or a dead server leaves the cached document in use.
#include "../../ads/AdsTestSupport.h"
#include "../../services/net/ServicesTestSupport.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>

#include "connected/crosspromo/KivoCrossPromoGameList.h"
#include "connected/crosspromo/KivoCrossPromoGetXData.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/KivoCrossPromoSpotData.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/core/KivoUtil.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The promotion backend: one document, pictures, and tracking links it counts.
struct Backend {
    std::mutex mutex;
    std::string document;
    int documentStatus = 200;
    std::vector<std::string> paths;  // every request, with its query
    std::vector<bool> withToken;
    std::string png = ReadFile(SourcePath("build/content/art/ui/menus/goals.png"));
    std::unique_ptr<LoopbackServer> server;

    Backend() {
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            // One request a connection, so that stopping never waits for an idle one.
            s.set_keep_alive_max_count(1);
            s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                std::string query;
                for (auto& [k, v] : req.params) query += (query.empty() ? "?" : "&") + k + "=" + v;
                paths.push_back(req.path + query);
                withToken.push_back(req.has_header("ApplicationToken"));
                if (req.path == "/cpx") {
                    res.status = documentStatus;
                    if (documentStatus == 200) res.set_content(document, "application/json");
                } else if (req.path.starts_with("/img/missing")) {
                    res.status = 404;
                } else if (req.path.starts_with("/img/")) {
                    res.set_content(png, "image/png");
                } else {
                    res.set_content("", "text/plain");
                }
            });
        });
    }
    int Count(std::string_view prefix) {
        std::lock_guard lock(mutex);
        return int(std::count_if(paths.begin(), paths.end(), [&](auto& p) { return p.starts_with(prefix); }));
    }
    std::string Url(const std::string& path) const { return server->Url(path); }
};

std::string Spot(const Backend& b, int id, const std::string& image, const std::string& impression) {
    return Format(R"({{"id":{0},"titleText":"App {0}","imageUrl":"{1}","androidStoreUrl":"https://store.example/{0}",)"
                  R"("iOsStoreId":"12{0}","kochavaAttribution":"{2}","qnxImpressionTracker":"{3}",)"
                  R"("analyticsAppName":"app{0}","androidBundleId":"app.example.{0}"}})",
                  id, b.Url("/img/" + image), b.Url("/attr"), impression);
}

class CrossPromoManagerTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        backend = std::make_unique<Backend>();
        backend->document = Format(
            R"({{"validationId":"v7","tray":{{"badgeId":"b1","promotions":[{0},{1},{2}]}},)"
            R"("getx":[{{"getXId":"g1","titleText":"Try it","descriptionText":"Now","startDate":"2024-01-01T00:00:00",)"
            R"("endDate":"2024-12-31T00:00:00","imageUrl":"{3}","kochavaAttribution":"{4}","analyticsAppName":"g",)"
            R"("androidStoreUrl":"https://store.example/g"}}]}})",
            Spot(*backend, 1, "one.png", backend->Url("/track/imp1")), Spot(*backend, 2, "missing.png", ""),
            Spot(*backend, 3, "three.png", "file:///etc/passwd"), backend->Url("/img/getx.png"), backend->Url("/attr"));
        UseEndpoint(backend->Url("/cpx?cfg=[configValidationId]&lat=[latEnabled]&qnGlobalId=[qnGlobalId]"));
    }
    void TearDown() override {
        manager = nullptr;
        backend.reset();
        Http::Shutdown();
        MainThread::RunPending();
        AdsTest::TearDown();
    }
    void UseEndpoint(const std::string& url) {
        PlatformSettings::SetCurrent(PlatformSettings::FromText(Format(
            R"({{"saveCipherKey":"Cv4n3Kq9","services":{{"token":"local://token"}},"adParams":{{"CpxEndpointUrl":"{0}","CpxTrayResults":true}}}})",
            url)));
    }
    /// A start of the app: a fresh manager that loads the save, then its first update.
    void Start() {
        if (manager) Destroy(&manager->node());
        Frame();
        if (!KivoNetworkingManager::instance()) Node::Create("Networking")->AddComponent<KivoNetworkingManager>();
        manager = Node::Create("CrossPromo")->AddComponent<KivoCrossPromoManager>();
        manager->crossPromoAdTags = {"tray-1", "tray-2", "tray-3"};
        manager->LoadMyData(save);
        // The ad library reads the settings again, as a new start of the app does.
        ads->DoFirstUpdate();
        ads->InitializeAds(true, true);
        Frame();
        manager->DoFirstUpdate();
    }
    bool Pump(const std::function<bool()>& done, double seconds = 20) {
        return PumpUntil(
            [&] {
                Frame();
                return done();
            },
            seconds);
    }
    void Save() { manager->SaveMyData(save); }
    fs::path ConfigFile() const { return fs::path(KivoUtil::GetPersistentDataPath()) / "xpromo" / "xpromoconfig.json"; }

    std::unique_ptr<Backend> backend;
    KivoDictionaryStorage save;
    KivoCrossPromoManager* manager = nullptr;
};

TEST_F(CrossPromoManagerTest, TheDocumentIsFetchedCachedBuiltIntoPlacementsAndTracked) {
    std::vector<std::string> ready;
    Start();
    manager->CrossPromoAdReady.Subscribe(
        KivoEvent<std::string>::Listener::Unowned([&](std::string tag) { ready.push_back(tag); }));
    ASSERT_TRUE(Pump([&] { return ready.size() >= 2; }));

    EXPECT_EQ(backend->Count("/cpx"), 1) << "once the ad parameters and the advertising id are both there";
    EXPECT_EQ(backend->paths.front(), "/cpx?cfg=&lat=True&qnGlobalId=" + ads->GetQNXID());
    EXPECT_EQ(ReadFile(ConfigFile()), backend->document);
    EXPECT_EQ(manager->qnCrossPromoConfigMD5, KivoUtil::CalcMD5(backend->document));
    // The promotion whose picture is missing is passed over; the third takes the second tag.
    ASSERT_EQ(manager->trayPromos.size(), 3u);
    EXPECT_EQ(ready, (std::vector<std::string>{"tray-1", "tray-2"}));
    EXPECT_EQ(manager->qnxAssignedPromos.Get("tray-2")->id, 3);
    EXPECT_FALSE(manager->IsCrossPromoAdReady("tray-3"));

    // Impressions: a web tracker goes out without the token (its host is not listed); a file
    // address from the document goes nowhere.
    manager->CrossPromoSpotImpression("tray-1");
    manager->CrossPromoSpotImpression("tray-2");
    ASSERT_TRUE(Pump([&] { return backend->Count("/track/imp1") == 1; }));
    Run(0.2f);
    EXPECT_EQ(backend->Count("/track"), 1);
    EXPECT_FALSE(backend->withToken.back());

    // The next start sends the document's version back and builds the popups from the file.
    Save();
    Start();
    EXPECT_TRUE(manager->cpxBurstConfigured);
    ASSERT_EQ(manager->activeGetX.size(), 1u);
    EXPECT_EQ(manager->activeGetX[0]->id, "g1");
    ASSERT_TRUE(Pump([&] { return backend->Count("/cpx") == 2; }));
    // Picture requests from the second start may land after it, so look for the last document request.
    std::lock_guard lock(backend->mutex);
    auto last = std::find_if(backend->paths.rbegin(), backend->paths.rend(),
                             [](const std::string& p) { return p.starts_with("/cpx"); });
    ASSERT_NE(last, backend->paths.rend());
    EXPECT_EQ(last->substr(0, 11), "/cpx?cfg=v7");
}

TEST_F(CrossPromoManagerTest, ABadAnswerOrADeadServerLeavesTheCachedDocumentInUse) {
    Start();
    ASSERT_TRUE(Pump([&] { return manager->IsCrossPromoAdReady("tray-1"); }));
    Save();
    const std::string cached = ReadFile(ConfigFile());
    const std::string md5 = manager->qnCrossPromoConfigMD5;

    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"a body that is not JSON", [&] { backend->document = "{\"tray\": [1, 2"; }},
        {"a document of the wrong shape", [&] { backend->document = R"({"tray":{"promotions":"none"}})"; }},
        {"a server error", [&] { backend->documentStatus = 500; }},
        {"no server at all", [&] { UseEndpoint("http://127.0.0.1:9/cpx"); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        int before = backend->Count("/cpx");
        Start();
        ASSERT_TRUE(Pump([&] { return manager->lastAttemptedSync != DateTime::MinValue; })) << c.what;
        Run(0.5f);
        EXPECT_EQ(ReadFile(ConfigFile()), cached) << c.what;
        EXPECT_EQ(manager->qnCrossPromoConfigMD5, md5) << c.what;
        EXPECT_EQ(manager->lastSuccessfulSync, DateTime::MinValue) << c.what;
        // The tray is still built from the cached file.
        EXPECT_TRUE(Pump([&] { return manager->IsCrossPromoAdReady("tray-1"); })) << c.what;
        if (std::string(c.what) != "no server at all") EXPECT_EQ(backend->Count("/cpx"), before + 1) << c.what;
        Save();
    }
}

TEST_F(CrossPromoManagerTest, ATamperedFileIsIgnoredAndAnEmptiedEndpointWipesTheFeature) {
    Start();
    ASSERT_TRUE(Pump([&] { return manager->IsCrossPromoAdReady("tray-1"); }));
    Save();
    { std::ofstream(ConfigFile(), std::ios::app) << " "; }
    backend->documentStatus = 500;
    Start();
    EXPECT_FALSE(manager->cpxBurstConfigured) << "a file whose digest differs is never read";
    EXPECT_TRUE(manager->activeGetX.empty());

    // The emptied parameter is saved, and the next start's local load cleans up.
    UseEndpoint("");
    Start();
    Run(0.1f);
    EXPECT_TRUE(fs::exists(ConfigFile()));
    Save();
    Start();
    EXPECT_FALSE(fs::exists(ConfigFile()));
    EXPECT_TRUE(fs::is_empty(fs::path(KivoUtil::GetPersistentDataPath()) / "xpromo" / "images"));
}

TEST_F(CrossPromoManagerTest, EndpointPlaceholdersAndTheTrayBadge) {
    Start();
    manager->_cachedEndpointUrl = "x";
    EXPECT_EQ(manager->ReplaceEndpointQueryParameters("h?a=1&qnGlobalId=[qnGlobalId]&v=[configValidationId]", "a b"),
              "h?a=1&qnGlobalId=" + ads->GetQNXID() + "&v=a%20b");
    // No templates to measure here: every size is zero.
    EXPECT_EQ(manager->ReplaceEndpointQueryParameters("[trayImageSize]/[resultsImageSize]", ""), "0x0/0x0");
    EXPECT_FALSE(manager->ShouldBadgeCrossPromoTray()) << "no badge id";
    manager->currentTrayBadgeId = "b2";
    manager->lastUsedTrayBadgeId = "b2";
    EXPECT_FALSE(manager->ShouldBadgeCrossPromoTray()) << "the badge already cleared";
}

TEST_F(CrossPromoManagerTest, AResumeDownloadsAgainOnlyAfterItsPause) {
    Start();
    ASSERT_TRUE(Pump([&] { return manager->lastSuccessfulSync != DateTime::MinValue; }));
    manager->clickActionLock = true;
    manager->OnPause(true);
    EXPECT_FALSE(manager->clickActionLock);
    // A resume asks again only with a network: 12 hours after a success, or 10 minutes after an
    // attempt that never succeeded.
    const bool online = KivoUtil::IsInternetAvailable();
    struct Step {
        std::function<void()> arrange;
        int requests;
    } steps[] = {
        {[&] { clock_->Advance(TimeSpan::FromHours(11)); }, 1},
        {[&] { clock_->Advance(TimeSpan::FromHours(2)); }, online ? 2 : 1},
        {[&] {
             manager->lastSuccessfulSync = DateTime::MinValue;
             manager->lastAttemptedSync = KivoDateTime::Now() - TimeSpan::FromMinutes(9);
         },
         online ? 2 : 1},
        {[&] { manager->lastAttemptedSync = KivoDateTime::Now() - TimeSpan::FromMinutes(11); }, online ? 3 : 1},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].arrange();
        manager->OnPause(false);
        Pump([&] { return backend->Count("/cpx") >= steps[i].requests + 1; }, 0.3);
        EXPECT_EQ(backend->Count("/cpx"), steps[i].requests) << "step " << i;
    }
}

// The popups shown are kept, oldest first, as ids each closed by U+0002; a newer document drops the
// active popups that it changed or no longer lists, and adds none of its own.
TEST_F(CrossPromoManagerTest, SeenPopupsKeepTheLastThirtyAndANewerDocumentDropsTheChangedOnes) {
    manager = Node::Create("CrossPromo")->AddComponent<KivoCrossPromoManager>();
    manager->ParseSeenGetXPromoSerializeString(std::string("a\x02\x02") + "b");
    EXPECT_EQ(manager->seenGetXOrdered, (std::vector<std::string>{"a", "b"})) << "empty pieces are dropped";
    EXPECT_EQ(manager->GetSeenGetXPromoSerializeString(), std::string("a\x02") + "b\x02");

    KivoCrossPromoGetXData shown(std::nullopt, nullptr);
    shown.id = "c";
    manager->MarkGetXPromoAsSeen(shown);
    EXPECT_EQ(manager->seenGetXOrdered.size(), 2u) << "nothing is recorded before the popups are built";
    manager->cpxBurstConfigured = true;
    for (int i = 0; i <= 30; ++i) {
        shown.id = Format("p{0}", i);
        manager->MarkGetXPromoAsSeen(shown);
    }
    ASSERT_EQ(manager->seenGetXOrdered.size(), 30u);
    EXPECT_EQ(manager->seenGetXOrdered.front(), "p1") << "the oldest leave first, so p0 may be shown again";

    const auto popup = [](const char* id, const char* text) {
        return Format(R"({{"getXId":"{0}","titleText":"Try","descriptionText":"{1}","startDate":"2024-03-01T00:00:00",)"
                      R"("endDate":"2024-03-31T00:00:00","imageUrl":"https://cdn.example/{0}.png",)"
                      R"("kochavaAttribution":"https://attr.example/{0}","analyticsAppName":"{0}",)"
                      R"("androidStoreUrl":"https://store.example/{0}"}})",
                      id, text);
    };
    const auto document = [](const std::string& popups) {
        return CrossPromoJsonConfigObject::FromJson(R"({"validationId":"v","getx":[)" + popups + "]}");
    };
    auto current = document(popup("g1", "One") + "," + popup("g2", "Two") + "," + popup("g3", "Three"));
    for (const auto& entry : *current->getx)
        manager->activeGetX.push_back(MakeShared<KivoCrossPromoGetXData>(entry, nullptr));
    ASSERT_EQ(manager->activeGetX.size(), 3u);
    // g1 is compared with its first copy only; g2 changed its text; g3 is gone; g4 is new.
    auto next = document(popup("g1", "One") + "," + popup("g1", "One, changed") + "," + popup("g2", "Two, again") +
                         "," + popup("g4", "Four"));
    manager->FilterActiveGetXWithNextConfig(&*next);
    std::vector<std::string> ids;
    for (const auto& p : manager->activeGetX) ids.push_back(p->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"g1"}));
}

// A device with none of the family's other apps says so, and this app never counts.
TEST_F(CrossPromoManagerTest, TheInstalledAppsCheckNamesNoGamesWhenOnlyThisAppIsThere) {
    KivoCrossPromoGameList::SendInstalledGameCheckEvent();
    auto checks = Events("treasuredata", "InstalledGameCheck");
    ASSERT_EQ(checks.size(), 1u);
    for (const KivoCrossPromoGameData& game : KivoCrossPromoGameList::allGames())
        EXPECT_FALSE(checks[0]["parameters"].Has("parameter_" + Str::ToLowerInvariant(game.appName())))
            << game.appName();
    EXPECT_EQ(checks[0]["parameters"]["parameter_nogames"].AsString(), "Yes");
}

}  // namespace
