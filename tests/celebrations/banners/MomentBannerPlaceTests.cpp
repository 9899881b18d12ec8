// The banner that names a moment of a trick stands in the header's bar, over the trick's north cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/Testing.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"

namespace {

struct Span {
    float bottom, top;
};

Span SpanOf(const Node& n) {
    auto* rect = n.transformAs<RectTransform>();
    EXPECT_NE(rect, nullptr) << n.name();
    if (!rect) return {};
    auto c = rect->GetWorldCorners();
    Span s{c[0].y, c[0].y};
    for (const auto& p : c) s.bottom = std::min(s.bottom, p.y), s.top = std::max(s.top, p.y);
    return s;
}

class MomentBannerPlace : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
};

// Through the whole clip, while the banner can be seen, its ribbon keeps a margin under the window's top
// edge and ends above the foot of the bar, and its stars stay inside the window: the banner is not cut
// off at the top and leaves the north seat's cards under the bar in sight.
TEST_F(MomentBannerPlace, TheRibbonAndItsStarsStandInsideTheHeadersBarThroughTheClip) {
    struct Layout {
        const char* header;
        Vector2 screen;
    };
    const Layout layouts[] = {
        {"ui/menus/HeaderPhonePortrait", {2048, 3641}},
        {"ui/menus/HeaderPhoneLandscape", {3641, 2048}},
        {"ui/menus/HeaderTablet", {2731, 2048}},
    };
    constexpr float kMargin = 12;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.header);
        Node* header = Instantiate(Template::Load(layout.header), nullptr);
        ASSERT_NE(header, nullptr);
        Node* bar = header->Find("headerToggle/bar");
        ASSERT_NE(bar, nullptr);
        const float barHeight = bar->transformAs<RectTransform>()->sizeDelta().y;
        ASSERT_GT(barHeight, 100);

        Node* screen = Node::Create("Screen", nullptr, &RectTransform::StaticType());
        screen->transformAs<RectTransform>()->setSizeDelta(layout.screen);
        const float top = layout.screen.y / 2;
        Node* made = Instantiate(Template::Load("celebrations/banners/MomentBanner"), screen);
        ASSERT_NE(made, nullptr);
        Node* anim = made->Find("anim");
        ASSERT_NE(anim, nullptr);
        auto* player = anim->GetComponent<ClipPlayer>();
        ASSERT_NE(player, nullptr);
        auto* group = anim->GetComponent<CanvasGroup>();
        ASSERT_NE(group, nullptr);
        Node* ribbon = made->Find("anim/content/ribbon");
        ASSERT_NE(ribbon, nullptr);
        ASSERT_TRUE(player->Play());
        int seen = 0;
        for (int frame = 0; frame < 60 * 3 && player->isPlaying(); ++frame) {
            player->Step(1 / 60.0f);
            if (group->alpha() < 0.5f) continue;
            ++seen;
            const Span r = SpanOf(*ribbon);
            EXPECT_LE(r.top, top - kMargin) << "frame " << frame;
            EXPECT_GE(r.bottom, top - barHeight) << "frame " << frame;
            for (const char* star : {"star1", "star2", "star3", "star4"}) {
                Node* s = made->Find(std::string("anim/content/stars/") + star);
                ASSERT_NE(s, nullptr) << star;
                EXPECT_LE(SpanOf(*s).top, top) << star << " frame " << frame;
            }
        }
        EXPECT_GT(seen, 60);
    }
}
}  // namespace
