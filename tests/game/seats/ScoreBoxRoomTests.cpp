// The score popup and the game results stand the partnerships' score boxes under a header band, and
// each box carries its avatars, with a trophy's crown, above its top edge; the league match's versus
// wash is scaled with the table and must still reach the screen's edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"

namespace {

// Edges in world coordinates, with y growing upwards, so boxes from different parents can be
// compared directly.
struct Box {
    float left, bottom, right, top;
};

Box BoxOf(const Node& n) {
    auto* rect = n.transformAs<RectTransform>();
    // The function returns a value, so it cannot use ASSERT. It records the failure and hands back
    // an all-zero box.
    EXPECT_NE(rect, nullptr) << n.name();
    if (!rect) return {};
    auto c = rect->GetWorldCorners();
    // Starts from a real corner; starting from zero would stretch every box to the origin.
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        // Taking the extremes of all the corners makes the result independent of their order and
        // of any rotation.
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at 10
// and another starting at 10 are apart.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

class ScoreBoxRoomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        // The roots must be set before the reload, which then loads from these directories.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        // Puts the relative roots back and reloads, so that later tests in the same process do not
        // inherit this fixture's paths.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // A parentless rectangle of the given size, under which a template is laid out as on a screen
    // of that size.
    Node* Screen(Vector2 size) {
        Node* root = Node::Create("Screen", nullptr, &RectTransform::StaticType());
        root->transformAs<RectTransform>()->setSizeDelta(size);
        return root;
    }
};

// What a box takes on screen: itself and its avatar row, up to the top of the crown that a trophy adds.
Box WithAvatars(Node& box) {
    Box b = BoxOf(box);
    Node* crown = box.Find("avatars/leftReward/crown");
    EXPECT_NE(crown, nullptr) << box.name();
    // Only the top edge grows. The crown's width plays no part in the overlap checks.
    if (crown) b.top = std::max(b.top, BoxOf(*crown).top);
    return b;
}

TEST_F(ScoreBoxRoomTest, AvatarsAndTrophiesStandClearOfTheHeaderAndOfTheOtherBox) {
    struct Layout {
        const char* path;
        Vector2 screen;
        std::vector<std::vector<const char*>> pages;  // the boxes shown together
        // Null for the score popups, which skips the trophy and rematch checks.
        const char* trophy;
        // The default serves the rows that leave it out; the landscape and tablet results nest
        // their crest one level deeper and name it.
        const char* crest = "panel/crest";
    };
    const Layout layouts[] = {
        {"game/results/MidGameScorePortrait", {2048, 3641}, {{"panel/allyBox", "panel/themBox"}}, nullptr},
        {"game/results/MidGameScoreLandscape", {3641, 2048}, {{"panel/allyBox", "panel/themBox"}}, nullptr},
        {"game/results/GameResultsPortrait",
         {2048, 3641},
         {{"panel/pageOne/oneAlly", "panel/pageOne/oneThem"}, {"panel/pageTwo/twoAlly", "panel/pageTwo/twoThem"}},
         "panel/pageTwo/podium/trophy"},
        {"game/results/GameResultsLandscape",
         {3641, 2048},
         {{"panel/body/pageOne/oneAlly", "panel/body/pageOne/oneThem"},
          {"panel/body/pageTwo/twoAlly", "panel/body/pageTwo/twoThem"}},
         "panel/body/pageTwo/podium/trophy",
         "panel/body/crest"},
        {"game/results/GameResultsTablet",
         {2731, 2048},
         {{"panel/body/pageOne/oneAlly", "panel/body/pageOne/oneThem"},
          {"panel/body/pageTwo/twoAlly", "panel/body/pageTwo/twoThem"}},
         "panel/body/pageTwo/podium/trophy",
         "panel/body/crest"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.path);
        // Each layout gets a fresh screen of its own size, so none is measured in another's space.
        Node* made = Instantiate(Template::Load(layout.path), Screen(layout.screen));
        ASSERT_NE(made, nullptr);
        Node* crest = made->Find(layout.crest);
        ASSERT_NE(crest, nullptr);
        // The crest's lower edge is taken as the bottom of the header, the limit for every box and
        // crown.
        const float band = BoxOf(*crest).bottom;
        for (const auto& page : layout.pages) {
            std::vector<Box> boxes;
            for (const char* path : page) {
                SCOPED_TRACE(path);
                Node* box = made->Find(path);
                ASSERT_NE(box, nullptr);
                boxes.push_back(WithAvatars(*box));
                EXPECT_LT(boxes.back().top, band);
            }
            // Each page lists exactly two boxes, and a missing one has already ended the test, so
            // both indexes exist. Boxes of different pages are never compared.
            EXPECT_FALSE(Overlap(boxes[0], boxes[1]));
            // The podium belongs to the second page only, which is recognised by the path of its
            // first box.
            if (layout.trophy && std::string(page[0]).find("pageTwo") != std::string::npos) {
                Node* trophy = made->Find(layout.trophy);
                ASSERT_NE(trophy, nullptr);
                for (const Box& b : boxes) EXPECT_FALSE(Overlap(BoxOf(*trophy), b));
                // A rematch's line sits between the podium's boxes and the buttons, touching neither.
                std::string subtitlePath = layout.crest;
                // Replaces the last "crest" in the path, so the subtitle is sought beside the
                // crest at either depth: "panel/body/crest" becomes "panel/body/rematchSubtitle".
                subtitlePath.replace(subtitlePath.rfind("crest"), 5, "rematchSubtitle");
                Node* subtitle = made->Find(subtitlePath);
                ASSERT_NE(subtitle, nullptr);
                const Box line = BoxOf(*subtitle);
                for (const Box& b : boxes) EXPECT_GT(b.bottom, line.top + 1) << "boxes over the rematch line";
                // Looked up from the subtitle's parent, so the same path serves both nesting
                // depths.
                Node* next = subtitle->parent()->Find("buttons/next");
                ASSERT_NE(next, nullptr);
                // The margin of one unit absorbs rounding: with the button's top at 300, the
                // line's bottom must lie above 299.
                EXPECT_GT(line.bottom, BoxOf(*next).top - 1) << "rematch line over the buttons";
            }
        }
    }
}

TEST_F(ScoreBoxRoomTest, TheVersusWashCoversTheScreenWhenScaledWithTheTable) {
    // Both groups are tried in both templates, four cases in all, each on the wide screen.
    for (const char* path : {"game/seats/PlayerHUDsPortrait", "game/seats/PlayerHUDsLandscape"})
        for (const char* group : {"vsPortrait", "vsLandscape"}) {
            SCOPED_TRACE(std::string(path) + " " + group);
            Node* screen = Screen({3641, 2048});
            Node* made = Instantiate(Template::Load(path), screen);
            ASSERT_NE(made, nullptr);
            Node* vs = made->Find(group);
            ASSERT_NE(vs, nullptr);
            // The smallest scale and largest lift the tables give it.
            vs->transform().setLocalScale({0.9f, 0.9f, 1});
            // The lift is 0.02 * 2048 = 40.96 units, which pulls the wash's lower edge up while
            // the scale shrinks it from all sides.
            vs->transformAs<RectTransform>()->setAnchoredPosition({0, 0.02f * 2048});
            Node* wash = vs->Find("wash");
            ASSERT_NE(wash, nullptr);
            // For a wash centred on its group, the bottom is the hardest edge: it must reach (1024
            // + 40.96) / 0.9, about 1183 units, below the centre before scaling. The width needs
            // 3641 / 0.9, about 4046 units.
            const Box covered = BoxOf(*wash), all = BoxOf(*screen);
            // Meeting the screen's edge exactly is enough; reaching past it is allowed.
            EXPECT_LE(covered.left, all.left);
            EXPECT_GE(covered.right, all.right);
            EXPECT_LE(covered.bottom, all.bottom);
            EXPECT_GE(covered.top, all.top);
        }
}

}  // namespace
