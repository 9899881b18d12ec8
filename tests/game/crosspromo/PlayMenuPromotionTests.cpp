// The play menu's promotion card: which app it advertises in turn, with whose face, when it may
// show, what a showing and a tap report, and what a restart keeps.
#include "../../core/CoreTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "analytics/KivoAnalyticsManager.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonUI.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/crosspromo/CorvaneCrossPromoPlayButtonDataAsset.h"
#include "game/crosspromo/CorvaneCrossPromoPlayMenuManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/stats/CorvaneStatistics.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopPlugins.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"

namespace {

using M = CorvaneCrossPromoPlayMenuManager;
using Asset = CorvaneCrossPromoPlayButtonDataAsset;

/// An app promotion; `installed` names this game's own package, the one app a desktop has.
Shared<Asset> Promo(const std::string& typeId, bool installed = false, bool premium = false) {
    auto asset = MakeShared<Asset>();
    asset->setPath("data/crosspromo/" + typeId);
    asset->typeId = typeId;
    asset->isPremiumPromo = premium;
    asset->androidPackageName = installed ? std::string(DesktopDevice::PACKAGE_NAME) : "app.example." + typeId;
    asset->analyticsAppName = typeId;
    for (int id = 1; id <= 19; ++id) {
        TavoCrossPromoButtonAvatarConfig config;
        config.avatarId = id;
        config.analyticsName = id == 7 ? "" : "face_" + std::to_string(id);
        config.text.setKeyText("Kivo.PLAY_NOW");
        asset->avatars.push_back(config);
    }
    asset->buttonText.setKeyText("Kivo.CROSS_PROMO_GET");
    asset->fallbackResponse.setKeyText("Kivo.NO_THANKS");
    asset->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    asset->buttonColor = Color(0.4f, 0.5f, 0.6f, 1);
    asset->alternativePartnerBackgroundColor = Color(0.9f, 0.8f, 0.7f, 1);
    asset->alternativePartnerButtonColor = Color(0.6f, 0.5f, 0.4f, 1);
    return asset;
}

/// How often an event reached the crash reporter's trail, where every logged event ends.
int Logged(const std::string& eventName) {
    int n = 0;
    for (const std::string& line : KivoFirebaseCrashlyticsHandler::pendingLogMessages())
        if (line.ends_with("] " + eventName)) ++n;
    return n;
}

class PlayMenuPromotionTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string()});
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        gm->AddSubManager(MakeShared<CorvaneAvatarManager>());
        logic->statistics = MakeShared<CorvaneStatistics>(std::vector<Shared<CorvaneStatistics::Record>>{});
        Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        CoreTest::TearDown();
    }
    /// The manager as the scene makes it: its lists are in place before it is created.
    M* Make(std::vector<Shared<Asset>> apps, Shared<Asset> premium = {}) {
        Node* node = Node::Create("PlayMenuPromotion");
        node->SetActive(false);
        M* made = node->AddComponent<M>();
        made->appPromoList = std::move(apps);
        made->premiumPromoList = std::move(premium);
        node->SetActive(true);
        return made;
    }
    /// The type ids of the next `n` promotions, a star marking those that show the partner.
    static std::vector<std::string> Rotation(M& manager, int n) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            manager.AssignNewPromotion();
            seen.push_back(manager.currentPromoTypeId + (manager.currentPromoIsPartner ? "*" : ""));
        }
        return seen;
    }
    void Won(int games) { logic->statistics->numGamesEverWon = games; }

    CorvaneGameManager* gm = nullptr;
    CorvaneGameLogic* logic = nullptr;
};

TEST_F(PlayMenuPromotionTest, PromotionsTakeTurnsWithThePartnerFirstAndEveryFourthAfter) {
    M* manager = Make({Promo("A"), Promo("B")});
    EXPECT_EQ(Rotation(*manager, 7), (std::vector<std::string>{"A*", "B", "A", "B", "A*", "B", "A"}));

    // The featured one comes after every two ordinary ones, and resets only its own count.
    Destroy(&manager->node());
    M* featured = Make({Promo("A"), Promo("B")}, Promo("P", false, true));
    EXPECT_EQ(Rotation(*featured, 7), (std::vector<std::string>{"A*", "B", "P", "A", "B", "P", "A*"}));
}

TEST_F(PlayMenuPromotionTest, InstalledAppsAreSkippedAndWithEveryAppInstalledNothingShows) {
    struct Case {
        const char* name;
        std::vector<Shared<Asset>> apps;
        Shared<Asset> premium;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the installed one is passed over", {Promo("A"), Promo("B", true), Promo("C")}, {}, {"A*", "C", "A", "C"}},
        {"one app left keeps coming", {Promo("A", true), Promo("B")}, {}, {"B*", "B", "B"}},
        {"all installed, the featured one stands in", {Promo("A", true)}, Promo("P", false, true), {"P", "P"}},
        {"all installed and none featured", {Promo("A", true), Promo("B", true)}, {}, {"", ""}},
        {"nothing listed", {}, {}, {""}},
    };
    Won(3);
    for (const Case& c : cases) {
        M* manager = Make(c.apps, c.premium);
        EXPECT_EQ(Rotation(*manager, int(c.expected.size())), c.expected) << c.name;
        manager->OnNewGameStarted();
        EXPECT_EQ(manager->ReadyToShowPromotion(), !c.expected[0].empty()) << c.name;
        Destroy(&manager->node());
    }
}

TEST_F(PlayMenuPromotionTest, AFreshInstallWaitsForAWinAndAGameAfterThePromotionWasChosen) {
    M* manager = Make({Promo("A"), Promo("B")});
    manager->DoFirstUpdate();
    ASSERT_EQ(manager->currentPromoTypeId, "A");
    EXPECT_FALSE(manager->ReadyToShowPromotion()) << "no game won";
    Won(1);
    EXPECT_FALSE(manager->ReadyToShowPromotion()) << "no game since it was chosen";
    manager->OnNewGameStarted();
    EXPECT_TRUE(manager->ReadyToShowPromotion());

    // Unseen, it stays through further games; once shown, the next game brings the next one, which
    // again waits for a game.
    manager->OnNewGameStarted();
    EXPECT_EQ(manager->currentPromoTypeId, "A");
    KivoCrossPromoPlayMenuButtonUI* view = Node::Create("Card")->AddComponent<KivoCrossPromoPlayMenuButtonUI>();
    manager->UpdatePromotionUI(*view);
    manager->UpdatePromotionUI(*view);
    EXPECT_TRUE(manager->currentPromoHasBeenSeen);
    EXPECT_EQ(Logged("Tavo_Shown"), 1) << "one impression per promotion, however many layouts show it";
    manager->OnNewGameStarted();
    EXPECT_EQ(manager->currentPromoTypeId, "B");
    EXPECT_FALSE(manager->currentPromoHasBeenSeen);
    EXPECT_FALSE(manager->ReadyToShowPromotion());
    manager->OnNewGameStarted();
    EXPECT_TRUE(manager->ReadyToShowPromotion());
}

TEST_F(PlayMenuPromotionTest, TheFaceFollowsTheDifficultyAndThePartnerUsesItsOwnColours) {
    M* manager = Make({Promo("A")});
    gm->gameSettings().botsDifficultySetting = CorvaneUserSettings::BotsDifficulty::Hard;
    for (int i = 0; i < 40; ++i) {
        manager->cyclesSinceLastVisiblePartnerPromo = 1;
        manager->AssignNewPromotion();
        ASSERT_FALSE(manager->currentPromoIsPartner);
        EXPECT_TRUE((std::set<int>{5, 7, 11, 12, 13}.contains(manager->currentPromoAvatarId)))
            << manager->currentPromoAvatarId;
    }
    gm->gameSettings().botsDifficultySetting = CorvaneUserSettings::BotsDifficulty::Normal;
    manager->cyclesSinceLastVisiblePartnerPromo = 1;
    manager->AssignNewPromotion();
    EXPECT_TRUE((std::set<int>{1, 2, 15, 18, 19}.contains(manager->currentPromoAvatarId)));

    // An opponent's card takes the promotion's colours and the face's analytics name; a face
    // without one reports the generic name.
    KivoCrossPromoPlayMenuButtonUI* view = Node::Create("Card")->AddComponent<KivoCrossPromoPlayMenuButtonUI>();
    manager->UpdatePromotionUI(*view);
    EXPECT_EQ(*manager->currentPromo->backgroundColor, manager->currentSelection->backgroundColor);
    EXPECT_EQ(*manager->currentPromo->downloadButtonColor, manager->currentSelection->buttonColor);
    EXPECT_EQ(manager->currentPromo->mainText, "Play now");
    EXPECT_EQ(manager->currentPromo->overrideButtonText, "Get");
    EXPECT_EQ(manager->GetAvatarAnalyticsName(), "face_" + std::to_string(manager->currentPromoAvatarId));
    manager->currentPromoAvatarId = 7;
    EXPECT_EQ(manager->GetAvatarAnalyticsName(), "partner_generic");

    // The partner's card shows the partner's current face, taken again when shown.
    manager->cyclesSinceLastVisiblePartnerPromo = 0;
    manager->AssignNewPromotion();
    ASSERT_TRUE(manager->currentPromoIsPartner);
    CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
    ASSERT_NE(avatars, nullptr);
    EXPECT_EQ(manager->currentPromoAvatarId, avatars->GetPartnersCurrAvatarId());
    avatars->SetPartnersCurrAvatarId(3);
    manager->UpdatePromotionUI(*view);
    EXPECT_EQ(manager->currentPromoAvatarId, 3);
    EXPECT_EQ(*manager->currentPromo->backgroundColor, manager->currentSelection->alternativePartnerBackgroundColor);
    EXPECT_EQ(*manager->currentPromo->downloadButtonColor, manager->currentSelection->alternativePartnerButtonColor);

    // A face the promotion has no text for reads its fallback.
    manager->currentPromoIsPartner = false;
    manager->currentPromoAvatarId = 99;
    manager->UpdatePromotionUI(*view);
    EXPECT_EQ(manager->currentPromo->mainText, "No thanks");

    manager->currentSelection = {};
    EXPECT_EQ(manager->GetAvatarAnalyticsName(), "");
}

TEST_F(PlayMenuPromotionTest, TheRotationSurvivesARestartUnlessTheCurrentAppWasInstalledMeanwhile) {
    M* manager = Make({Promo("A"), Promo("B"), Promo("C")});
    manager->DoFirstUpdate();
    manager->AssignNewPromotion();
    manager->OnNewGameStarted();
    ASSERT_EQ(manager->currentPromoTypeId, "B");
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_EQ(store.GetString("CurrentPromotionTypeId", ""), "B");
    EXPECT_EQ(store.GetInt("CyclesSinceLastVisiblePremiumPromo", -1), 2);
    EXPECT_EQ(store.GetInt("CyclesSinceLastVisiblePartnerPromo", -1), 2);
    EXPECT_EQ(store.GetInt("GamesSinceLastVisibleCrossPromo", -1), 1);
    EXPECT_FALSE(store.GetBool("CurrentPromotionIsPartner", true));
    EXPECT_FALSE(store.GetBool("CurrentPromotionWasSeen", true));

    const int avatarId = manager->currentPromoAvatarId;
    Destroy(&manager->node());
    M* restarted = Make({Promo("A"), Promo("B"), Promo("C")});
    restarted->LoadMyData(store);
    restarted->DoFirstUpdate();
    EXPECT_EQ(restarted->currentPromoTypeId, "B");
    EXPECT_EQ(restarted->currentPromoAvatarId, avatarId);
    EXPECT_EQ(restarted->gamesSinceLastVisibleCrossPromo, 1);
    EXPECT_EQ(restarted->currentPromo, restarted->currentSelection->GetPromoPlayButton());

    Destroy(&restarted->node());

    // B installed meanwhile: the next app takes its place, counted as a new turn.
    M* installed = Make({Promo("A"), Promo("B", true), Promo("C")});
    installed->LoadMyData(store);
    installed->DoFirstUpdate();
    EXPECT_EQ(installed->currentPromoTypeId, "C");
    EXPECT_EQ(installed->gamesSinceLastVisibleCrossPromo, 0);
    EXPECT_EQ(installed->cyclesSinceLastVisiblePartnerPromo, 3);
}

TEST_F(PlayMenuPromotionTest, ATapOpensTheStorePageAndIsReported) {
    TempFolder bin;
    const auto opened = bin / "opened.txt";
    const auto script = bin / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);

    M* manager = Make({Promo("A")});
    manager->DoFirstUpdate();
    ASSERT_TRUE(manager->currentPromo);
    // The card's buttons call the promotion's click action, which the manager gave it at creation.
    manager->currentPromo->clickAction.Invoke();
    EXPECT_EQ(Logged("Tavo_Download"), 1);

    // The settings' More games and the app rater's store page go the same way.
    gm->ShowMoreGamesStorePage();
    gm->LaunchAppStorePage();

    std::vector<std::string> lines;
    for (int i = 0; i < 200 && lines.size() < 3; ++i) {
        lines.clear();
        std::ifstream in(opened);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", oldPath.c_str(), 1);
    // No store serves the desktop: a store page is the shipped help.
    const std::string help =
        "file://" + std::filesystem::absolute(SourcePath("content/pages/support/index.html")).string();
    EXPECT_EQ(lines, std::vector<std::string>(3, help));
}

}  // namespace

// A promotion made without any face keeps no avatar rather than failing the choice (which runs in the
// first update, so a throw there would repeat every frame).
TEST_F(PlayMenuPromotionTest, APromotionWithoutFacesIsChosenWithNoAvatar) {
    Shared<Asset> plain = Promo("A");
    plain->avatars.clear();
    M* manager = Make({plain});
    for (int partnerCycles : {1, 2}) {
        manager->cyclesSinceLastVisiblePartnerPromo = partnerCycles;
        manager->AssignNewPromotion();
        EXPECT_EQ(manager->currentPromoTypeId, "A");
        EXPECT_FALSE(manager->currentPromoIsPartner);
        EXPECT_EQ(manager->currentPromoAvatarId, 0);
    }
}
