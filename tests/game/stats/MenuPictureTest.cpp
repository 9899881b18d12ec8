// The settings and statistics menus drawn for real on the shipped list view, upright and on the
// phone's side; the pictures land in build/pictures.
#include "../../core/CoreTestSupport.h"

#include <tuple>

#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/stats/CorvaneStatistics.h"
#include "platform/DesktopPlugins.h"
#include "support/SharedHost.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"

namespace {

// Each test first calls Screen to size the host and empty the scene, then Draw to fill that scene
// with rows and save it. The width and height kept here have to match the host's size, because
// Draw chooses its column layout from them and not from the host.
class MenuPictureTest : public CoreTest {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        CoreTest::SetUp();
        DesktopPlugins::Install();
        // The roots are changed before the reload, so the loader reads its content under the new
        // ones. Both are process-wide, which is why TearDown sets the short relative roots again
        // and reloads a second time.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        // The scene is emptied and the loop ticked once while this test's roots are still in
        // force; only then are the roots switched back.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }
    // A fresh scene of the given size.
    void Screen(int width, int height) {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        SharedHost()->SetSize(width, height);
        Camera::SetScreenSize(width, height);
        this->width = width;
        this->height = height;
    }
    // Draws the rows in a list filling the screen and keeps the picture under `name`.
    void Draw(const std::string& name, const std::string& title,
              const std::vector<Shared<KivoListViewEntryModelBase>>& rows) {
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        Node* n = Instantiate(Template::Load("ui/menus/ListView"), canvas);
        // A fatal assertion in a helper leaves only the helper: when the template is missing, Draw
        // returns without a picture and the calling test carries on with its next step.
        ASSERT_TRUE(n);
        auto* list = n->GetComponent<KivoListViewController>();
        // A wide screen gets 2 as the second value, a tall or square one 1: 960 x 540 gives 2, 540
        // x 960 gives 1.
        const KivoLayout layout{1, width > height ? 2 : 1, 2, 2}, phone{1, -1, -1, -1};
        list->Init(&layout, &phone);
        list->SetLabelStrings(title, "");
        list->AddEntries(rows);
        // Forty ticks of a sixtieth give the list about 0.67 seconds of simulated time before the
        // picture is taken.
        for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        std::filesystem::create_directories(SourcePath("build/pictures"));
        EXPECT_TRUE(Graphics::Screenshot(SourcePath("build/pictures/" + name + ".png").string()));
    }
    int width = 540, height = 960;
};

TEST_F(MenuPictureTest, SettingsMenu) {
    // The first element spells out std::tuple so that the list's type can be deduced; the second
    // is a bare brace list converted to it.
    for (auto [name, w, h] : {std::tuple{"settings_menu_portrait", 540, 960}, {"settings_menu_landscape", 960, 540}}) {
        Screen(w, h);
        // Asleep: the menu needs the settings, not the app's start.
        Node* gmNode = Node::Create("GameManager");
        // This has to precede AddComponent, so that the manager is never attached to an active
        // node.
        gmNode->SetActive(false);
        auto* gm = gmNode->AddComponent<CorvaneGameManager>();
        auto rows = gm->CreateSettingsMenuEntries();
        for (auto& row : rows)
            if (auto* setting = dynamic_cast<KivoListViewEntryModelSettingBase*>(row.get()))
                EXPECT_FALSE(setting->name.empty()) << row->ID;
        Draw(name, "Settings", rows);
    }
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(MenuPictureTest, StatisticsMenu) {
    auto stats = CorvaneStatistics::CreateStatisticsManager();
    auto deal = CorvaneDeal::CreateRandomDeal(1, CorvaneDeal::BotsDifficulty::Normal);
    CorvaneStatistics::RoundOutcome outcome;
    outcome.allyTricksTaken = 5;
    outcome.allyRoundScore = 2;
    // The same outcome object is recorded twice: first as a round of an unfinished game, then with
    // the game completed at a total of 10, so the menu has both round and game figures to show.
    stats->UpdateStatisticsOfRound(*deal, nullptr, outcome);
    outcome.gameCompleted = true;
    outcome.allyTotalScore = 10;
    stats->UpdateStatisticsOfRound(*deal, nullptr, outcome);
    Screen(540, 960);
    Draw("statistics_menu_portrait", "Statistics", stats->GetEntriesForStatisticsMenu());
    Screen(960, 540);
    Draw("statistics_menu_landscape", "Statistics", stats->GetEntriesForStatisticsMenu());
    EXPECT_TRUE(LoggedErrors().empty());
}

}  // namespace
