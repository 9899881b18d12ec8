// Promotions of other games, for `show` and the tour. The shipped game promotes nothing, so each
// opener first hands the manager a small sample document, as if one had been downloaded: its
// promotions, cached pictures and digest, then the manager's own local load.
#include <filesystem>
#include <fstream>

#include "DriveShow.h"
#include "ShowResults.h"
#include "cardtable/ui/TavoUIManager.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuManager.h"
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "core/time/KivoDateTime.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "game/crosspromo/CorvaneCrossPromoPlayMenuManager.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "util/core/KivoUtil.h"
#include "util/web/KivoWebImageCache.h"

namespace fs = std::filesystem;

namespace {
const char* const kSampleApps[] = {"Quillfen", "Larkspur", "Harrow", "Brindle", "Ostrava", "Calloway", "Wrenfield"};

std::string SampleDocument() {
    std::string spots;
    for (int i = 0; i < 7; ++i)
        spots += Format(R"({0}{{"id":{1},"titleText":"{2}","imageUrl":"https://sample.invalid/img/sample{1}.png",)"
                        R"("androidStoreUrl":"https://sample.invalid/store/{1}","iOsStoreId":"10{1}",)"
                        R"("kochavaAttribution":"https://sample.invalid/attr/{1}","analyticsAppName":"sample{1}"}})",
                        i ? "," : "", i + 1, kSampleApps[i]);
    return Format(
        R"({{"validationId":"sample","tray":{{"badgeId":"sample","promotions":[{0}]}},)"
        R"("resultscreen":{{"resetIndexId":"sample","promotions":[{0}]}},)"
        R"("getx":[{{"getXId":"sample","titleText":"Tiles for a quiet evening",)"
        R"("descriptionText":"From the makers of <!GameName!>: a calm game of tiles to wind down with.",)"
        R"("startDate":"2000-01-01T00:00:00","endDate":"2100-01-01T00:00:00",)"
        R"("imageUrl":"https://sample.invalid/img/sample_getx.png","kochavaAttribution":"https://sample.invalid/attr/g",)"
        R"("analyticsAppName":"tiles","androidStoreUrl":"https://sample.invalid/store/tiles"}}]}})",
        spots);
}

Ref<KivoCrossPromoManager> LoadSample(DriveShowContext& c) {
    Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
    if (!manager || !manager->crossPromoImageCache) {
        c.Fail("the app has no cross-promotion manager");
        return {};
    }
    std::optional<std::string> picture =
        Resources::FindFileWithExtension("art/connected/crosspromo/app_placeholder", ".png");
    if (!picture) {
        c.Fail("the placeholder picture is not baked");
        return {};
    }
    KivoWebImageCache& cache = *manager->crossPromoImageCache;
    std::vector<std::string> names = {"sample_getx.png"};
    for (int i = 1; i <= 7; ++i) names.push_back(Format("sample{0}.png", i));
    for (const std::string& name : names) {
        fs::copy_file(*picture, fs::path(cache.cacheDirectoryFilepath) / name, fs::copy_options::overwrite_existing);
        cache.completedDownloads.Add(name);
    }
    std::ofstream(manager->cpxConfigFilepath, std::ios::binary) << SampleDocument();
    manager->qnCrossPromoConfigMD5 = KivoUtil::CalcMD5FromFile(manager->cpxConfigFilepath);
    manager->_cachedEndpointUrl = "https://sample.invalid/cpx";
    manager->_cachedUseCPXForTray = true;
    manager->seenGetXOrdered.clear();
    manager->LoadLocalCpxConfig(KivoCrossPromoManager::LoadConfigTypes::Burst |
                                KivoCrossPromoManager::LoadConfigTypes::TrayResults);
    c.frames(2);
    if (!manager->IsCrossPromoAdReady("tray-1")) {
        c.Fail("the sample promotions were not assigned");
        return {};
    }
    return manager;
}
}  // namespace

CORVANE_DRIVE_SHOW(crossPromoTray, "connected", "", "wait 5\npages", [](DriveShowContext& c) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !ui->toolBar) return c.Fail("the app has no toolbar");
    if (!LoadSample(c)) return false;
    if (!ui->toolBar->IsCrossPromoTrayReady()) return c.Fail("the toolbar has no tray ready");
    ui->toolBar->UpdateCrossPromoTrayOpenedPosition();
    ui->toolBar->ToggleCrossPromoTray();
    c.frames(120);
    return true;
});

// The results tray under the results of a game played to its end, where the game opens it; on a
// phone on its side the results leave it closed, and so does the picture.
CORVANE_DRIVE_SHOW(crossPromoResultsTray, "connected", "", "wait 5\npages", [](DriveShowContext& c) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !ui->resultsScreenCrossPromoTray) return c.Fail("the app has no results tray");
    if (!LoadSample(c)) return false;
    Ref<KivoCrossPromoResultScreenTray> tray = ui->resultsScreenCrossPromoTray;
    tray->SetupCrossPromoTray(false, {});
    Ref<TavoUIManager> table = ui.As<TavoUIManager>();
    if (!table) return c.Fail("the app has no table UI manager");
    // A user's pace between taps, as `play` keeps it.
    constexpr int kTapEvery = 12;
    for (int frame = 0; frame < 900 * 60 && !table->IsGameResultsShowing(); ++frame) {
        if (frame % kTapEvery == kTapEvery - 1) c.playStep();
        c.frames(1);
    }
    if (!table->IsGameResultsShowing()) return c.Fail("the game did not reach its results");
    if (!ClearOverGameResults(c)) return false;
    // A running event's banner stands where the tray would (the two never show together): the picture
    // is of the results as a game with no event running has them, the tray opened in the banner's room.
    CorvaneUIManager* game = CorvaneUIManager::gameInstance();
    if (CorvaneGameResultsController* results = game ? game->gameResultsController.get() : nullptr;
        results && results->specialEventBanner) {
        Ref<TavoDynamicEventResultsBannerController> banner = std::move(results->specialEventBanner);
        results->specialEventBanner = {};
        banner->Dismiss();
        if (results->ShouldCrossPromoTrayBeShown()) {
            tray->UpdateTrayOpenedPosition(false);
            tray->OpenCrossPromoTray(false);
        }
        results->RecenterVerticallyInAvailableSpace();
    }
    c.frames(60);
    return true;
});

CORVANE_DRIVE_SHOW(crossPromoGetX, "connected", "", "wait 5\npages", [](DriveShowContext& c) {
    Ref<KivoCrossPromoManager> manager = LoadSample(c);
    if (!manager) return false;
    if (!manager->DisplayGetXPromotionForDate(KivoDateTime::Now()))
        return c.Fail("the dated popup did not open (no network?)");
    c.frames(30);
    return true;
});

CORVANE_DRIVE_SHOW(crossPromoPlayMenu, "connected", "", "wait 5\npages", [](DriveShowContext& c) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    // The game's own manager shows a promotion only from its rotation, with the games it counts: the
    // play menu's promotion opener fills that.
    if (KivoCrossPromoPlayMenuManager::instance().As<CorvaneCrossPromoPlayMenuManager>()) {
        const DriveShow::Entry* game = DriveShow::Find("playMenuPromotion");
        return game ? game->open(c) : c.Fail("the driver has no play menu promotion");
    }
    // Without it a sample promotion stands in, through the framework's manager.
    Ref<KivoCrossPromoPlayMenuManager> playMenu = KivoCrossPromoPlayMenuManager::instance();
    if (!playMenu)
        playMenu = Ref<KivoCrossPromoPlayMenuManager>(
            Node::Create("PlayMenuPromotion")->AddComponent<KivoCrossPromoPlayMenuManager>());
    playMenu->featureSupported = true;
    playMenu->layoutPrefabs = {Template::Load("connected/crosspromo/PlayMenuPromoTablet"),
                               Template::Load("connected/crosspromo/PlayMenuPromoPhoneLandscape"),
                               Template::Load("connected/crosspromo/PlayMenuPromoPhonePortrait")};
    auto promo = MakeShared<KivoCrossPromoPlayMenuButtonPromo>("SampleTiles");
    promo->appIcon = Resources::Load<Sprite>("art/connected/crosspromo/app_placeholder");
    promo->mainText = "Your partner found a calm game of tiles. Give it a try?";
    playMenu->currentPromo = promo;
    ui->ShowPlayMenu();
    c.frames(60);
    return true;
});
