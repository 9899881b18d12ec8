/*
 * Checks helpers that work on live scene objects: node paths, layers and child order, canvas
 * rectangles, scroll views, world-space buttons, cards and saved pictures. Most tests share a
 * fixture that sets an 800 by 600 screen, creates one canvas and lays it out, then clears the
 * scene, layout and input state afterwards. Tests add nodes under that canvas or at the top of the
 * scene and force a layout where they need measured positions. The image tests work in a temporary
 * folder and read the results back from disk.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cardtable/cards/KivoCard.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayout.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/GeometryExtensions.h"
#include "util/extensions/SceneExtensions.h"
#include "util/ui/KivoStateColors.h"
#include "util/ui/KivoWorldSpaceButton2D.h"
#include "util/ui/RectTransformExtensions.h"
#include "util/ui/ScrollRectExtensions.h"
#include "util/ui/SourceTargetTextCopy.h"

namespace {

// The fixture is itself a Lifetime, so tests can pass this as the owner of the listeners and
// callbacks they register.
class SceneTest : public ::testing::Test, public Lifetime {
  protected:
    void SetUp() override {
        Input::Reset();
        PointerDispatcher::Reset();
        // The screen size is set before the canvas is created, so that its first layout already
        // uses 800 by 600.
        Camera::SetScreenSize(800, 600);
        SafeArea::ResetStatics();
        canvasNode = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvasNode->AddComponent<Canvas>();
        Canvas::ForceUpdateCanvases();
    }
    // This state is shared by the whole process; anything left here would be seen by the next
    // test.
    void TearDown() override {
        SceneManager::instance().Reset();
        LayoutRebuilder::Reset();
        Input::Reset();
        PointerDispatcher::Reset();
        SafeArea::ResetStatics();
    }
    RectTransform* Rt(const char* name, Node* parent, Vector2 size) {
        Node* n = Node::Create(name, parent, &RectTransform::StaticType());
        auto* rt = n->transformAs<RectTransform>();
        rt->setSizeDelta(size);
        return rt;
    }
    std::string Names(Node& parent) {
        std::string out;
        for (Node* c : parent.children()) out += c->name();
        return out;
    }
    Node* canvasNode = nullptr;
};

TEST(GeometryExtensions, RectanglesAndBoxes) {
    // Rectangles that only share an edge do not intersect, and their intersection is the zero
    // rectangle rather than an empty one at x = 1. Contains, in contrast, accepts equal edges.
    EXPECT_FALSE(RectExtensions::Intersects({0, 0, 1, 1}, {1, 0, 1, 1}));
    EXPECT_EQ(RectExtensions::Intersection({0, 0, 1, 1}, {1, 0, 1, 1}), Rect(0, 0, 0, 0));
    EXPECT_EQ(RectExtensions::Intersection({0, 0, 2, 2}, {1, 1, 2, 2}), Rect(1, 1, 1, 1));
    EXPECT_TRUE(RectExtensions::Contains({0, 0, 3, 3}, {0, 0, 3, 3}));
    // The ratio is height over width, 8 / 2 = 4, and a width of zero gives 0 instead of a
    // division.
    EXPECT_EQ(RectExtensions::AspectRatio({0, 0, 0, 5}), 0);
    EXPECT_EQ(RectExtensions::AspectRatio({0, 0, 2, 8}), 4);
    // The box spans x from 1 to 3. Centred on zero it must reach 3 on both sides, so the x extent
    // becomes 3 while y and z stay 1.
    Bounds b({2, 0, 0}, {2, 2, 2});
    Bounds z = BoundsExtensions::ExpandToZeroCenter(b);
    EXPECT_EQ(z.center, Vector3::zero());
    EXPECT_EQ(z.extents, (Vector3{3, 1, 1}));
    EXPECT_EQ(Vector3Extensions::SetXY(Vector3{1, 2, 3}, 7, 8), (Vector3{7, 8, 3}));
}

TEST_F(SceneTest, PathsActivationLayersAndChildOrder) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B", a);
    Node* c = Node::Create("C", b);
    EXPECT_EQ(KivoUtil::GetFullPath(&c->transform()), "A/B/C");
    EXPECT_EQ(KivoUtil::GetFullPath(&a->transform()), "A");
    std::string builder = "!";
    // The path goes in front of the text the builder already holds.
    EXPECT_EQ(KivoUtil::GetFullPath(&b->transform(), builder), "A/B!");
    EXPECT_EQ(KivoUtil::GetRootTransform(&c->transform()), &a->transform());

    // The flag applies to the first list and its opposite to the second, so b is switched off and
    // c keeps its own flag on even though its parent is now off.
    KivoUtil::SetActiveAndInactiveObjects({b}, {c}, false);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    b->SetActive(true);

    a->setLayer(5);
    b->setLayer(5);
    c->setLayer(3);
    SceneObjectExtensions::SetLayerRecursively(a, "UI");  // already on it: the subtree is left alone
    EXPECT_EQ(c->layer(), 3);
    SceneObjectExtensions::SetLayerRecursively(a, "Default");
    EXPECT_EQ(c->layer(), 0);
    // An unknown layer name logs an error and leaves the layers as they were.
    ExpectError("Layer Nowhere does not exist. Check or add layer.");
    SceneObjectExtensions::SetLayerRecursively(a, "Nowhere");
    EXPECT_EQ(c->layer(), 0);

    Node* parent = Node::Create("P");
    for (const char* n : {"A", "B", "C", "D"}) Node::Create(n, parent);
    TransformExtensions::ReverseChildOrdering(parent->transform());
    EXPECT_EQ(Names(*parent), "DCBA");
    // With an odd number of children the middle one keeps its place.
    Node* odd = Node::Create("O");
    for (const char* n : {"A", "B", "C"}) Node::Create(n, odd);
    TransformExtensions::ReverseChildOrdering(odd->transform());
    EXPECT_EQ(Names(*odd), "CBA");
}

TEST_F(SceneTest, SceneObjectListsHoldEveryActiveObject) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B", a);
    Node* c = Node::Create("C", a);
    Node::Create("D", c);
    // C and E are switched off, which also takes D and F out of the active hierarchy although
    // their own flags stay on.
    c->SetActive(false);
    Node* e = Node::Create("E");
    Node::Create("F", e);
    e->SetActive(false);
    auto names = [](const std::vector<Ref<Node>>& nodes) {
        std::string out;
        for (const Ref<Node>& n : nodes) out += n->name();
        return out;
    };
    // B is listed although it has a parent: this list holds the objects active in the hierarchy,
    // not just the top ones.
    EXPECT_EQ(names(KivoUtil::GetAllRootSceneObjectsInScene()), "CanvasAB");
    // Each found object brings its whole subtree, inactive ones included, so B comes twice.
    EXPECT_EQ(names(KivoUtil::GetAllSceneObjectsInScene()), "CanvasABCDB");
    b->SetActive(false);
    EXPECT_EQ(names(KivoUtil::GetAllRootSceneObjectsInScene()), "CanvasA");
}

TEST_F(SceneTest, FadesWithoutDurationHappenAtOnce) {
    auto* group = canvasNode->AddComponent<CanvasGroup>();
    int done = 0;
    KivoTweenerExtensions::FadeTo(group, 0.25f, true, 0, 0, KivoTweenerExtensions::TweenEasing::Linear,
                                  {this, [&] { ++done; }});
    // No frame is run in this test, so the alpha and the callback count show that the work is done
    // by the time FadeTo returns.
    EXPECT_EQ(group->alpha(), 0.25f);
    KivoTweenerExtensions::FadeTo(group, 0.5f, false, 2, 0, KivoTweenerExtensions::TweenEasing::Linear,
                                  {this, [&] { ++done; }});
    EXPECT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(done, 2);
    // A null group is accepted and ignored.
    KivoTweenerExtensions::FadeTo(static_cast<CanvasGroup*>(nullptr), 1);
}

TEST_F(SceneTest, AnchorsAndPivots) {
    RectTransform* rt = Rt("r", canvasNode, {100, 50});
    RectTransformExtensions::SetAnchor(*rt, AnchorPreset::StretchAll);
    EXPECT_EQ(rt->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rt->anchorMax(), (Vector2{1, 1}));
    // This value matches no change: the upper anchor stays where StretchAll put it.
    RectTransformExtensions::SetAnchor(*rt, static_cast<AnchorPreset>(17));
    EXPECT_EQ(rt->anchorMax(), (Vector2{1, 1}));

    RectTransform* p = Rt("p", canvasNode, {100, 50});
    p->setPivot({0.5f, 0.5f});
    p->setLocalPosition({10, 20, 5});
    RectTransformExtensions::SetPivotAndKeepPosition(*p, {0, 0});
    // Moving the pivot from the centre to the lower left corner shifts it by half the size, 50 and
    // 25: 10 - 50 = -40 and 20 - 25 = -5. Depth is untouched.
    EXPECT_EQ(p->localPosition(), (Vector3{-40, -5, 5}));
}

TEST_F(SceneTest, AnOverlayRectangleMeasuredInTheWorldIsWhatTheWorldCameraSeesOfIt) {
    // The canvas is an overlay, laid out in screen pixels; the UI camera stands elsewhere and must
    // not move the measure. A world camera over (-1004, -3)..(-996, 3) sees the whole window.
    auto* uiCamera = Node::Create("UICamera")->AddComponent<Camera>();
    uiCamera->orthographic = true;
    uiCamera->orthographicSize = 480;
    uiCamera->transform().setPosition({0, 0, -100});
    auto* world = Node::Create("MapCamera")->AddComponent<Camera>();
    world->orthographic = true;
    // Half the height is 3, and at 800 by 600 half the width is 3 * 4 / 3 = 4, which gives the 8
    // by 6 view around x = -1000.
    world->orthographicSize = 3;
    world->transform().setPosition({-1000, 0, -20});
    RectTransform* full = Rt("full", canvasNode, {0, 0});
    RectTransformExtensions::SetAnchor(*full, AnchorPreset::StretchAll);
    RectTransform* lower = Rt("lower", canvasNode, {0, 0});
    lower->setAnchorMin({0, 0});
    lower->setAnchorMax({1, 0.5f});
    lower->setOffsetMin({0, 0});
    lower->setOffsetMax({0, 0});
    Canvas::ForceUpdateCanvases();
    struct Case {
        RectTransform* rect;
        // The lower half of the window covers 300 of 600 pixels, which is 3 of the 6 world units,
        // and starts at the same bottom edge.
        Rect expected;
    } cases[] = {{full, {-1004, -3, 8, 6}}, {lower, {-1004, -3, 8, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect->node().name());
        const Rect r = RectTransformExtensions::GetWorldSpaceRectRelativeToCamera(*c.rect, *uiCamera, *world);
        // Near 1000 a float moves in steps of about 0.00006, so the values are compared with a
        // tolerance.
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST_F(SceneTest, ScrollViewsJumpAndSeeTheirItems) {
    RectTransform* viewRt = Rt("view", canvasNode, {200, 200});
    auto* view = viewRt->node().AddComponent<ScrollView>();
    RectTransform* content = Rt("content", &viewRt->node(), {200, 1000});
    view->content = content;
    view->horizontal = false;
    Canvas::ForceUpdateCanvases();
    view->setNormalizedPosition({0.5f, 1});
    ScrollRectExtensions::ResetToBeginning(*view);
    EXPECT_EQ(view->normalizedPosition(), ScrollRectExtensions::SCROLL_RECT_TOP_LEFT);

    RectTransform* item = Rt("item", &content->node(), {200, 100});
    // Horizontal scrolling is off, so the answer must not move the content sideways.
    EXPECT_EQ(ScrollRectExtensions::GetAnchoredPositionToScrollToItem(*view, *item, {0, 0}).x, 0);
    RectTransform* outside = Rt("outside", canvasNode, {10, 10});
    outside->setAnchoredPosition({1000, 1000});
    // An item outside the scroll view logs an error and counts as not visible, while the view
    // itself counts as visible.
    ExpectError("that is not a child of the scroll rect");
    EXPECT_FALSE(ScrollRectExtensions::isItemVisible(*view, *outside));
    EXPECT_TRUE(ScrollRectExtensions::isItemVisible(*view, *viewRt));  // itself: a warning
}

// A jump lays the list out at once, for the place it answers, and leaves the geometry to the
// drawing: what is drawn next shows the rows where they were laid.
TEST_F(SceneTest, AJumpToAnItemLaysOutNowAndBuildsWhenDrawn) {
    RectTransform* viewRt = Rt("view", canvasNode, {200, 200});
    auto* view = viewRt->node().AddComponent<ScrollView>();
    RectTransform* content = Rt("content", &viewRt->node(), {200, 1000});
    content->node().AddComponent<ColumnLayout>();
    view->content = content;
    view->horizontal = false;
    // The jump brings a late row up past the normal end of the content; unrestricted movement
    // keeps it from being pulled back.
    view->movementType = ScrollMovementType::Unrestricted;
    std::vector<Image*> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(Rt("row", &content->node(), {200, 100})->node().AddComponent<Image>());
    Canvas::ForceUpdateCanvases();
    Canvas* canvas = canvasNode->GetComponent<Canvas>();
    // Reads the vertices the canvas has built, not the transforms, so it shows what was last drawn
    // even after the layout has moved on.
    auto lowestY = [&] {
        float y = Mathf::Infinity;
        for (const UIVertex& v : canvas->vertices()) y = std::min(y, v.position.y);
        return y;
    };
    const float drawnBefore = lowestY();
    const Vector2 start = content->anchoredPosition();

    // A row added just now is placed by the layout before the scroll is measured again.
    RectTransform& last = *rows.back()->rectTransform();
    rows.push_back(Rt("added", &content->node(), {200, 100})->node().AddComponent<Image>());
    const Vector2 end = ScrollRectExtensions::AutoPositionToItem(*view, last, {0, 0}, true);
    EXPECT_EQ(end, content->anchoredPosition());
    EXPECT_GT(end.y - start.y, 100);
    // No canvas update has run since the row was added, so its place one row height below the
    // former last row comes from the layout inside the jump.
    EXPECT_NEAR(rows.back()->rectTransform()->position().y, last.position().y - 100, 1e-3f);
    // The canvas still waits for a rebuild and its vertices are the old ones: positions are
    // current, geometry is not.
    EXPECT_TRUE(Canvas::anyDirty());
    EXPECT_EQ(lowestY(), drawnBefore);

    Canvas::RebuildDirty();
    // The content moved up by the scroll distance, and the new lowest row lies 100 below the old
    // one, hence both terms.
    EXPECT_NEAR(lowestY(), drawnBefore + (end.y - start.y) - 100, 1e-3f);
}

TEST_F(SceneTest, SmallTypes) {
    // Normal, highlighted and disabled are white by default; only the pressed colour is compared
    // with that of a plain ColorBlock.
    ColorBlock block = KivoStateColors{};
    EXPECT_EQ(block.normalColor, Color::white());
    EXPECT_EQ(block.highlightedColor, Color::white());
    EXPECT_EQ(block.disabledColor, Color::white());
    EXPECT_EQ(block.pressedColor, ColorBlock{}.pressedColor);

    auto* source = Rt("s", canvasNode, {10, 10})->node().AddComponent<Label>();
    auto* target = Rt("t", canvasNode, {10, 10})->node().AddComponent<Label>();
    auto* copy = canvasNode->AddComponent<SourceTargetTextCopy>();
    copy->SourceText = source;
    source->setText("hello");
    SceneManager::instance().Update();  // both missing labels would do nothing
    copy->DestinationText = target;
    // The text is copied during the update, so setting the destination alone does not fill it.
    SceneManager::instance().Update();
    EXPECT_EQ(target->text(), "hello");
}

TEST_F(SceneTest, WorldButtonRaisesItsKindOfEvents) {
    Node* n = Node::Create("button");
    auto* button = n->AddComponent<KivoWorldSpaceButton2D>();
    // Each listener adds one letter: small ones for the interactable button and for dragging,
    // capitals for the events raised while it is not interactable.
    std::string log;
    button->AddOnPointerDownListener({this, [&](Vector2) { log += "d"; }});
    button->AddOnPointerUpListener({this, [&](Vector2) { log += "u"; }});
    button->AddOnClickListener({this, [&](Vector2) { log += "c"; }});
    button->AddOnPointerDownWhileNotInteractableListener({this, [&](Vector2) { log += "D"; }});
    button->AddOnPointerUpWhileNotInteractableListener({this, [&](Vector2) { log += "U"; }});
    button->AddOnClickWhileNotInteractableListener({this, [&] { log += "C"; }});
    button->AddDragListener({this, [&](Vector2) { log += "g"; }});
    PointerEvent e;
    auto tap = [&] {
        button->OnPointerDown(e);
        button->OnPointerUp(e);
        button->OnPointerClick(e);
    };
    tap();
    EXPECT_EQ(log, "duc");
    button->OnPointerDown(e);
    // Cancelling between press and release drops the click but not the release, which adds du. The
    // next tap clicks again, so the cancellation lasts for one press only.
    button->CancelButtonClick();
    button->OnPointerUp(e);
    button->OnPointerClick(e);
    tap();
    EXPECT_EQ(log, "ducduduc");
    log.clear();
    button->SetInteractable(false);
    tap();
    button->OnDrag(e);
    // Dragging is reported even though the button is not interactable.
    EXPECT_EQ(log, "DUCg");

    log.clear();
    SafeArea::SetScreenSafeArea({0, 100, 800, 500});  // the first touch (none: 0, 0) lies outside it
    tap();
    EXPECT_EQ(log, "");
    // A press outside the safe area is not recorded, so neither set of listeners hears the release
    // or the click that follows.
    EXPECT_FALSE(button->triggeredPointerDown);

    button->SetButtonState(ButtonState::Highlighted);
    button->SetButtonState(ButtonState::Pressed);
    // Pressed does not replace the current state here; it remains Highlighted.
    EXPECT_EQ(button->currentButtonState, ButtonState::Highlighted);
    button->SetColorBlockForText(0, ColorBlock{});  // no texts: nothing
}

TEST_F(SceneTest, CardObjectsMapToTheirNumbers) {
    EXPECT_EQ(KivoUtil::MapCardToNumber(nullptr), -1);
    auto* card = Node::Create("card")->AddComponent<KivoCard>();
    card->rank = KivoCard::Rank::Queen;
    card->suit = KivoCard::Suit::Clubs;
    Ref<KivoCard> ref(card);
    // A queen of clubs is 12 + 2 * 13 = 38, the same numbering as for a plain rank and suit.
    EXPECT_EQ(KivoUtil::MapCardToNumber(ref), 38);
    // The reference outlives the card and must notice its destruction: it then maps to -1, just
    // like null.
    Destroy(&card->node());
    EXPECT_EQ(KivoUtil::MapCardToNumber(ref), -1);
}

TEST_F(TempFolderTest, SavedImagesTakeTheirFormatsExtension) {
    Shared<Texture> texture = Texture::Create(2, 2);
    bool ok = false;
    Lifetime owner;
    // The extension in the path is replaced by that of the chosen format, so photo.jpeg becomes
    // photo.png here and photo.jpg below. The flag is read right after the call, so the callback
    // must have run by then.
    KivoUtil::SaveOutImage((temp / "photo.jpeg").string(), KivoUtil::KivoImageFormats::PNG, *texture,
                           {&owner, [&](bool success) { ok = success; }});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(std::filesystem::exists(temp / "photo.png"));
    // The callback may be left out.
    KivoUtil::SaveOutImage((temp / "photo.jpeg").string(), KivoUtil::KivoImageFormats::JPG, *texture, nullptr);
    EXPECT_TRUE(std::filesystem::exists(temp / "photo.jpg"));
}

// A picture was written over the old one in place: with the disk full the old one was lost and the
// new one never came.
TEST_F(TempFolderTest, ASavedImageThatFindsNoRoomLeavesTheOldOneWhole) {
    const std::filesystem::path small = temp / "small";
    std::filesystem::create_directories(small);
    // Mounting needs rights that many machines do not grant, so the test is skipped when the
    // command fails.
    if (std::system(("mount -t tmpfs -o size=64k tmpfs " + small.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    // Unmounts on each way out of the test, before the fixture is torn down. It is declared ahead
    // of the reading stream and so destroyed after it; a file still open would keep the mount
    // busy.
    struct Unmount {
        std::string path;
        ~Unmount() { std::system(("umount " + path).c_str()); }
    } unmount{small.string()};
    const std::filesystem::path photo = small / "photo.png";
    const std::string old(4000, 'o');
    // The temporary stream is closed at the end of the statement, so the old picture is written
    // out before the filler takes the rest.
    std::ofstream(photo, std::ios::binary) << old;
    // One megabyte into 64 kilobytes: the write stops when the space is used up, and the stream's
    // failure is ignored on purpose.
    std::ofstream(small / "filler", std::ios::binary) << std::string(1 << 20, 'f');
    // Noise, so that the picture cannot fit in what the old one would give back.
    Shared<Texture> texture = Texture::Create(64, 64);
    // The 64 by 64 pixels carry 12288 bytes of random colour, which hardly compress, against the
    // 4000 bytes of the old file.
    Random random(1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texture->SetPixel(
                x, y, Color32(uint8_t(random.Next(256)), uint8_t(random.Next(256)), uint8_t(random.Next(256)), 255));
    // Starts as true, so the check below passes only if the callback really reports the failure.
    bool ok = true;
    Lifetime owner;
    ExpectError("No space left");
    KivoUtil::SaveOutImage(photo.string(), KivoUtil::KivoImageFormats::PNG, *texture,
                           {&owner, [&](bool success) { ok = success; }});
    EXPECT_FALSE(ok);
    std::ifstream in(photo, std::ios::binary);
    // Compared as a plain condition, so a failure does not print thousands of characters.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == old) << "the old picture is kept";
}

}  // namespace
