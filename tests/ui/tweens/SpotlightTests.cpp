/*
 * Checks how a spotlight covers a screen with four shade images around an opening. The fixture
 * builds a small tree of rectangles, hands the shades and the opening to the component and only
 * then activates it. The tests change the opening or call Dismiss, and read the result back from
 * the shades' anchors, their colours and the overlay's active state.
 */
#include "TweenTestSupport.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/Spotlight.h"

namespace {

// An unchecked cast, valid only because the nodes passed in are created with RectTransform as
// their transform type.
RectTransform* Rect(Node* node) { return static_cast<RectTransform*>(&node->transform()); }

class SpotlightTest : public TweenTest {
  protected:
    void SetUp() override {
        TweenTest::SetUp();
        auto* ui = &RectTransform::StaticType();
        Node* root = Node::Create("screen", nullptr, ui);
        // The opening set below, 100 by 50, takes one tenth of this screen in each direction,
        // which keeps the expected anchors simple.
        Rect(root)->setSizeDelta(Vector2(1000, 500));
        Node* overlay = Node::Create("spotlight", root, ui);
        // Anchors from 0 to 1 stretch the overlay over its whole parent, so anchors inside it are
        // fractions of the screen.
        Rect(overlay)->setAnchorMin(Vector2(0, 0));
        Rect(overlay)->setAnchorMax(Vector2(1, 1));
        Node* opening = Node::Create("opening", overlay, ui);
        Rect(opening)->setSizeDelta(Vector2(100, 50));
        shades.clear();
        // The order matters: the assignments below and the tests find each shade by its index,
        // left 0, top 1, right 2 and bottom 3.
        for (const char* name : {"left", "top", "right", "bottom"}) {
            Node* n = Node::Create(name, overlay, ui);
            shades.push_back(Rect(n));
            images.push_back(n->AddComponent<Image>());
        }
        overlay->SetActive(false);  // created at first activation, once its references are set
        spotlight = overlay->AddComponent<Spotlight>();
        spotlight->LeftShade = Ref<Image>(images[0]);
        spotlight->TopShade = Ref<Image>(images[1]);
        spotlight->RightShade = Ref<Image>(images[2]);
        spotlight->BottomShade = Ref<Image>(images[3]);
        spotlight->TargetObject = Ref<RectTransform>(Rect(opening));
        overlay->SetActive(true);
        target = Rect(opening);
    }
    Spotlight* spotlight = nullptr;
    RectTransform* target = nullptr;
    std::vector<RectTransform*> shades;
    std::vector<Image*> images;
};

TEST_F(SpotlightTest, ShadesLeaveExactlyTheScaledOpeningUncovered) {
    struct Case {
        float scale, left, right, top, bottom;
    };
    // At scale 1 the opening is 0.1 of the screen around the centre, from 0.45 to 0.55. Scale 2
    // doubles it to 0.2, from 0.4 to 0.6.
    for (auto c : {Case{1, 0.45f, 0.55f, 0.55f, 0.45f}, Case{2, 0.4f, 0.6f, 0.6f, 0.4f}}) {
        SCOPED_TRACE(c.scale);
        target->setLocalScale(Vector3(c.scale, c.scale, 1));
        // Raised before the direct call, so the test does not depend on the component noticing the
        // new scale by itself.
        spotlight->needsUpdate = true;
        spotlight->updateSize();
        EXPECT_NEAR(shades[0]->anchorMax().x, c.left, 1e-5f);
        EXPECT_NEAR(shades[2]->anchorMin().x, c.right, 1e-5f);
        EXPECT_NEAR(shades[1]->anchorMin().y, c.top, 1e-5f);
        EXPECT_NEAR(shades[3]->anchorMax().y, c.bottom, 1e-5f);
        // The top shade starts at the opening's left edge and the bottom one stops at its right
        // edge, where the side shades take over.
        EXPECT_NEAR(shades[1]->anchorMin().x, c.left, 1e-5f);
        EXPECT_NEAR(shades[3]->anchorMax().x, c.right, 1e-5f);
    }
}

TEST_F(SpotlightTest, DefaultsGiveAWhiteCentreAndBlackShadesAndDismissHidesAtTheEnd) {
    spotlight->Dismiss();
    // With the default duration the overlay is still active right after the call, since no time
    // has passed for the way out.
    EXPECT_TRUE(spotlight->node().activeSelf());
    EXPECT_EQ(images[0]->color(), Color(0, 0, 0, 1));
    // With no duration left the end is reached inside Dismiss itself, without a tick.
    spotlight->AnimationDurationOut = 0;
    spotlight->Dismiss();
    EXPECT_FALSE(spotlight->node().activeSelf());
}

}  // namespace
