// The outline, flash and spotlight effects drawn for real through the offscreen GL context.
#include <cmath>
#include <cstdlib>

#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/SharedHost.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/Spotlight.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "ui/widgets/effects/KivoOutlineEffect.h"

namespace {
// Tests draw into a 400 by 300 screen, so a node at the canvas centre has its middle at pixel
// (200, 150). The sample points below are offsets from there.
class OutlineDrawingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        Resources::SetRoots({SourcePath("content").string()});
        Camera::SetScreenSize(400, 300);
        root = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    /// A white disc on transparent, `size` texels across.
    static Shared<Sprite> Disc(int size) {
        std::vector<Color32> px(static_cast<size_t>(size * size));
        float r = size / 2.0f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Adding a half measures from the texel's centre. Stopping at r - 1 leaves a clear
                // rim, so a disc of 100 texels has a radius of 49 and does not touch the edge of
                // its texture.
                float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
                px[static_cast<size_t>(y * size + x)] = d < r - 1 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 0);
            }
        return Sprite::Create(Texture::FromPixels(size, size, px), 1.0f);
    }
    // Returns what was really drawn: a frame is rendered, saved as a PNG and loaded back. The
    // redraw has to be requested before the tick that is to draw it.
    Shared<Texture> Draw(const char* name) {
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        auto path = dir / "frame.png";
        EXPECT_TRUE(Graphics::Screenshot(path.string()));
        // If the variable names a folder, a second copy is saved there for looking at. The name
        // argument serves nothing else.
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (std::string(name) + ".png")).string());
        // The file is read before the temporary folder goes out of scope.
        return Texture::Load(path.string());
    }
    Node* root = nullptr;
};

TEST_F(OutlineDrawingTest, DrawsASolidBandAndAFringeAroundTheShape) {
    Node* n = Node::Create("Avatar", root, &RectTransform::StaticType());
    n->transformAs<RectTransform>()->setSizeDelta({100, 100});
    auto* image = n->AddComponent<Image>();
    image->setSprite(Disc(100));
    image->setColor(Color(0.2f, 0.3f, 0.9f, 1));
    auto* outline = n->AddComponent<KivoOutlineEffect>();
    outline->outlineColor = Color(1, 0.8f, 0.1f, 1);
    // With multiplying off, the band shows the outline colour itself. Multiplied by the image's
    // colour, red would be 1 x 0.2, about 51, far below the 150 expected of the band.
    outline->multiplyColorWithTargetColor = false;
    // Measured from the disc's centre, the solid band covers about 50 to 60 and the blurred part
    // about 60 to 70. The samples at 55, 64 and 90 fall in the band, in the fringe and outside
    // both.
    outline->solidOutlineSize = 10;
    outline->blurryOutlineExtraSize = 10;
    // The outline is rendered during this tick, which also clears needsRendering.
    EngineLoop::instance().Tick(1.0 / 60);
    ASSERT_TRUE(outline->outlineImage);
    EXPECT_FALSE(outline->needsRendering);
    auto frame = Draw("outline");
    // The disc is centred at (200, 150) with radius 50: its middle stays the image's blue, the
    // solid band just outside is the outline's yellow, the fringe fades, and far out is clear.
    Color32 middle = frame->GetPixel32(200, 150);
    Color32 band = frame->GetPixel32(200 + 55, 150);
    Color32 fringe = frame->GetPixel32(200 + 64, 150);
    Color32 far = frame->GetPixel32(200 + 90, 150);
    EXPECT_GT(middle.b, 180);
    EXPECT_GT(band.r, 150);
    EXPECT_GT(band.g, 110);
    EXPECT_LT(band.b, 80);
    // The fringe is compared with its neighbours and not with a fixed value, so the test requires
    // a falloff without fixing its exact curve.
    EXPECT_LT(fringe.r, band.r);
    EXPECT_GT(fringe.r, far.r);
    EXPECT_LT(far.r, 10);
}

TEST_F(OutlineDrawingTest, ATargetWithoutATextureMakesNoOutline) {
    Node* n = Node::Create("Empty", root, &RectTransform::StaticType());
    n->transformAs<RectTransform>()->setSizeDelta({100, 100});
    // The image has no sprite, so there is no shape to outline.
    n->AddComponent<Image>();
    auto* outline = n->AddComponent<KivoOutlineEffect>();
    EngineLoop::instance().Tick(1.0 / 60);
    // The request is dropped even though nothing could be rendered; otherwise it would stay
    // pending frame after frame. The outline image exists but has no sprite.
    EXPECT_FALSE(outline->needsRendering);
    ASSERT_TRUE(outline->outlineImage);
    EXPECT_FALSE(outline->outlineImage->sprite());
}

TEST_F(OutlineDrawingTest, AZeroSizedOutlineStopsAskingToRender) {
    Node* n = Node::Create("Thin", root, &RectTransform::StaticType());
    n->transformAs<RectTransform>()->setSizeDelta({100, 100});
    n->AddComponent<Image>()->setSprite(Disc(64));
    auto* outline = n->AddComponent<KivoOutlineEffect>();
    // The source has a picture this time, but with both sizes 0 there is no band to draw.
    outline->solidOutlineSize = 0;
    outline->blurryOutlineExtraSize = 0;
    EngineLoop::instance().Tick(1.0 / 60);
    EXPECT_FALSE(outline->needsRendering);
    ASSERT_TRUE(outline->outlineImage);
    EXPECT_FALSE(outline->outlineImage->sprite());
}

TEST_F(OutlineDrawingTest, ResizesRenderAgainAtOnceWhenLargeElseAfterAPauseAndAHiddenParentKeepsTheOutline) {
    Node* holder = Node::Create("Holder", root, &RectTransform::StaticType());
    Node* n = Node::Create("Avatar", holder, &RectTransform::StaticType());
    auto* rt = n->transformAs<RectTransform>();
    rt->setSizeDelta({100, 100});
    n->AddComponent<Image>()->setSprite(Disc(64));
    auto* outline = n->AddComponent<KivoOutlineEffect>();
    auto tick = [](int frames) {
        for (int i = 0; i < frames; ++i) EngineLoop::instance().Tick(1.0 / 60);
    };
    tick(1);
    ASSERT_TRUE(outline->outlineImage);
    // Holding the old sprite keeps its address from being reused, so a different pointer really
    // means a new render.
    Shared<Sprite> first = outline->outlineImage->sprite();
    ASSERT_TRUE(first);

    rt->setSizeDelta({110, 110});  // a small change waits for the size to settle
    // Five ticks are about 0.08 s, too short for the size to count as settled. The 15 that follow
    // bring it to about 0.33 s.
    tick(5);
    EXPECT_EQ(outline->outlineImage->sprite(), first);
    tick(15);
    Shared<Sprite> second = outline->outlineImage->sprite();
    EXPECT_NE(second, first);
    // The step from 110 to 180 skips the wait, and a single tick is enough.
    rt->setSizeDelta({180, 180});  // a large one renders at once
    tick(1);
    EXPECT_NE(outline->outlineImage->sprite(), second);

    holder->SetActive(false);
    ASSERT_TRUE(outline->outlineImage);
    // The outline's own active flag goes off, so the effect switches it off itself and does not
    // rely on the hidden parent. No tick is needed for this.
    EXPECT_FALSE(outline->outlineImage->node().activeSelf());
    holder->SetActive(true);
    EXPECT_TRUE(outline->outlineImage->node().activeSelf());
    // Disabling the effect removes the outline altogether, unlike hiding its parent.
    outline->setEnabled(false);
    EXPECT_FALSE(outline->outlineImage);
}

TEST_F(OutlineDrawingTest, BlurWeightsAreNormalisedAndPeakAtTheCentre) {
    for (int b : {1, 2, 7, 8, 127}) {
        // The list holds the centre weight and one side of a symmetric blur. A size of 7 gives 4
        // weights and 8 gives ceil(4.5) = 5.
        std::vector<float> w = KivoOutlineEffectBase::BlurWeights(b);
        EXPECT_EQ(static_cast<int>(w.size()), static_cast<int>(std::ceil((b + 1) / 2.0)));
        float sum = w[0];
        // The weights after the first stand for both sides, so they count twice towards the total
        // of 1.
        for (size_t i = 1; i < w.size(); ++i) sum += 2 * w[i];
        EXPECT_NEAR(sum, 1, 1e-5f) << b;
        for (size_t i = 2; i < w.size(); ++i) EXPECT_LE(w[i], w[i - 1]) << b;
    }
}
TEST_F(OutlineDrawingTest, FlashBrightensThePictureAtItsPeakAndRestsAfter) {
    auto* tweens = Node::Create("tweens")->AddComponent<KivoTweenManager>();
    Node* n = Node::Create("Play", root, &RectTransform::StaticType());
    n->transformAs<RectTransform>()->setSizeDelta({120, 60});
    auto* image = n->AddComponent<Image>();
    image->setColor(Color(0.1f, 0.4f, 0.2f, 1));
    auto* flasher = n->AddComponent<KivoImageFlasher>();
    flasher->graphic = image;
    flasher->materialWithColorAddAndTint = Resources::Load<Material>("ui/widgets/Flash");
    // The flash adds up to 0.8, lasts 1 s per cycle and peaks a quarter of the way through.
    flasher->SetFlashing(true, 0.8f, 1.0f, 0.25f, false, KivoTweenerBase::NO_RUNTIME_LIMIT);
    // This is drawn before the manager has run the flash, so it shows the resting colour.
    Color32 before = Draw("flash-rest")->GetPixel32(200, 150);
    // The zero-length update lets the manager take in the new flash, so the next 0.25 s counts in
    // full and lands on the peak.
    tweens->DoUpdate(KivoTimeVals(0, 0));
    tweens->DoUpdate(KivoTimeVals(0.25f, 0.25f));
    Color32 peak = Draw("flash-peak")->GetPixel32(200, 150);
    EXPECT_NEAR(before.g, 102, 2);
    // The unclamped sum is 306 but a channel stops at 255. The extra 51 in the tolerance covers
    // exactly that gap.
    EXPECT_NEAR(peak.g, 102 + 204, 2 + 51);  // 0.4 + 0.8, clamped
    EXPECT_GT(peak.r, before.r + 150);
    // At 0.75 s the flash is past its fall, which ends at 0.5 s, so the picture is back at rest.
    tweens->DoUpdate(KivoTimeVals(0.5f, 0.5f));
    EXPECT_NEAR(Draw("flash-after")->GetPixel32(200, 150).r, before.r, 2);
}
// The shipped spotlight darkens the screen around its opening as it scales in, keeps the opening
// clear, and lifts again when dismissed.
TEST_F(OutlineDrawingTest, TheSpotlightShadesAllButItsOpening) {
    // The fixture sets just the content root; the spotlight template is loaded with the built
    // content available too. The loader is reloaded after the roots change.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* page = Node::Create("Page", root, &RectTransform::StaticType());
    page->transformAs<RectTransform>()->setSizeDelta({400, 300});
    // A nearly white page gives clear readings: its red of 0.98 is about 250 where nothing covers
    // it.
    page->AddComponent<Image>()->setColor(Color(0.98f, 0.96f, 0.92f));
    Node* made = Instantiate(Template::Load("ui/widgets/Spotlight"), root);
    ASSERT_NE(made, nullptr);
    auto* spotlight = made->GetComponent<Spotlight>();
    ASSERT_NE(spotlight, nullptr);
    spotlight->TargetObject->setSizeDelta({120, 80});
    // The opening's centre is 60 left of and 20 above the middle, at pixel (140, 170). With a size
    // of 120 by 80 it spans x 80 to 200 and y 130 to 210.
    spotlight->TargetObject->setAnchoredPosition({-60, 20});
    spotlight->Show();
    // Forty ticks are about 0.67 s, time for the shade to finish scaling in.
    for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
    auto shown = Draw("spotlight");
    const Vector2Int opening(200 - 60, 150 + 20);
    EXPECT_GT(shown->GetPixel32(opening.x, opening.y).r, 230) << "the opening stays clear";
    // Two points lie near opposite corners. The third is at x 230, 30 pixels beyond the opening's
    // right edge, so it checks that the shade comes close to the opening.
    for (Vector2Int shaded : {Vector2Int(20, 20), Vector2Int(380, 280), Vector2Int(opening.x + 90, opening.y)})
        EXPECT_LT(shown->GetPixel32(shaded.x, shaded.y).r, 90) << shaded.x << "," << shaded.y;
    spotlight->Dismiss();
    for (int i = 0; i < 30; ++i) EngineLoop::instance().Tick(1.0 / 60);
    // Dismissing ends with the whole spotlight node inactive, not just transparent.
    EXPECT_FALSE(made->activeSelf());
    EXPECT_GT(Draw("spotlight-gone")->GetPixel32(20, 20).r, 230);
}
}  // namespace
