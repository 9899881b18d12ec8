/*
 * Feeds made-up mouse input to the pointer dispatcher and checks which nodes get which events, in
 * what order. Small behaviours write each event they receive to one shared log, and the tests
 * compare that log with an expected list. The fixture's helpers feed one input, advance the clock
 * by a sixtieth of a second and let the dispatcher process it, so one helper call is one frame.
 * Other checks ask the dispatcher for its raycast hits directly. Input, dispatcher and scene are
 * static state shared between tests, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace {
// One log for every behaviour below, so that the order of events between different nodes can be
// checked too. SetUp empties it.
std::vector<std::string> gLog;

/// Logs every pointer event it gets, with its node's name.
class PointerRecorder : public Behaviour,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler {
    CORVANE_OBJECT(PointerRecorder, Behaviour)
  public:
    void Log(const char* what) { gLog.push_back(std::string(what) + " " + node().name()); }
    void OnPointerDown(PointerEvent&) override { Log("down"); }
    void OnPointerUp(PointerEvent&) override { Log("up"); }
    void OnPointerClick(PointerEvent&) override { Log("click"); }
    void OnPointerEnter(PointerEvent&) override { Log("enter"); }
    void OnPointerExit(PointerEvent&) override { Log("exit"); }
};

/// Destroys its own node when pressed.
class SelfDestroyer : public Behaviour, public PointerDownHandler, public PointerClickHandler {
    CORVANE_OBJECT(SelfDestroyer, Behaviour)
  public:
    void OnPointerDown(PointerEvent&) override {
        gLog.push_back("down " + node().name());
        // The name is logged before this call, while the node can still be read.
        Destroy(&node());
    }
    // Nothing is expected to reach this. It is here so that a click sent to the node after its
    // destruction would show in the log.
    void OnPointerClick(PointerEvent&) override { gLog.push_back("click " + node().name()); }
};

/// Switches the dispatcher off from its click, as a screen that opens and takes the input away does.
class InputTaker : public Behaviour, public PointerClickHandler, public PointerExitHandler {
    CORVANE_OBJECT(InputTaker, Behaviour)
  public:
    void OnPointerClick(PointerEvent&) override {
        gLog.push_back("click " + node().name());
        // This runs while the dispatcher is still delivering the click, so the press is ended from
        // inside its own release.
        PointerDispatcher::setEnabled(false);
    }
    void OnPointerExit(PointerEvent&) override { gLog.push_back("exit " + node().name()); }
};

// Logs drags only. It handles no press, release or click, so those events pass it by and go to
// whichever other node handles them.
class DragRecorder : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
    CORVANE_OBJECT(DragRecorder, Behaviour)
  public:
    void Log(const char* what) { gLog.push_back(std::string(what) + " " + node().name()); }
    void OnBeginDrag(PointerEvent&) override { Log("begin"); }
    void OnDrag(PointerEvent&) override { Log("drag"); }
    void OnEndDrag(PointerEvent&) override { Log("end"); }
};
}  // namespace

// None of the four behaviours has fields, so the bodies are empty.
REFLECT(PointerRecorder) {}
REFLECT(DragRecorder) {}
REFLECT(SelfDestroyer) {}
REFLECT(InputTaker) {}

namespace {
// Gives each test a 200 by 200 screen seen by one camera at z -100. With the pixel-perfect view
// one world unit covers one pixel, so world (x, y) is at screen (100 + x, 100 + y). A smaller z is
// nearer to the camera.
class DispatchFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        gLog.clear();
        Input::Reset();
        PointerDispatcher::Reset();
        Camera::SetScreenSize(200, 200);
        Node* cam = Node::Create("Camera");
        cam->transform().setLocalPosition({0, 0, -100});
        auto* c = cam->AddComponent<Camera>();
        c->orthographic = true;
        c->pixelPerfect = true;
        // Screen (100, 100) is the world origin.
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Input::Reset();
        PointerDispatcher::Reset();
    }
    // Makes a node with a square collider centred on it. The position is set in world space, also
    // when a parent is given. The default size of 40 reaches 20 units each way, so a box at the
    // origin covers 80 to 120 on the screen.
    Node* Box(const char* name, Vector3 at, Node* parent = nullptr, float size = 40) {
        Node* n = Node::Create(name, parent);
        n->transform().setPosition(at);
        n->AddComponent<BoxCollider2D>()->size = {size, size};
        return n;
    }
    // Input has to be fed before this call, since the dispatcher works on the state of the frame
    // begun here. The clock moves first, so that each frame has a later time than the one before.
    void Frame() {
        now += 1.0 / 60;
        Input::BeginFrame(now);
        PointerDispatcher::Process();
    }
    void Down(Vector2 p) {
        Input::FeedMouseButton(0, true, p);
        Frame();
    }
    void Move(Vector2 p) {
        Input::FeedMouseMove(p);
        Frame();
    }
    void Up(Vector2 p) {
        Input::FeedMouseButton(0, false, p);
        Frame();
    }
    double now = 0;
};
}  // namespace

TEST_F(DispatchFixture, EventsBubbleToTheNearestHandlerAndClickAfterUp) {
    Node* card = Box("Card", {0, 0, 0});
    card->AddComponent<PointerRecorder>();
    Box("Face", {0, 0, -1}, card, 20);  // nearer, with no handler of its own

    // The pointer hits Face, which handles nothing, so the events go up to its parent Card.
    // Releasing also ends the hover, hence the exit after the click and the fresh enter at the
    // next press.
    Down({100, 100});
    Up({102, 100});
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter Card", "down Card", "up Card", "click Card", "exit Card"}));

    gLog.clear();
    Down({100, 100});
    // 80 pixels from the centre, far outside Card's 20. Card gets its exit now but still gets the
    // release, because it took the press.
    Move({180, 180});
    Up({180, 180});
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter Card", "down Card", "exit Card", "up Card"}))
        << "released elsewhere: no click";
}

TEST_F(DispatchFixture, NearestColliderWinsAndRaycastsAreOrdered) {
    Node* back = Box("Back", {0, 0, 10});
    back->AddComponent<PointerRecorder>();
    // Moved 5 to the side, Front spans x from -15 to 25 and still covers the origin. It is about
    // 100 units from the camera, Back about 110.
    Node* front = Box("Front", {5, 0, 0});
    front->AddComponent<PointerRecorder>();

    std::vector<RaycastResult> hits;
    PointerDispatcher::RaycastAll({100, 100}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node->name(), "Front");
    EXPECT_EQ(hits[1].node->name(), "Back");
    EXPECT_LT(hits[0].distance, hits[1].distance);

    Down({100, 100});
    Up({100, 100});
    // Entry 0 is the enter, so the press is entry 1.
    EXPECT_EQ(gLog[1], "down Front");

    front->SetActive(false);
    EXPECT_EQ(PointerDispatcher::RaycastTop({100, 100}).node->name(), "Back");
    // World (-90, -90), where neither box reaches.
    EXPECT_FALSE(PointerDispatcher::RaycastTop({10, 10}).isValid());

    // A camera drawn later (higher depth) puts what it sees on top, however far.
    front->SetActive(true);
    Node* overlayCam = Node::Create("Overlay camera");
    overlayCam->transform().setLocalPosition({0, 0, -100});
    auto* c = overlayCam->AddComponent<Camera>();
    c->orthographic = true;
    c->pixelPerfect = true;
    c->depth = 1;
    // The second camera sees layer 5 only, and Back is put on that layer. Front stays visible to
    // the first camera alone.
    c->cullingMask = 1u << 5;
    back->setLayer(5);
    // The list still holds the two hits from before. A size of 2 afterwards also shows that the
    // call replaces its contents instead of adding to them.
    PointerDispatcher::RaycastAll({100, 100}, hits);
    ASSERT_EQ(hits.size(), 2u) << "seen by both cameras, counted once";
    EXPECT_EQ(hits[0].node->name(), "Back");
    EXPECT_EQ(hits[0].camera.get(), c);
}

TEST_F(DispatchFixture, DragsPastTheThresholdTakeThePointer) {
    Node* list = Box("List", {0, 0, 0}, nullptr, 150);
    list->AddComponent<DragRecorder>();
    Node* row = Box("Row", {0, 0, -1}, list, 40);
    row->AddComponent<PointerRecorder>();
    // Row lies on List and takes the press, while List is the one that handles drags. The moves
    // below are 5 pixels, under the threshold of 10, and then 30, over it.
    PointerDispatcher::setDragThreshold(10);

    Down({100, 100});
    Move({105, 100});
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter Row", "down Row"})) << "within the threshold";
    // 30 pixels up is also outside Row, which reaches 20, so Row gets its exit. Once the drag
    // begins on List, Row gets its release early and no click follows.
    Move({100, 130});
    Move({100, 140});
    Up({100, 140});
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter Row", "down Row", "exit Row", "begin List", "up Row", "drag List",
                                              "drag List", "end List"}));
}

TEST_F(DispatchFixture, SwitchingOffLetsGoWithoutAClick) {
    Node* card = Box("Card", {0, 0, 0});
    card->AddComponent<PointerRecorder>();
    Down({100, 100});
    // Switching off in mid-press sends the release and the exit at once, without a click. The
    // release and the press fed after it add nothing to the log.
    PointerDispatcher::setEnabled(false);
    EXPECT_FALSE(PointerDispatcher::IsPointerDown(0));
    Up({100, 100});
    Down({100, 100});
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter Card", "down Card", "up Card", "exit Card"}));
    // The switch is static, so it is put back on for whatever runs next.
    PointerDispatcher::setEnabled(true);
}

TEST_F(DispatchFixture, UIGraphicsCoverColliders) {
    Node* card = Box("Card", {0, 0, 0});
    card->AddComponent<PointerRecorder>();
    Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    Node* popup = Node::Create("Popup", canvas, &RectTransform::StaticType());
    popup->AddComponent<Image>();
    popup->AddComponent<PointerRecorder>();
    // 20 by 20 around the middle of the screen, so the popup covers 90 to 110 and leaves Card's
    // outer ring open.
    popup->transformAs<RectTransform>()->setSizeDelta({20, 20});
    // Brings the canvas up to date with the new size before the first raycast asks about it.
    Canvas::ForceUpdateCanvases();

    RaycastResult top = PointerDispatcher::RaycastTop({100, 100});
    ASSERT_TRUE(top.isValid());
    EXPECT_EQ(top.node->name(), "Popup");
    EXPECT_TRUE(top.isUI);
    Down({100, 100});
    EXPECT_TRUE(PointerDispatcher::IsPointerOverUI(0));
    Up({100, 100});
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter Popup", "down Popup", "up Popup", "click Popup", "exit Popup"}));
    // 15 pixels above the centre is past the popup's 10 but within Card's 20.
    EXPECT_EQ(PointerDispatcher::RaycastTop({100, 115}).node->name(), "Card") << "outside the popup";
}

TEST_F(DispatchFixture, AHandlerThatDestroysItsNodeEndsThePressSafely) {
    Node* card = Box("Card", {0, 0, 0});
    card->AddComponent<PointerRecorder>();
    Node* bomb = Box("Bomb", {0, 0, -1}, card, 20);
    bomb->AddComponent<SelfDestroyer>();
    // Bomb has no enter handler, so the enter goes up to Card, while the press goes to Bomb, the
    // nearest node that handles it.
    Down({100, 100});
    // Lets the pending destruction take effect between the press and the next move.
    SceneManager::instance().EndOfFrame();
    Move({101, 100});
    Up({101, 100});
    // The pointer stays within Card, so there is no second enter. Card did not take the press, so
    // it gets no release or click, just the exit when the button goes up.
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter Card", "down Bomb", "exit Card"}));
}

TEST_F(DispatchFixture, AClickThatSwitchesTheDispatcherOffEndsItsOwnPressSafely) {
    Node* button = Box("Button", {0, 0, 0});
    button->AddComponent<InputTaker>();
    Down({100, 100});
    Up({100, 100});
    EXPECT_FALSE(PointerDispatcher::IsPointerDown(0));
    // The click appears once and the exit once, although both the handler and the release end the
    // same press.
    EXPECT_EQ(gLog, (std::vector<std::string>{"click Button", "exit Button"}));
    Down({100, 100});
    EXPECT_EQ(gLog.size(), 2u) << "switched off, the dispatcher takes no press";
    PointerDispatcher::setEnabled(true);
}

// The top hit is found without listing the rest: it must be the first of the whole list wherever
// the pointer stands, over canvases one above another, clips, groups and colliders.
TEST_F(DispatchFixture, TheTopHitIsTheFirstOfEveryHit) {
    Box("Back", {-20, 0, 10}, nullptr, 120);
    Box("Front", {30, 30, 0});
    // Makes a rectangle of the given size, placed relative to its parent. With centred rectangles,
    // the position is the offset between the two centres.
    auto ui = [](const char* name, Node* parent, Vector2 at, Vector2 size) {
        Node* n = Node::Create(name, parent, &RectTransform::StaticType());
        auto* rt = n->transformAs<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(at);
        return n;
    };
    Node* lower = Node::Create("Lower", nullptr, &RectTransform::StaticType());
    lower->AddComponent<Canvas>();
    Node* upper = Node::Create("Upper", nullptr, &RectTransform::StaticType());
    upper->AddComponent<Canvas>()->setSortingOrder(1);
    ui("wide", lower, {0, -40}, {180, 40})->AddComponent<Image>();
    // Overlaps "wide" but is not a raycast target, so a hit there has to go through to what lies
    // below.
    ui("see-through", lower, {0, -40}, {60, 60})->AddComponent<Image>()->raycastTarget = false;
    Node* view = ui("view", lower, {-50, 40}, {60, 60});
    view->AddComponent<RectMask>();
    // Row is wider than the view that clips it: it spans screen x 20 to 120, the view only 20 to
    // 80. The part beyond the view must not be hit.
    ui("row", view, {20, 0}, {100, 30})->AddComponent<Image>();
    Node* faded = ui("faded", upper, {40, -40}, {50, 50});
    faded->AddComponent<Image>();
    // The image is drawn above the lower canvas, but its group lets raycasts through.
    faded->AddComponent<CanvasGroup>()->setBlocksRaycasts(false);
    ui("badge", upper, {-10, -30}, {30, 30})->AddComponent<Image>();
    Node* inner = ui("inner", lower, {60, 60}, {50, 50});
    inner->AddComponent<Image>();
    auto* sorting = inner->AddComponent<Canvas>();
    // A canvas inside Lower that sorts by its own order. With 2 it stands above Upper's 1,
    // although its parent canvas is below Upper.
    sorting->overrideSorting = true;
    sorting->setSortingOrder(2);
    ui("innerBadge", inner, {0, 0}, {20, 20})->AddComponent<Image>();
    Canvas::ForceUpdateCanvases();

    auto sweep = [] {
        // A grid of 26 by 26 points, both edges of the screen included. Steps of 8 are exact in
        // floating point, so 200 is reached.
        for (float x = 0; x <= 200; x += 8)
            for (float y = 0; y <= 200; y += 8) {
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
                std::vector<RaycastResult> all;
                PointerDispatcher::RaycastAll({x, y}, all);
                const RaycastResult top = PointerDispatcher::RaycastTop({x, y});
                // A failed ASSERT leaves only this lambda, so the test goes on after it. Having a
                // top hit must agree with a non-empty list before front() may be read.
                ASSERT_EQ(top.isValid(), !all.empty());
                if (all.empty()) continue;
                EXPECT_EQ(top.node.get(), all.front().node.get());
                EXPECT_EQ(top.source.get(), all.front().source.get());
                EXPECT_EQ(top.camera.get(), all.front().camera.get());
                EXPECT_EQ(top.depth, all.front().depth);
                EXPECT_EQ(top.isUI, all.front().isUI);
            }
    };
    sweep();
    // Changes not yet drawn: the canvases are walked for their lists by the hit tests.
    ui("added", upper, {-60, -60}, {40, 40})->AddComponent<Image>();
    // Moves the clip together with the row inside it, so the second sweep would notice a clip
    // rectangle kept from the first.
    view->transformAs<RectTransform>()->setAnchoredPosition({-40, 50});
    Canvas::UpdateAll(0, 0, false);
    sweep();
}
