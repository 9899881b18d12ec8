// The challenger's results popups drawn for real through the offscreen GL context, at the three
// window shapes: what stands on the lose popup's badge can be seen against the badge.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "support/SharedHost.h"
#include "util/ui/RectTransformExtensions.h"

namespace {
// Renders the lose popup in a shared offscreen host and judges it by its pixels. For each window
// shape Screen clears the scene, resizes host and camera together and makes a fresh canvas; the
// popup is put on it, and Draw returns the finished frame as a texture. The test then compares the
// icon's pixels with one sample of the badge's colour.
class ChallengerResultsDrawnTest : public ::testing::Test {
  protected:
    // Runs once for the suite, since the tests draw through one shared host; without a context the
    // suite fails here.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    // The old scene is cleared and a frame run before the resize. Host and camera must get the
    // same size, because rectangles laid out for one are used to read pixels drawn by the other.
    Node* Screen(int width, int height) {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        SharedHost()->SetSize(width, height);
        Camera::SetScreenSize(width, height);
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        return canvas;
    }
    // Forty ticks of 1/60 s let about 0.67 s pass. The frame goes through a PNG file and is loaded
    // back while the temporary folder is still in scope.
    static Shared<Texture> Draw(const std::string& name) {
        for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);  // past the pop-in clip
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        auto path = dir / "frame.png";
        EXPECT_TRUE(Graphics::Screenshot(path.string()));
        // When the variable names a folder, a second copy is written there under the shape's name;
        // its result is not checked.
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (name + ".png")).string());
        return Texture::Load(path.string());
    }
};

// The largest gap in any one colour channel, with alpha ignored: (200, 100, 50) against (180, 170,
// 50) gives 70, which passes the limit of 60 used below.
int Difference(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
}  // namespace

TEST_F(ChallengerResultsDrawnTest, TheLosePopupsIconStandsOutFromItsBadge) {
    struct Shape {
        const char* name;
        int width, height;
    };
    for (const Shape& s : {Shape{"phone", 540, 960}, Shape{"landscape", 960, 540}, Shape{"tablet", 1024, 768}}) {
        SCOPED_TRACE(s.name);
        Node* canvas = Screen(s.width, s.height);
        Node* popup = Instantiate(Template::Load("daily/challenger/popups/ResultsLoseLayout"), canvas);
        ASSERT_TRUE(popup);
        Node* badge = popup->Find("target/panel/badge");
        Node* icon = badge ? badge->Find("icon") : nullptr;
        // Checked before drawing, because both nodes are dereferenced for their rectangles.
        ASSERT_TRUE(badge && icon);
        auto frame = Draw(std::string("challenger_lose_") + s.name);
        ASSERT_TRUE(frame);
        // These world rectangles serve directly as pixel coordinates in the frame.
        const Rect disc = RectTransformExtensions::GetWorldSpaceRect(*badge->transformAs<RectTransform>());
        const Rect mark = RectTransformExtensions::GetWorldSpaceRect(*icon->transformAs<RectTransform>());
        // The badge's own colour, read inside its rim beside the icon.
        const Color32 ground =
            frame->GetPixel32(static_cast<int>(disc.x + disc.width / 2),
                              static_cast<int>(mark.y + mark.height + (disc.yMax() - mark.yMax()) / 2));
        int seen = 0, all = 0;
        // The scan starts a pixel inside the icon's box and stops short of its far edges, which
        // keeps blended border pixels out of the count.
        for (int y = static_cast<int>(mark.y) + 1; y < static_cast<int>(mark.yMax()); ++y)
            for (int x = static_cast<int>(mark.x) + 1; x < static_cast<int>(mark.xMax()); ++x, ++all)
                if (Difference(frame->GetPixel32(x, y), ground) > 60) ++seen;
        // With no pixels scanned the share below would mean nothing. Of 1200 pixels, 400 are not
        // enough, as 400 * 3 only equals 1200; 401 are.
        ASSERT_GT(all, 0);
        // The crown fills well over a third of its box; it must be seen there, not drawn in the badge's colour.
        EXPECT_GT(seen * 3, all) << seen << " of " << all << " pixels of the icon differ from the badge";
    }
}
