// The desktop's own rewarded video drawn at phone size: counting down with its way out, then with
// its reward to collect. CORVANE_KEEP_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Clock.h"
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
#include "engine/ui/Label.h"
#include "platform/DesktopAdControl.h"
#include "support/SharedHost.h"

namespace {

// Draws for real, so the suite needs the shared offscreen context. Time comes from a manual clock,
// which keeps the countdown the same on slow and fast machines.
class AdScreenDrawnTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        // The engine loop is shared by the whole process and AdsTest turns drawing off on it, so
        // the flag is set here and not assumed.
        EngineLoop::instance().skipDrawing = false;
        clock = std::make_shared<ManualClock>(DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
    }
    // Clock and engine move by the same step, so code that reads the clock and code that adds up
    // tick lengths agree on the time passed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->AdvanceSeconds(1.0 / 60);
            EngineLoop::instance().Tick(1.0 / 60);
        }
    }
    std::shared_ptr<ManualClock> clock;
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        Clock::Set(nullptr);
    }
    // Draws its frame whether or not pictures are kept, so drawing is exercised on each run. This
    // extra tick does not move the clock.
    void Shot(const char* name) {
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            EXPECT_TRUE(Graphics::Screenshot((std::filesystem::path(keep) / (std::string(name) + ".png")).string()));
    }
};

TEST_F(AdScreenDrawnTest, TheVideoCountsDownThenOffersItsReward) {
    Node* node = Instantiate(Template::Load(DesktopAdControl::SCREEN_TEMPLATE));
    ASSERT_TRUE(node);
    auto* screen = node->GetComponent<DesktopAdScreen>();
    ASSERT_TRUE(screen);
    screen->Begin(DesktopAdScreen::Kind::Rewarded);
    // 120 frames are 2 s, with 3 still on the label. The 200 more below make 320 / 60, about 5.3
    // s, which is past the end of the countdown.
    Frames(120);
    EXPECT_EQ(screen->countdownLabel->text(), "3");
    EXPECT_TRUE(screen->skipButton->activeInHierarchy());
    EXPECT_FALSE(screen->collectButton->activeInHierarchy());
    Shot("ad_video_counting");
    Frames(200);
    EXPECT_TRUE(screen->finished());
    EXPECT_FALSE(screen->skipButton->activeInHierarchy());
    EXPECT_TRUE(screen->collectButton->activeInHierarchy());
    EXPECT_TRUE(screen->readyNote->activeInHierarchy());
    Shot("ad_video_ready");
}

}  // namespace
