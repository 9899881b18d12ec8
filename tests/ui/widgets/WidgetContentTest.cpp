// The widgets' shipped content loads, and the skeleton draws for real.
#include <cstdlib>

#include "engine/host/EngineLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/SharedHost.h"
#include "support/Testing.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"
#include "ui/widgets/popups/TavoTooltipView.h"
#include "ui/widgets/skeleton/TavoSkeletonControllers.h"

namespace {
// Each test gets a fresh canvas node on a 400 by 300 screen, and the suite as a whole needs the
// shared graphics context before any test can run.
class WidgetContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        Camera::SetScreenSize(400, 300);
        root = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The scene is reset first and one more frame run after it, so that what the loop still
        // does for the old scene happens before the next SetUp. The root pointer is stale from
        // here until SetUp assigns it again.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    Node* root = nullptr;
};

TEST_F(WidgetContentTest, BanksHoldOneEntryPerValueInOrder) {
    auto settings = DataAsset::Load<KivoSettingsIconBank>("ui/widgets/SettingsIconBank");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->count(), 9);
    EXPECT_TRUE((*settings)[SettingsIconType::BadgeCollection]);
    auto toasts = DataAsset::Load<KivoToastImageBank>("ui/widgets/ToastImageBank");
    ASSERT_TRUE(toasts);
    EXPECT_EQ(toasts->count(), 3);
    // None has no picture, so its lookup comes back empty although it is a valid index.
    EXPECT_FALSE((*toasts)[ToastImages::None]);
    auto buttons = DataAsset::Load<KivoButtonImagesBank>("ui/widgets/ButtonImagesBank");
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->count(), 7);
    EXPECT_TRUE((*buttons)[ButtonImages::BlueTab]);
}

// The test sets none of these members itself, so they have to be filled by the time Instantiate
// returns.
TEST_F(WidgetContentTest, TooltipTemplateWiresItsParts) {
    Node* n = Instantiate(Template::Load("ui/widgets/Tooltip"), root);
    ASSERT_TRUE(n);
    auto* view = n->GetComponentInChildren<TavoTooltipView>(true);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->label);
    EXPECT_TRUE(view->rewardIcon);
    EXPECT_TRUE(view->tooltipGroup);
    EXPECT_TRUE(view->presentationParams);
}

TEST_F(WidgetContentTest, ReportCardFigureDrawsWithItsDefaultSkin) {
    auto asset = DataAsset::Load<TavoSkeletonDataAsset>("ui/widgets/skeletons/ReportCardFigure");
    ASSERT_TRUE(asset);
    Node* n = Node::Create("Figure", root, &RectTransform::StaticType());
    n->transformAs<RectTransform>()->setSizeDelta({200, 200});
    // The screen centre is at y = 150, so an offset of -100 puts the figure's root at pixel (200,
    // 50), counted from the bottom. The pixel reads below start from that 50.
    n->transformAs<RectTransform>()->setAnchoredPosition({0, -100});
    auto* figure = n->AddComponent<TavoSkeletonGraphic>();
    figure->AssignSkeleton(asset, "idle");
    ASSERT_TRUE(figure->skeleton());
    // Only the animation was named in AssignSkeleton, so the skin is the one picked without being
    // asked for.
    EXPECT_EQ(figure->skeleton()->skin()->name, "default");
    // Asked for before the tick, so that this frame is really drawn and the screenshot shows the
    // figure.
    EngineLoop::instance().RequestRedraw();
    EngineLoop::instance().Tick(1.0 / 60);
    TempFolder dir;
    auto path = dir / "figure.png";
    ASSERT_TRUE(Graphics::Screenshot(path.string()));
    // Setting this variable keeps a second copy of the picture, since the first lies in a
    // temporary folder. The result of that write does not affect the test.
    if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
        Graphics::Screenshot((std::filesystem::path(keep) / "figure.png").string());
    auto frame = Texture::Load(path.string());
    // Body (blue) above the figure's root, head (skin tone) above the body.
    Color32 body = frame->GetPixel32(200, 50 + 60);
    Color32 head = frame->GetPixel32(200, 50 + 150);
    // Only the dominant channel is compared with a lower limit, which leaves room for small
    // differences in rendering.
    EXPECT_GT(body.b, 150);
    EXPECT_GT(head.r, 200);
}
}  // namespace
