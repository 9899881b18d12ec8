// Layout descriptors and the multi-layout pattern: which variants are made for a device, which
// one shows for a screen, and the scroll-view rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoNativeAdsDisplay.h"
#include "ui/views/KivoScrollViewElements.h"

namespace {
// Adds nothing of its own: it gives the view template a concrete component type that AddComponent
// can create in these tests.
class TestMultiView : public KivoMultiLayoutUI<KivoMultiLayoutElementBase> {
    CORVANE_OBJECT(TestMultiView, Behaviour)
};
}  // namespace
REFLECT(TestMultiView) {}

namespace {
// The same for the embedded kind of view, whose variants may already stand as children of its own
// node.
class TestEmbeddedView : public KivoEmbeddedMultiLayoutUI<KivoMultiLayoutElementBase> {
    CORVANE_OBJECT(TestEmbeddedView, Behaviour)
};
}  // namespace
REFLECT(TestEmbeddedView) {}

namespace {
// Builds a template in memory, with no file behind it. The name matters, because a clone is named
// after it with "(Clone)" added, and that is what Made() reports.
Shared<Template> Variant(const char* name, KivoLayout layout) {
    auto root = Node::CreateDetached(name, &RectTransform::StaticType());
    // The descriptor has to be set here, as the root is moved into the template right after and is
    // no longer usable through this variable.
    root->AddComponent<KivoMultiLayoutElementBase>()->_layoutType = layout;
    return MakeShared<Template>(std::move(root));
}

// Gives each test a view under a canvas, with Init not yet called. A test fills layoutPrefabs
// first and then calls Init, which decides from that list what to make.
class MultiLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before the first node is created, so the scene below is built on reset statics.
        StaticReset::RunAll();
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        Node* n = Node::Create("View", canvas, &RectTransform::StaticType());
        view = n->AddComponent<TestMultiView>();
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // Names of the instances in the order they stand in instancedLayouts, so one comparison checks
    // both which variants were made and in what order.
    std::vector<std::string> Made() const {
        std::vector<std::string> names;
        for (auto& e : view->instancedLayouts) names.push_back(e->node().name());
        return names;
    }
    TestMultiView* view = nullptr;
    // The first field is the device and the second the orientation. The variants below use device
    // 1 for a phone and 2 for a tablet, orientation 1 for portrait and 2 for landscape.
    const KivoLayout phonePortrait{1, 1, 2, 2};
    // A field of -1 is left open and matches any value. This one names the device alone, so a
    // landscape variant can be made while the phone is still upright.
    const KivoLayout phone{1, -1, -1, -1};
};
}  // namespace

// Fields are compared one by one: -1 matches anything, device 3 matches both 1 and 2, and other
// values must be equal. {1,-1,-1,1} fails against {1,1,2,2} on the last field alone, 1 against 2.
TEST(KivoLayoutTest, MatchingRule) {
    struct Case {
        KivoLayout a, b;
        bool match;
    };
    for (const Case& c : {Case{{3, -1, -1, -1}, {1, 1, 2, 2}, true}, Case{{3, -1, -1, -1}, {2, 2, 1, 2}, true},
                          Case{{1, 1, 2, 2}, {2, -1, -1, -1}, false}, Case{{1, -1, -1, 1}, {1, 1, 2, 2}, false},
                          Case{{-1, -1, -1, -1}, {2, 2, 1, 1}, true}}) {
        EXPECT_EQ(KivoLayout::IsMatch(c.a, c.b), c.match) << c.a.device << c.a.platform << " vs " << c.b.device;
    }
    // Two absent layouts are no match, although they are equal as pointers.
    EXPECT_FALSE(KivoLayout::IsMatch(nullptr, nullptr));
    // With no clip to take a length from, the duration is the tween's.
    KivoPresentationParameter clipless(Shared<AnimationClip>{}, 0);
    clipless.tweenDuration = 0.7f;
    EXPECT_FLOAT_EQ(clipless.GetDuration(), 0.7f);
}

TEST_F(MultiLayoutTest, PhoneMakesPhoneAndBothDeviceVariants) {
    view->layoutPrefabs = {Variant("phone", {1, -1, -1, -1}), Variant("tablet", {2, -1, -1, -1}),
                           Variant("both", {3, -1, -1, -1})};
    view->Init(&phonePortrait, &phone);
    EXPECT_EQ(Made(), (std::vector<std::string>{"both(Clone)", "phone(Clone)"}));  // reverse of the list
    // Init also drops the templates that do not fit the device, so the tablet's entry is gone from
    // the list of three.
    EXPECT_EQ(view->layoutPrefabs.size(), 2u);
    EXPECT_EQ(view->currentlyDisplayedElement()->node().name(), "both(Clone)");  // made first wins
    // Index 1 is the phone variant. It fits the screen as well, but only one variant is active at
    // a time.
    EXPECT_FALSE(view->instancedLayouts[1]->node().activeSelf());
}

// Device 2 does not match device 1, yet the lone template is still made, kept in the list and
// shown, so the view does not come up empty.
TEST_F(MultiLayoutTest, OnlyTabletTemplateIsTheFallbackOnAPhone) {
    view->layoutPrefabs = {Variant("tablet", {2, -1, -1, -1})};
    view->Init(&phonePortrait, &phone);
    EXPECT_EQ(Made(), (std::vector<std::string>{"tablet(Clone)"}));
    EXPECT_EQ(view->layoutPrefabs.size(), 1u);
    EXPECT_TRUE(view->currentlyDisplayedElement()->node().activeSelf());
}

TEST_F(MultiLayoutTest, RotationSwitchesVariantOrFallsBackToTheLast) {
    view->layoutPrefabs = {Variant("landscape", {1, 2, -1, -1}), Variant("portrait", {1, 1, -1, -1})};
    // Both variants fit device 1 and both are made. Reverse order puts portrait at index 0 and
    // landscape at index 1.
    view->Init(&phonePortrait, &phone);
    EXPECT_EQ(view->currentlyDisplayedElement()->node().name(), "portrait(Clone)");
    view->HandleScreenSizeChanged(KivoLayout{1, 2, 2, 2});
    EXPECT_EQ(view->currentlyDisplayedElement()->node().name(), "landscape(Clone)");
    // Index 0 is the portrait variant, which must be switched off when landscape takes over.
    EXPECT_FALSE(view->instancedLayouts[0]->node().activeSelf());
    view->HandleScreenSizeChanged(KivoLayout{1, 4, 2, 2});  // nothing matches: the last one made
    EXPECT_EQ(view->currentlyDisplayedElement(), view->instancedLayouts.back().get());
    EXPECT_TRUE(view->currentlyDisplayedElement()->node().activeSelf());

    // The lookup returns a template and not an instance, so the name below has no "(Clone)". Only
    // the orientation decides here, since the last two fields of both templates are open.
    const auto eligible =
        KivoLayout::GetEligiblePrefabForLayout<KivoMultiLayoutElementBase>(view->layoutPrefabs, KivoLayout{1, 2, 1, 2});
    ASSERT_TRUE(eligible);
    EXPECT_EQ(eligible->root().name(), "landscape");
    int visited = 0;
    view->ForEachLayout([&](KivoMultiLayoutElementBase&) { ++visited; });
    // Calling an empty std::function would throw, so ForEachLayout has to leave it uncalled. The
    // count stays at the 2 visits of the call before.
    view->ForEachLayout(std::function<void(KivoMultiLayoutElementBase&)>{});
    EXPECT_EQ(visited, 2);
}

// A template loaded from a file can have its layout read from the markup before its nodes exist.
// This checks that a variant for another device is turned down at that stage, and that one the
// markup cannot answer for is built and asked instead.
TEST_F(MultiLayoutTest, AVariantForAnotherDeviceIsNeverMadeFromItsFile) {
    TempFolder temp;
    // The roots are global, so they are kept here and put back at the end of the test.
    const std::vector<std::string> roots = Resources::roots();
    Resources::SetRoots({temp.path().string()});
    std::filesystem::create_directories(temp / "v");
    auto write = [&](const char* name, const char* layout) {
        std::ofstream(temp / "v" / (std::string(name) + ".xml"))
            << "<Template transform=\"RectTransform\"><KivoMultiLayoutElementBase>" << layout
            << "</KivoMultiLayoutElementBase><Node name=\"inside\" transform=\"RectTransform\"/></Template>";
    };
    write("tablet", "<_layoutType device=\"2\"/>");
    write("phone", "<_layoutType device=\"1\" orientation=\"-1\"/>");
    // With no _layoutType at all the element keeps its default layout, which the phone accepts.
    write("any", "");
    // A style might say it: made to be asked.
    std::ofstream(temp / "v" / "styled.xml")
        << "<Template transform=\"RectTransform\"><Style name=\"covering\" _isCovering=\"true\"/>"
           "<KivoMultiLayoutElementBase style=\"covering\"><_layoutType device=\"2\"/></KivoMultiLayoutElementBase>"
           "</Template>";
    // Has to follow both the change of roots and the writing of the files, so that the loads below
    // find them.
    ContentLoader::instance().Reload();
    const Shared<Template> tablet = Template::Load("v/tablet"), phoneOne = Template::Load("v/phone"),
                           any = Template::Load("v/any"), styled = Template::Load("v/styled");
    ASSERT_TRUE(tablet && phoneOne && any && styled);
    view->layoutPrefabs = {tablet, phoneOne, any, styled};
    view->Init(&phonePortrait, &phone);
    EXPECT_EQ(Made(), (std::vector<std::string>{"any(Clone)", "phone(Clone)"}));
    EXPECT_FALSE(tablet->built()) << "the tablet's variant was made on a phone";
    // The style could set fields of the element, so this template is built to learn its layout.
    // Its device is 2, so it is still missing from Made().
    EXPECT_TRUE(styled->built());
    EXPECT_TRUE(styled->root().GetComponent<KivoMultiLayoutElementBase>()->isCovering());
    // The file gives only device and orientation; the peek reports the two fields it does not
    // mention as -1.
    EXPECT_EQ(kivo_multilayout_detail::PeekLayout(*phoneOne, KivoMultiLayoutElementBase::StaticType()),
              (KivoLayout{1, -1, -1, -1}));
    // No value means that the markup alone cannot tell, which is different from a layout that does
    // not match.
    EXPECT_EQ(kivo_multilayout_detail::PeekLayout(*styled, KivoMultiLayoutElementBase::StaticType()), std::nullopt);
    SceneManager::instance().Reset();
    Resources::SetRoots(roots);
    ContentLoader::instance().Reload();
}

// Covers how long a peeked layout holds: as long as the Template object it was read for, whatever
// happens to the file meanwhile.
TEST_F(MultiLayoutTest, AVariantsFileIsPeekedOnceForTheTemplateLoadedFromIt) {
    TempFolder temp;
    const std::vector<std::string> roots = Resources::roots();
    Resources::SetRoots({temp.path().string()});
    std::filesystem::create_directories(temp / "v");
    auto write = [&](const char* name, const char* device) {
        std::ofstream(temp / "v" / (std::string(name) + ".xml"))
            << "<Template transform=\"RectTransform\"><KivoMultiLayoutElementBase><_layoutType device=\"" << device
            << "\"/></KivoMultiLayoutElementBase></Template>";
    };
    write("tablet", "2");
    write("phone", "1");
    ContentLoader::instance().Reload();
    const Shared<Template> tablet = Template::Load("v/tablet"), phoneOne = Template::Load("v/phone");
    ASSERT_TRUE(tablet && phoneOne);
    // Runs the same templates through a fresh view on each call. The list is taken by value
    // because Init removes entries from it.
    auto made = [&](std::vector<Shared<Template>> prefabs) {
        Node* n = Node::Create("Again", view->node().parent(), &RectTransform::StaticType());
        auto* again = n->AddComponent<TestMultiView>();
        again->layoutPrefabs = std::move(prefabs);
        again->Init(&phonePortrait, &phone);
        std::vector<std::string> names;
        for (auto& e : again->instancedLayouts) names.push_back(e->node().name());
        return names;
    };
    EXPECT_EQ(made({tablet, phoneOne}), std::vector<std::string>{"phone(Clone)"});
    // The template goes on making the tree it was loaded with, so its layout is not read again.
    write("tablet", "1");
    // Read again, the file would now say device 1 and the tablet variant would appear here too.
    EXPECT_EQ(made({tablet, phoneOne}), std::vector<std::string>{"phone(Clone)"});
    // Asked before root() below, which needs the tree.
    EXPECT_FALSE(tablet->built());
    EXPECT_EQ(tablet->root().GetComponent<KivoMultiLayoutElementBase>()->layoutType().device, 2);
    // Loaded again, the file says it anew.
    ContentLoader::instance().Reload();
    const Shared<Template> reloaded = Template::Load("v/tablet");
    ASSERT_TRUE(reloaded && reloaded != tablet);
    // The new Template object reads device 1 from the changed file, so both variants fit and come
    // out in reverse of the list.
    EXPECT_EQ(made({reloaded, phoneOne}), (std::vector<std::string>{"phone(Clone)", "tablet(Clone)"}));
    SceneManager::instance().Reset();
    Resources::SetRoots(roots);
    ContentLoader::instance().Reload();
}

TEST_F(MultiLayoutTest, ScrollViewRowsAreReused) {
    Node* n = Node::Create("Scroll", &view->node(), &RectTransform::StaticType());
    auto* rows = n->AddComponent<KivoScrollViewElements>();
    Node* content = Node::Create("content", n, &RectTransform::StaticType());
    Node* row = Node::Create("row", content, &RectTransform::StaticType());
    // The row under the content is the pattern that the other rows are copied from. Init hides it,
    // so it never shows as an entry itself.
    rows->scrollViewTemplate = Ref<Label>(row->AddComponent<Label>());
    rows->scrollViewLayout = Ref<RectTransform>(content->transformAs<RectTransform>());
    rows->Init();
    EXPECT_FALSE(row->activeSelf());
    rows->LoadEntries({"1", "2", "3", "4", "5", "6", "7", "8"});
    // Five entries after eight: the first five views get new texts and the other three are
    // switched off but kept, so createdViews still holds 8.
    rows->LoadEntries({"a", "b", "c", "d", "e"});
    ASSERT_EQ(rows->createdViews.size(), 8u);
    int active = 0;
    for (auto& l : rows->createdViews) active += l->node().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 5);
    EXPECT_EQ(rows->createdViews[4]->text(), "e");
    rows->LoadEntries({"1", "2", "3", "4", "5", "6", "7", "8"});
    // Growing back to eight takes the three hidden views into use again and makes no new ones.
    EXPECT_EQ(rows->createdViews.size(), 8u);
}

TEST(NativeAdsDisplayTest, WithoutASourceNothingDisplaysOrWasClicked) {
    // This test has no fixture, so it resets the statics and, at its end, the scene by itself.
    StaticReset::RunAll();
    EXPECT_FALSE(KivoNativeAdsDisplay::shouldDisplay());
    EXPECT_FALSE(KivoNativeAdsDisplay::nativeAdWasClicked());
    KivoNativeAdsDisplay::NativeAdClicked();  // no source: nothing to tell
    KivoNativeAdsDisplay::setDisplaying(true);
    Node* n = Node::Create("NativeAd");
    // Hide has two effects, both checked below: it switches the node off and clears the shared
    // displaying flag that was set just before.
    n->AddComponent<KivoNativeAdsDisplay>()->Hide();
    EXPECT_FALSE(n->activeSelf());
    EXPECT_FALSE(KivoNativeAdsDisplay::displaying());
    SceneManager::instance().Reset();
}

TEST_F(MultiLayoutTest, EmbeddedVariantsAreUsedInPlace) {
    Node* n = Node::Create("Embedded", &view->node(), &RectTransform::StaticType());
    auto* embedded = n->AddComponent<TestEmbeddedView>();
    Node* inside = Node::Create("portrait", n, &RectTransform::StaticType());
    // This child is the portrait variant already in place. Its descriptor equals that of the
    // portrait template below, and so it stands in for a clone of that one.
    auto* own = inside->AddComponent<KivoMultiLayoutElementBase>();
    own->_layoutType = KivoLayout{1, 1, -1, -1};
    embedded->layoutPrefabs = {Variant("landscape", {1, 2, -1, -1}), Variant("portrait", {1, 1, -1, -1})};
    embedded->Init(&phonePortrait, &phone);
    ASSERT_EQ(embedded->instancedLayouts.size(), 2u);
    EXPECT_EQ(embedded->instancedLayouts[0].get(), own);  // not copied
    EXPECT_EQ(embedded->currentlyDisplayedElement(), own);
    // The child that was there plus one clone for landscape; a copied portrait would make it 3.
    EXPECT_EQ(n->childCount(), 2u);
}

// A box taller or wider than the window is shown smaller as a whole, centred and clear of the edges by the
// margin; one that fits is left as laid out, and a window grown back shows the box at full size again. A box placed
// otherwise than in the middle is left to its template.
TEST(FitBoxToRoomTest, ABoxLargerThanTheRoomIsScaledToFitCentred) {
    StaticReset::RunAll();
    Node* roomNode = Node::Create("Room", nullptr, &RectTransform::StaticType());
    auto* room = roomNode->transformAs<RectTransform>();
    // With both anchors on one point the size delta is the size itself, so setting it below sets
    // the window.
    room->setAnchorMin({0.5f, 0.5f});
    room->setAnchorMax({0.5f, 0.5f});
    Node* layoutNode = Node::Create("Layout", roomNode, &RectTransform::StaticType());
    auto* layout = layoutNode->transformAs<RectTransform>();
    // Anchors from 0 to 1 with no size delta make the layout as large as the room, whatever the
    // window is.
    layout->setAnchorMin({0, 0});
    layout->setAnchorMax({1, 1});
    layout->setSizeDelta({0, 0});
    Node* boxNode = Node::Create("Box", layoutNode, &RectTransform::StaticType());
    auto* box = boxNode->transformAs<RectTransform>();
    box->setAnchorMin({0.5f, 0.5f});
    box->setAnchorMax({0.5f, 0.5f});
    box->setSizeDelta({1880, 3000});

    // The expected scale is the smaller of (width - 120) / 1880 and (height - 120) / 3000, at most
    // 1. For 2732x2732 height decides: 2612 / 3000 is about 0.871. For 1500x3641 width decides:
    // 1380 / 1880 is about 0.734. For 2048x3641 both are above 1, so the box keeps its full size.
    struct Case {
        Vector2 window;
        float scale;
    };
    // Square, a 3:4 and a 16:9 window upright, then square again and back to 16:9.
    for (const Case& c : {Case{{2732, 2732}, (2732 - 120) / 3000.0f}, Case{{2048, 2731}, (2731 - 120) / 3000.0f},
                          Case{{2048, 3641}, 1}, Case{{1500, 3641}, (1500 - 120) / 1880.0f}, Case{{2048, 3641}, 1}}) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        room->setSizeDelta(c.window);
        // The layout is not reset between cases, so each call starts from the scale the last one
        // left. The results must depend on the window alone and not pile up.
        kivo_multilayout_detail::FitBoxToRoom(layout, box);
        EXPECT_NEAR(layout->localScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(layout->localScale().y, c.scale, 1e-4f);
        // The layout still covers the window, and the box stands in its middle, within it.
        const auto covered = layout->GetWorldCorners();
        // A scaled layout has to be laid out larger to go on covering the window: at scale 0.871
        // it needs a width of about 3138 to span 2732.
        EXPECT_NEAR(covered[0].x, -c.window.x / 2, 0.5f);
        EXPECT_NEAR(covered[2].y, c.window.y / 2, 0.5f);
        const auto corners = box->GetWorldCorners();
        // The room is centred on the origin, so opposite corners of a centred box add up to zero.
        EXPECT_NEAR(corners[0].x + corners[2].x, 0, 0.5f);
        EXPECT_NEAR(corners[0].y + corners[2].y, 0, 0.5f);
        EXPECT_GE(corners[0].y, -c.window.y / 2);
        EXPECT_LE(corners[2].y, c.window.y / 2);
        EXPECT_GE(corners[0].x, -c.window.x / 2);
    }

    // A box hanging from its top, as a template that scales its own panel has it, is left to that template.
    room->setSizeDelta({2732, 2048});
    // At this window the height would ask for 1928 / 3000, about 0.64, so a scale of 1 shows that
    // the pivot alone keeps the box from being fitted.
    box->setPivot({0.5f, 0.9f});
    kivo_multilayout_detail::FitBoxToRoom(layout, box);
    EXPECT_EQ(layout->localScale(), (Vector3{1, 1, 1}));
    box->setPivot({0.5f, 0.5f});

    // A layout sized on purpose is left so while its box fits.
    room->setSizeDelta({2048, 3641});
    layout->setLocalScale({1, 1, 1});
    // The box fits this window, so nothing needs scaling, and the inset of 100 must survive the
    // call instead of being set back to 0.
    layout->setSizeDelta({-100, 0});
    kivo_multilayout_detail::FitBoxToRoom(layout, box);
    EXPECT_EQ(layout->sizeDelta(), (Vector2{-100, 0}));
    SceneManager::instance().Reset();
}
