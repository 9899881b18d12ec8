/*
 * Runs the genie effect against an offscreen GL context: a view is captured into a texture, and
 * shader factors on a runtime material are then tweened towards a target rectangle. SetupEffect
 * has to come first, since it makes the picture and returns the transform of the canvas it used;
 * PlayEffectAnimation then hands the motion to the tween manager, which the tests advance by
 * ticks. The second test looks only at which canvas is chosen when a manager knows several.
 */
#include "TweenTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "support/SharedHost.h"
#include "support/Testing.h"
#include "ui/tweens/KivoUIGenieEffect.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {

class GenieTest : public TweenTest {
  protected:
    // Runs once for the whole suite. A fatal assertion here returns at once, so SetSize is not
    // reached without a host.
    static void SetUpTestSuite() {
        ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
        // The captured view is read at the places a screen of this size puts it.
        SharedHost()->SetSize(200, 100);
    }
    // The cast is unchecked and holds only for nodes created with RectTransform as their transform
    // type, as the nodes passed in here are.
    static RectTransform* Rect(Node* n) { return static_cast<RectTransform*>(&n->transform()); }
};

TEST_F(GenieTest, RendersTheViewAndTweensTheShaderFactorsIntoTheTarget) {
    auto* ui = &RectTransform::StaticType();
    Node* root = Node::Create("canvas", nullptr, ui);
    root->AddComponent<Canvas>();
    Node* panel = Node::Create("panel", root, ui);
    Rect(panel)->setSizeDelta(Vector2(60, 40));
    panel->AddComponent<Image>()->setColor(Color(1, 0, 0, 1));
    Node* button = Node::Create("button", root, ui);
    Rect(button)->setSizeDelta(Vector2(10, 10));
    Rect(button)->setAnchoredPosition(Vector2(80, -40));

    Node* effectNode = Node::Create("genie", root, ui);
    effectNode->AddComponent<RawImage>();
    auto* genie = effectNode->AddComponent<KivoUIGenieEffect>();
    // The material is there as soon as the component has been added, before SetupEffect is called.
    ASSERT_TRUE(genie->runtimeMaterial());

    auto parent = genie->SetupEffect(*Rect(panel), true);
    EXPECT_EQ(parent.get(), &root->transform());
    ASSERT_TRUE(genie->renderedUITexture());
    auto pixels = genie->renderedUITexture()->ReadPixels32();
    // Half the pixel count leads to the start of the middle row and half the width to its middle
    // column. In a picture of 60 by 40 that would be 1200 + 30, column 30 of row 20.
    auto centre = pixels[pixels.size() / 2 + genie->renderedUITexture()->width() / 2];
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.a, 200);
    // The view stands where it stood.
    EXPECT_EQ(Rect(panel)->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(panel->layer(), 0);

    auto curve = genie->horizontalShapeCurveTexture();
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->width(), 64);

    int done = 0;
    auto tween = genie->PlayEffectAnimation(Ref<RectTransform>(Rect(button)), Count(done), 0.5f);
    // The first tick only joins the tween to the manager. The next one moves it 0.25 s of 0.5 s,
    // so both curves are compared at 0.5.
    Tick(0.1f);
    Tick(0.25f);
    auto& m = *genie->runtimeMaterial();
    EXPECT_FLOAT_EQ(m.GetFloat("_ShapeWarpFactor"), genie->shapeWarpLerpCurve.Evaluate(0.5f));
    EXPECT_FLOAT_EQ(m.GetFloat("_ScrollFactor"), genie->scrollLerpCurve.Evaluate(0.5f));
    Vector4 end = m.GetVector("_EndRect");
    // The button is placed 80 to the right, so the end rectangle must lie in the right half.
    EXPECT_GT(end.x, 0.5f);
    // 0.25 s and 0.3 s pass the 0.5 s duration, so the completion runs and the captured texture is
    // let go.
    Tick(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(genie->renderedUITexture());
}

// The picture is taken through the manager's canvas pair that holds the view; a view that none
// holds is reported and falls back to the root pair.
TEST_F(GenieTest, FindsTheCanvasPairThatHoldsTheView) {
    auto* ui = &RectTransform::StaticType();
    Node* rootCanvas = Node::Create("root", nullptr, ui);
    auto* rootPair = rootCanvas->AddComponent<Canvas>();
    Node* tableCanvas = Node::Create("table", nullptr, ui);
    auto* tablePair = tableCanvas->AddComponent<Canvas>();
    // This node has a Canvas of its own but is given to neither the root pair nor the secondary
    // list.
    Node* loose = Node::Create("loose", nullptr, ui);
    loose->AddComponent<Canvas>();
    auto* manager = Node::Create("UIManager")->AddComponent<KivoUIManagerBase>();
    manager->uiRootCanvas.canvas = Ref<Canvas>(rootPair);
    manager->secondaryCanvases.push_back(KivoCanvasPair{});
    manager->secondaryCanvases.back().canvas = Ref<Canvas>(tablePair);

    // Builds a view and an effect under the same canvas and returns what SetupEffect reports, so
    // that each expectation below compares the canvas that was chosen.
    auto effectOn = [&](Node* canvas) {
        Node* panel = Node::Create("panel", canvas, ui);
        Rect(panel)->setSizeDelta(Vector2(40, 20));
        panel->AddComponent<Image>();
        Node* effectNode = Node::Create("genie", canvas, ui);
        effectNode->AddComponent<RawImage>();
        return effectNode->AddComponent<KivoUIGenieEffect>()->SetupEffect(*Rect(panel), true);
    };
    EXPECT_EQ(effectOn(tableCanvas).get(), &tableCanvas->transform());
    EXPECT_EQ(effectOn(rootCanvas).get(), &rootCanvas->transform());
    ExpectErrors unknown("Unable to find CanvasPair for given view");
    EXPECT_EQ(effectOn(loose).get(), &rootCanvas->transform());
}

}  // namespace
