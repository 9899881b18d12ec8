// The hub drawn for real in its three layouts, mid-climb and at rest after a won league game.
// The pictures are kept in build/pictures (leagues_hub_*.png).
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include <cstdio>
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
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
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardListView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "platform/DesktopPlugins.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "support/SharedHost.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
class HubPicture : public ::testing::Test {
  protected:
    // Drawing needs a real graphics context, so without a host the whole suite fails here before
    // any picture is tried.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        DesktopPlugins::Install();
        // Resources are looked up both in the source content and in the built content, so the
        // build's content step has to have run for what is kept there.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    // Clears the scene and gives the engine one more tick, so nodes of one test do not reach the
    // next. The loop below ends each layout with the same pair of calls.
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        ::unsetenv("LC_ALL");
    }
    // Plain pointers to components of the current scene. A scene reset leaves them stale, so each
    // layout creates both anew, and Frames may be called only between that and the reset.
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    // The app's game manager drives tweens and timers; here the test does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            tweens->DoUpdate(KivoTimeVals(1.0f / 60, 1.0f / 60));
            timers->DoUpdate(KivoTimeVals(1.0f / 60, 1.0f / 60));
            EngineLoop::instance().Tick(1.0 / 60);
        }
    }
    // Asks for a redraw and ticks once so that the screen holds the current state before it is
    // read back. Tweens and timers are not advanced, so taking a picture does not move the
    // animation on.
    static bool Shot(const std::string& name) {
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        return Graphics::Screenshot(SourcePath("build/pictures").string() + "/" + name + ".png");
    }
};

TEST_F(HubPicture, TheClimbAfterAWonLeagueGame) {
    ExpectErrors quiet("audio hooks are not defined");  // no sounds are loaded here
    // The screenshots need the folder to be there; the call does nothing if it already exists.
    std::filesystem::create_directories(SourcePath("build/pictures"));
    for (auto [w, h, layoutName, name] : {std::tuple{540, 960, "leagues/HubPhonePortrait", "leagues_hub_portrait"},
                                          std::tuple{960, 540, "leagues/HubPhoneLandscape", "leagues_hub_landscape"},
                                          std::tuple{1024, 768, "leagues/HubTablet", "leagues_hub_tablet"}}) {
        // The host's surface and the camera's screen size are set separately and have to agree, as
        // the layout is measured against one and drawn on the other.
        SharedHost()->SetSize(w, h);
        Camera::SetScreenSize(w, h);
        tweens = Node::Create("tweens")->AddComponent<KivoTweenManager>();
        timers = Node::Create("timers")->AddComponent<KivoTimerManager>();
        Node::Create("Bundles")->AddComponent<TavoAssetBundleAssetManager>();
        KivoDictionaryStorage store;
        auto* ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        ladder->leaguesConfiguration = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
        // The store is new and empty for each layout, so all three pictures start from the same
        // ladder.
        ladder->LoadMyData(store);
        // Two won games: the second moves the user up past the rows above.
        for (int game = 0; game < 2; ++game) {
            // The results are processed only if a league game is marked as pending, so the mark is
            // set again for each game.
            ladder->pendingLeaguesGameResults = true;
            ladder->OnLeaguesGameWon();
            ladder->ProcessPendingLeaguesResultsIfNeeded({10, 6, 10, 6});
        }

        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        // As the app's screen canvas: 2048 units across the screen's short side.
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        const bool portrait = h > w;
        scaler->referenceResolution = portrait ? Vector2{2048, 2732} : Vector2{2732, 2048};
        scaler->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
        // 0 matches the width and 1 the height, which is the short side in each case. At 540x960 a
        // unit is 540/2048, about 0.26 pixels; at 1024x768 it is 768/2048 = 0.375.
        scaler->matchWidthOrHeight = portrait ? 0.0f : 1.0f;
        auto* hub = Instantiate(Template::Load(layoutName), canvas)->GetComponent<TavoLeaguesHubElements>();
        ASSERT_TRUE(hub) << layoutName;
        // Height tells a phone on its side from a tablet: 960x540 is below 700 and gets the
        // landscape footer, 1024x768 gets the tablet one, and 540x960 fails both tests and gets
        // the portrait one.
        const char* footerPath = w > h && h < 700 ? "leagues/nextgame/FooterLandscape"
                                 : w > h          ? "leagues/nextgame/FooterTablet"
                                                  : "leagues/nextgame/FooterPortrait";
        // The footer is a template of its own, put under the hub's container. It has to be in
        // place before Refresh and the animation, which work on the whole hub.
        hub->nextGame = Ref<TavoLeaguesHubNextGameView>(
            Instantiate(Template::Load(footerPath), &hub->nextGameFooterContainer->node())
                ->GetComponent<TavoLeaguesHubNextGameView>());
        ASSERT_TRUE(hub->nextGame);
        hub->Refresh(false, true);
        hub->ScrollToPlayer();
        hub->HandleEndGameLeaguesHubAnimation();
        // 2.9 s is 174 frames. The moment is chosen to catch the rows between their old and new
        // places, so a change to the animation's timing changes what this picture shows.
        Frames(int(2.9 * 60));  // counting, landed, climbing
        EXPECT_TRUE(Shot(std::string(name) + "_climb")) << name;
        // Another 300 frames, about 7.9 s in all, so the second picture shows the hub at rest.
        Frames(int(5 * 60));
        EXPECT_TRUE(Shot(name)) << name;
        // Ladder, canvas, tweens and timers of this layout go away here; the next round builds its
        // own.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
}
}  // namespace
