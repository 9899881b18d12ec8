// The events hub through a change of the screen's size: it covers the table whole, as when it opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "support/ScreenShapes.h"
#include "support/Testing.h"

namespace {

class HubResizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override { SceneManager::instance().Reset(); }
};

// x min, y min, x max, y max of a rectangle in the world.
std::array<float, 4> Extent(const RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    std::array<float, 4> e{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        e[0] = std::min(e[0], p.x), e[1] = std::min(e[1], p.y);
        e[2] = std::max(e[2], p.x), e[3] = std::max(e[3], p.y);
    }
    return e;
}

// A phone's layout on a 4:3 window on its side has a panel wider than the screen, and is scaled down to fit it;
// the layout's own reset on a resize took back the size that scale needs, and the hub's backdrop covered only
// the middle of the screen, the table showing around it.
TEST_F(HubResizeTest, AScaledDownLayoutStillCoversTheScreenAfterAResize) {
    Node* screen = Node::Create("Screen", nullptr, &RectTransform::StaticType());
    screen->AddComponent<Canvas>();
    screen->transformAs<RectTransform>()->setSizeDelta({2731, 2048});
    Node* node = Instantiate(*Template::Load("events/hub/EventsHub"), screen);
    auto* hub = node ? node->GetComponent<KivoEventsHubController>() : nullptr;
    ASSERT_TRUE(hub);
    const KivoLayout landscape = kShapes[1].layout, supported{1, -1, -1, -1};
    hub->Init(&landscape, &supported);
    Canvas::ForceUpdateCanvases();
    KivoEventsHubElements* layout = hub->currentlyDisplayedElement();
    ASSERT_TRUE(layout);
    auto* rect = layout->node().transformAs<RectTransform>();
    ASSERT_LT(rect->localScale().x, 1.0f) << "the panel fits unscaled: the case is not made";
    const std::array<float, 4> room = Extent(*screen->transformAs<RectTransform>());
    for (int resize = 0; resize < 2; ++resize) {
        SCOPED_TRACE(resize);
        if (resize) hub->HandleScreenSizeChanged(landscape);
        Canvas::ForceUpdateCanvases();
        const std::array<float, 4> covered = Extent(*rect);
        EXPECT_LE(covered[0], room[0] + 0.5f);
        EXPECT_LE(covered[1], room[1] + 0.5f);
        EXPECT_GE(covered[2], room[2] - 0.5f);
        EXPECT_GE(covered[3], room[3] - 0.5f);
    }
}

}  // namespace
