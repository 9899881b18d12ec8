/*
 * Writes small templates into a temporary folder, loads them as content and checks where the
 * instantiated rectangles end up. The content roots and the scene manager are shared by the whole
 * process, so the fixture points the roots at the folder and puts them back afterwards. Files must
 * be written before the loader is reloaded, and reloaded before a template is fetched. The last
 * test needs no markup and clones a live subtree instead.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"

namespace {
// Markup under a 400x200 panel whose pivot is a corner or an edge, not its centre.
class LoaderPlacement : public TempFolderTest {
  protected:
    void SetUp() override {
        Resources::SetRoots({temp.path().string()});
        std::filesystem::create_directories(temp / "probe");
        std::ofstream(temp / "probe/Chip.xml")
            << "<Template transform=\"RectTransform\" size=\"40,20\" x=\"5\" y=\"7\"><Node name=\"dot\" "
               "size=\"10,10\" anchor=\"top-left\"/></Template>";
    }
    // The roots are restored before the reload, so that the reload works on the normal content and
    // not on the temporary folder.
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Replaces the same panel file on each call, which is why a reload has to come before the
    // fetch. The stream is a temporary that closes at the end of its statement, so the file is
    // complete by then. Returns null if the template does not load; otherwise the node is the
    // template's root, with the body beneath it.
    Node* Build(const std::string& body) {
        std::ofstream(temp / "probe/Panel.xml", std::ios::trunc)
            << "<Template transform=\"RectTransform\">" << body << "</Template>";
        ContentLoader::instance().Reload();
        auto tpl = Template::Load("probe/Panel");
        return tpl ? Instantiate(tpl) : nullptr;
    }
    // The centre of a node's rectangle in the panel's space, whose origin is the panel's lower left.
    static Vector2 Centre(Node* panel, const char* path) {
        auto* rt = panel->Find(path)->transformAs<RectTransform>();
        // Corners 0 and 2 are opposite, so their average is the centre. Measuring from the panel's
        // corner and not its position keeps the parent's pivot out of the result.
        auto c = rt->GetWorldCorners();
        auto* prt = panel->transformAs<RectTransform>();
        Vector3 lowerLeft = prt->GetWorldCorners()[0];
        return {(c[0].x + c[2].x) / 2 - lowerLeft.x, (c[0].y + c[2].y) / 2 - lowerLeft.y};
    }
};
}  // namespace

TEST_F(LoaderPlacement, ChildrenKeepTheirAnchoredPlaceWhateverTheParentPivot) {
    // The expected centres stay the same for the four pivots. A loader that placed children
    // relative to the pivot would agree with them only for the centred one.
    for (const char* pivot : {"0,0", "1,1", "0.5,1", "0.5,0.5"}) {
        SCOPED_TRACE(pivot);
        Node* panel =
            Build(std::string("<Node name=\"panel\" transform=\"RectTransform\" size=\"400,200\" pivot=\"") + pivot +
                  "\">"
                  "<Node name=\"plain\" size=\"20,20\"/>"
                  "<Node name=\"moved\" size=\"20,20\" x=\"30\" y=\"-10\"/>"
                  "<Node name=\"corner\" size=\"20,20\" anchor=\"bottom-left\" x=\"10\" y=\"10\"/>"
                  "<Node name=\"fill\" anchor=\"stretch\"><Node name=\"inner\" size=\"20,20\"/></Node>"
                  "<Use name=\"chip\" template=\"probe/Chip\"/>"
                  "</Node>");
        ASSERT_NE(panel, nullptr);
        Node* p = panel->Find("panel");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Centre(p, "plain"), Vector2(200, 100));
        EXPECT_EQ(Centre(p, "moved"), Vector2(230, 90));
        // The child's own lower-left corner sits at (10, 10), and half its size of 20 brings the
        // centre to (20, 20).
        EXPECT_EQ(Centre(p, "corner"), Vector2(20, 20));
        EXPECT_EQ(Centre(p, "fill"), Vector2(200, 100));
        EXPECT_EQ(Centre(p, "fill/inner"), Vector2(200, 100));
        // A used template keeps the place its root was given, and its own children theirs.
        EXPECT_EQ(Centre(p, "chip"), Vector2(205, 107));
        // From the chip's centre, half its width to the left and half its height up reach its
        // top-left corner. Half the dot's size goes back inwards, which gives (190, 112).
        EXPECT_EQ(Centre(p, "chip/dot"), Vector2(205 - 20 + 5, 107 + 10 - 5));
        // Clears this round's instance before the next pivot is built.
        SceneManager::instance().Reset();
    }
}

// Instantiating a template under a live parent places it as a <Use> would: the root from its
// anchors, and everything beneath against the root's new rectangle.
TEST_F(LoaderPlacement, InstantiatedTemplateIsPlacedLikeAUsedOne) {
    std::ofstream(temp / "probe/Bar.xml")
        << "<Template transform=\"RectTransform\" anchor=\"top-stretch\" size=\"0,100\" y=\"-20\">"
           "<Node name=\"slot\" anchor=\"left\" size=\"40,40\" x=\"140\"/>"
           "<Node name=\"band\" anchor=\"stretch\" offsetMin=\"10,0\" offsetMax=\"-10,0\">"
           "<Node name=\"end\" anchor=\"right\" size=\"20,20\" x=\"-5\"/></Node>"
           "</Template>";
    ContentLoader::instance().Reload();
    Node* parent = Node::Create("parent", nullptr, &RectTransform::StaticType());
    auto* prt = parent->transformAs<RectTransform>();
    // The width is far from the zero written in the template. A band placed before its root was
    // stretched would come out with the wrong width.
    prt->setSizeDelta({2048, 400});
    for (bool use : {false, true}) {
        SCOPED_TRACE(use ? "used" : "instantiated");
        Node* bar = nullptr;
        if (use) {
            Node* panel = Build("<Use name=\"bar\" template=\"probe/Bar\"/>");
            ASSERT_NE(panel, nullptr);
            // The panel is resized after its template was instantiated, so the bar has to follow
            // the new width to reach 2048.
            panel->transformAs<RectTransform>()->setSizeDelta({2048, 400});
            bar = panel->Find("bar");
        } else {
            bar = Instantiate(Template::Load("probe/Bar"), parent);
        }
        ASSERT_NE(bar, nullptr);
        auto* rt = bar->transformAs<RectTransform>();
        EXPECT_EQ(rt->anchoredPosition(), Vector2(0, -20));
        EXPECT_EQ(rt->size(), Vector2(2048, 100));
        EXPECT_EQ(bar->Find("slot")->transformAs<RectTransform>()->anchoredPosition(), Vector2(140, 0));
        // The offsets take 10 from either side: 2048 - 20 = 2028.
        EXPECT_EQ(bar->Find("band")->transformAs<RectTransform>()->size(), Vector2(2028, 100));
        EXPECT_EQ(bar->Find("band/end")->transformAs<RectTransform>()->anchoredPosition(), Vector2(-5, 0));
        auto corners = bar->Find("slot")->transformAs<RectTransform>()->GetWorldCorners();
        auto pc = prt->GetWorldCorners();
        // Compared only for the instantiated bar, because the used one hangs under its own panel
        // and not under this parent.
        if (!use) EXPECT_EQ(corners[0].x - pc[0].x, 140);
    }
}

// A live subtree instantiated with its world place kept still re-places what is beneath it.
TEST_F(LoaderPlacement, WorldPlacedCloneKeepsItsPlaceAndRePlacesItsChildren) {
    Node* a = Node::Create("a", nullptr, &RectTransform::StaticType());
    a->transformAs<RectTransform>()->setSizeDelta({600, 300});
    // The corner pivot puts the source's centre away from the spot its anchors would give it under
    // the other parent, so keeping the world position is a real demand.
    a->transformAs<RectTransform>()->setPivot({0, 0});
    Node* b = Node::Create("b", nullptr, &RectTransform::StaticType());
    b->transformAs<RectTransform>()->setSizeDelta({1000, 500});
    Node* src = Node::Create("src", a, &RectTransform::StaticType());
    auto* srt = src->transformAs<RectTransform>();
    srt->setAnchors({0, 0}, {1, 1});
    srt->setSizeDelta({0, 0});
    Node* dot = Node::Create("dot", src, &RectTransform::StaticType());
    auto* drt = dot->transformAs<RectTransform>();
    drt->setAnchors({1, 1}, {1, 1});
    drt->setSizeDelta({10, 10});
    drt->setAnchoredPosition({-30, -40});
    Vector3 world = srt->position();
    Node* clone = Instantiate(*src, b, true);
    EXPECT_EQ(clone->transform().position(), world);
    // Stretched anchors follow the new parent, so the clone grows from 600 by 300 to 1000 by 500
    // although its position is kept.
    EXPECT_EQ(clone->transformAs<RectTransform>()->size(), Vector2(1000, 500));
    // With centred pivots, a dot left at its old local position (270, 110) would be (-230, -140)
    // from the new corner at (500, 250). It has to be placed again to stay at (-30, -40).
    EXPECT_EQ(clone->Find("dot")->transformAs<RectTransform>()->anchoredPosition(), Vector2(-30, -40));
}
