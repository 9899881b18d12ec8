// The view stack: order of a view's hooks, dismiss rules, covering views, immediate dismissal and
// the layout the screen asks for.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {
// All views of a test write their hooks here as label plus hook name, so one comparison also
// checks the order between views, not just within one. It outlives a single test, so SetUp empties
// it; some tests also clear it midway to compare only what follows.
std::vector<std::string> journal;

// Records its hooks instead of drawing anything. Its flags are set by a test before the view is
// shown, and they choose how it answers the manager.
class TestView : public Behaviour, public KivoIPresentableUIView, public KivoIFullScreenCover {
    CORVANE_OBJECT(TestView, Behaviour)
  public:
    std::string label;
    bool covering = false;
    bool backAnswer = false;
    // Makes the first hook throw after it has written its entry, so the journal still shows that
    // the hook was reached.
    bool throwOnShow = false;
    // Null unless the test wants a tween. Without parameters a show or a dismissal runs through
    // both of its hooks inside the manager's call, so such tests need neither a tween manager nor
    // ticks.
    Shared<KivoPresentationParams> params;

    void ViewWillBeShown() override {
        journal.push_back(label + ".willShow");
        if (throwOnShow) throw std::runtime_error("show failed");
    }
    void ViewWasShown() override { journal.push_back(label + ".wasShown"); }
    void ViewWillBeDismissed() override { journal.push_back(label + ".willDismiss"); }
    void ViewWasDismissed() override { journal.push_back(label + ".wasDismissed"); }
    bool HandleBackButtonPressed() override {
        journal.push_back(label + ".back");
        // The answer is handed back through the manager, while the journal entry tells which view
        // was asked. Both are needed, since a false alone could also mean that no view was asked.
        return backAnswer;
    }
    KivoPresentationParams* GetPresentationParams() override { return params.get(); }
    Transform* GetPresentationTarget() override { return nullptr; }
    bool IsCovering() override { return covering; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};

// Adds a dimmer to the recording view. Taps are counted rather than written to the journal, so
// they don't disturb comparisons of the hook order.
class DimmedView : public TestView, public KivoIDimmableView {
    CORVANE_OBJECT(DimmedView, TestView)
  public:
    Ref<KivoBackgroundDimmer> ownDimmer;
    bool tabletOnly = false;
    int dimmerTaps = 0;
    KivoBackgroundDimmer* dimmer() override { return ownDimmer.get(); }
    bool onlyDimTablet() override { return tabletOnly; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override { ++dimmerTaps; }
};

// Has no behaviour of its own: tests look only at whether its node is active after the stack has
// covered or uncovered it.
class TestHud : public Behaviour, public KivoIPersistentUI {
    CORVANE_OBJECT(TestHud, Behaviour)
};
}  // namespace

REFLECT(TestView) {}
REFLECT(DimmedView) {}
REFLECT(TestHud) {}

class ViewStackTest : public ::testing::Test {
  protected:
    // Static state is reset before any node is made, and the screen size is set before the
    // manager's first update, so each test starts from the same 1080 x 1920 portrait screen. The
    // manager's DoUpdate is not called here, so its first frame is still to come when a test
    // begins.
    void SetUp() override {
        StaticReset::RunAll();
        journal.clear();
        Camera::SetScreenSize(1080, 1920);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        manager = root->AddComponent<KivoUIManagerBase>();
        manager->DoFirstUpdate();
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    // Makes a view under the manager's own node and leaves it switched off, so that an active node
    // later proves the show switched it on. With withTween the view gets default presentation
    // parameters, and the test should call StartTweens before showing it.
    TestView* View(const char* label, bool withTween = false) {
        Node* n = Node::Create(label, &manager->node(), &RectTransform::StaticType());
        auto* v = n->AddComponent<TestView>();
        v->label = label;
        if (withTween) v->params = MakeShared<KivoPresentationParams>();
        n->SetActive(false);
        return v;
    }
    // A popup as its template makes it: the dimmer's sheet left tinted and off, nothing started yet.
    DimmedView* Dimmed(const char* label) {
        Node* n = Node::Create(label, &manager->node(), &RectTransform::StaticType());
        auto* v = n->AddComponent<DimmedView>();
        v->label = label;
        v->params = MakeShared<KivoPresentationParams>();
        Node* d = Node::Create("dimmer", n, &RectTransform::StaticType());
        Node* sheet = Node::Create("sheet", d, &RectTransform::StaticType());
        auto* image = sheet->AddComponent<Image>();
        image->setColor({0, 0, 0, 0.4f});
        // Starting from a tinted but disabled sheet lets a test tell the dimmer's own work from
        // the template's: it has to enable the sheet and also replace the alpha of 0.4.
        image->setEnabled(false);
        v->ownDimmer = Ref<KivoBackgroundDimmer>(d->AddComponent<KivoBackgroundDimmer>());
        v->ownDimmer->target = Ref<Graphic>(image);
        n->SetActive(false);
        return v;
    }
    // Kept out of SetUp because many tests show views without parameters and need no tween
    // manager. Call it before the first tweened show.
    void StartTweens() {
        Node* n = Node::Create("Tweens");
        tweens = n->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
    }
    // Advances in fixed steps of 0.05 s, tweens first and then the manager, so the manager sees
    // the tweens' new state within the same step. Tick(0.05f) makes one step and Tick(0.1f) two;
    // longer spans may gain a step from float rounding, so tests leave slack in their times.
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            if (tweens) tweens->DoUpdate({0.05f, 0.05f});
            manager->DoUpdate({0.05f, 0.05f});
        }
    }

    KivoUIManagerBase* manager = nullptr;
    KivoTweenManager* tweens = nullptr;
};

TEST_F(ViewStackTest, HooksRunInOrderAndAnExceptionDoesNotStopTheShow) {
    TestView* a = View("a");
    a->throwOnShow = true;
    ExpectError("show failed");
    manager->ShowView(a);
    EXPECT_TRUE(a->node().activeSelf());
    EXPECT_TRUE(manager->IsViewDisplayed(a));
    EXPECT_TRUE(manager->DismissView(a));
    EXPECT_FALSE(a->node().activeSelf());
    // The entry for wasShown after the throwing willShow is the point: the exception ends that
    // hook only, and the rest of the show and the later dismissal still run.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.willShow", "a.wasShown", "a.willDismiss", "a.wasDismissed"}));
    EXPECT_FALSE(manager->IsViewDisplayed());
}

TEST_F(ViewStackTest, DismissRefusalsAndOrderMode) {
    TestView* a = View("a");
    TestView* b = View("b");
    EXPECT_FALSE(manager->DismissView(a));  // not displayed
    manager->ShowView(a);
    manager->ShowView(b);
    manager->ShowView(a);  // already on the stack: nothing
    EXPECT_EQ(manager->GetDisplayedViews().size(), 2u);
    // The same call with default arguments succeeds below, so the refusal comes from the last
    // argument and from b lying on top of a.
    EXPECT_FALSE(manager->DismissView(a, {}, {}, true, false));  // order mode, not on top
    EXPECT_TRUE(manager->IsViewDisplayed(a));
    int dismissed = 0;
    manager->OnViewDismissed += KivoEvent<>::Listener::Unowned([&] { ++dismissed; });
    EXPECT_TRUE(manager->DismissView(a));  // where it lies
    EXPECT_EQ(manager->GetTopmostUI(), b);
    EXPECT_EQ(dismissed, 1);
}

// Covering switches off the nodes of the view below and of the persistent HUD, and dismissing the
// cover switches both on again. The HUD takes part only because it was added with
// AddPersistentView.
TEST_F(ViewStackTest, CoveringViewHidesWhatLiesBelowAndTheHud) {
    Node* hudNode = Node::Create("Hud", &manager->node());
    auto* hud = hudNode->AddComponent<TestHud>();
    manager->AddPersistentView(hud);
    TestView* a = View("a");
    TestView* cover = View("cover");
    cover->covering = true;
    manager->ShowView(a);
    EXPECT_TRUE(hudNode->activeSelf());
    manager->ShowView(cover);
    EXPECT_FALSE(a->node().activeSelf());
    EXPECT_FALSE(hudNode->activeSelf());
    EXPECT_TRUE(cover->node().activeSelf());
    manager->DismissView(cover);
    EXPECT_TRUE(a->node().activeSelf());
    EXPECT_TRUE(hudNode->activeSelf());
}

TEST_F(ViewStackTest, DismissAllImmediatelyGoesBottomFirst) {
    StartTweens();
    TestView* a = View("a", true);
    TestView* b = View("b", true);
    TestView* c = View("c", true);
    for (TestView* v : {a, b, c}) manager->ShowView(v);
    // Showing b completed a's show and showing c completed b's, so those entries are dropped here
    // and only c's show is still open.
    journal.clear();
    // No Tick follows, so every hook compared below must have run inside this call, although the
    // views have tweens.
    manager->DismissAllViewsImmediately();
    // c was still coming in: its show completes where it stands before it goes.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.willDismiss", "a.wasDismissed", "b.willDismiss", "b.wasDismissed",
                                                 "c.wasShown", "c.willDismiss", "c.wasDismissed"}));
    EXPECT_FALSE(manager->IsViewDisplayed());
    EXPECT_FALSE(manager->IsViewAnimating());
}

TEST_F(ViewStackTest, TweenedShowCompletesBeforeTheNextViewAndDismissStopsAPresent) {
    StartTweens();
    TestView* a = View("a", true);
    TestView* b = View("b", true);
    manager->ShowView(a);
    EXPECT_TRUE(manager->IsViewAnimating());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.willShow"}));
    EXPECT_FALSE(manager->OnAndroidBackButtonPressed());  // a tween runs
    manager->ShowView(b);
    // The list also proves that the back key never reached the view: a would have written "a.back"
    // even though its answer is false.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.willShow", "a.wasShown", "b.willShow"}));
    EXPECT_TRUE(manager->DismissView(b));
    EXPECT_EQ(journal.back(), "b.willDismiss");
    EXPECT_TRUE(manager->IsDismissing(b));
    // a still lies beneath the view that is leaving, so the stack is not about to become empty.
    EXPECT_TRUE(manager->WillAnyViewBeShowing());
    Tick(0.5f);
    EXPECT_EQ(journal.back(), "b.wasDismissed");
    EXPECT_FALSE(manager->IsViewAnimating());
    EXPECT_EQ(manager->GetTopDisplayedView(), a);
    // The view came back to the centre and left below the screen's bottom edge.
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 0);
    EXPECT_LT(b->transform().localPosition().y, -manager->GetCanvasSize().y / 2);
}

TEST_F(ViewStackTest, BackKeyAsksOnlyTheTopView) {
    TestView* a = View("a");
    TestView* b = View("b");
    b->backAnswer = true;
    EXPECT_FALSE(manager->OnAndroidBackButtonPressed());
    manager->ShowView(a);
    manager->ShowView(b);
    journal.clear();
    EXPECT_TRUE(manager->OnAndroidBackButtonPressed());
    // a would have left "a.back" here if the key had been passed further down the stack.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.back"}));
}

// Reads the expected device number from the second letter of the layout's name: "padLandscape"
// gives 2 and "phonePortrait" gives 1. A new name in the table must keep that difference.
static int l_device(const char* name) { return name[1] == 'a' ? 2 : 1; }

TEST_F(ViewStackTest, LayoutFromTheScreen) {
    struct Case {
        int w, h;
        int orientation, aspect;
        const char* name;
    };
    // Without a host the screen is 240 dpi: a 720 x 1280 screen is a phone, 1024 x 768 a tablet.
    for (const Case& c : {Case{1024, 768, 2, 1, "padLandscape"}, Case{1280, 720, 2, 2, "phoneLandscape"},
                          Case{720, 1280, 1, 2, "phonePortrait"}, Case{1024, 1366, 1, 1, "padPortrait"},
                          Case{1333, 1000, 2, 1, "padLandscape"}, Case{1335, 1000, 2, 2, "padLandscape"}}) {
        Camera::SetScreenSize(c.w, c.h);
        // The cases switch between phone and tablet, so the check is reset after each new size and
        // before the layout is worked out.
        KivoUIManagerBase::ResetTabletCheck();
        manager->CheckCurrentLayout();
        EXPECT_EQ(l_device(c.name), KivoUIManagerBase::currentLayout().device) << c.w << "x" << c.h;
        const KivoLayout& l = KivoUIManagerBase::currentLayout();
        EXPECT_EQ(l.orientation, c.orientation) << c.w << "x" << c.h;
        EXPECT_EQ(l.aspectRatio, c.aspect) << c.w << "x" << c.h;
        EXPECT_EQ(l.platform, 2);
        EXPECT_EQ(manager->GetCurrentDeviceAndOrientationString(), c.name);
    }
}

TEST_F(ViewStackTest, CanvasGeometryOnATallPhone) {
    Camera::SetScreenSize(1080, 2400);
    const Vector2 size = manager->GetCanvasSize();
    EXPECT_FLOAT_EQ(size.x, 2048);
    // The canvas is 2048 wide whatever the pixels, and its height follows the screen's ratio: 2048
    // * 2400 / 1080 = 4551.1.
    EXPECT_NEAR(size.y, 4551.1f, 0.1f);
    const Vector2 p = manager->GetCanvasPosition(KivoAnchor::Bottom, {10, 20});
    EXPECT_FLOAT_EQ(p.x, 0);
    // The offset points outwards from the anchored edge: -2275.6 - 20 = -2295.6. An anchor on the
    // bottom alone ignores the x offset of 10.
    EXPECT_NEAR(p.y, -size.y / 2 - 20, 0.01f);
    // Anchor values combine as bits. This pair gives the left and top edges, so both offsets
    // count: x = -1034 and y = 2295.6.
    const Vector2 q = manager->GetCanvasPosition(static_cast<KivoAnchor>(16 | 2), {10, 20});
    EXPECT_NEAR(q.x, -1024 - 10, 0.01f);
    EXPECT_NEAR(q.y, size.y / 2 + 20, 0.01f);
}

TEST_F(ViewStackTest, ScreenChangeIsAnnouncedOnTheNextFrame) {
    int announced = 0;
    manager->DelHandleScreenSizeChanged += KivoEvent<>::Listener::Unowned([&] { ++announced; });
    manager->DoUpdate({});  // the first frame always counts as a change
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(manager->needsToTriggerSizeChange());
    manager->DoUpdate({});
    EXPECT_EQ(announced, 1);
    Camera::SetScreenSize(1920, 1080);
    manager->DoUpdate({});
    EXPECT_EQ(announced, 1);
    // The layout is already the new one in the frame that notices the change; only the
    // announcement waits for the following frame, so listeners read a settled layout.
    EXPECT_EQ(KivoUIManagerBase::currentLayout().orientation, 2);
    manager->DoUpdate({});
    EXPECT_EQ(announced, 2);
}

TEST_F(ViewStackTest, RotationDuringTweensFinishesThemOnTheOldGeometry) {
    StartTweens();
    // Spent before any view is shown; otherwise that change would end a's tween and the rotation
    // below would have nothing to finish.
    manager->DoUpdate({});  // the first frame counts as a change
    TestView* a = View("a", true);
    TestView* b = View("b", true);
    manager->ShowView(a);
    Tick(0.05f);
    Camera::SetScreenSize(1920, 1080);
    // A single update with no time passed is enough: the size change itself completes the show,
    // and a rests at the centre.
    manager->DoUpdate({});
    EXPECT_FALSE(manager->IsViewAnimating());
    EXPECT_EQ(journal.back(), "a.wasShown");
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 0);
    manager->ShowView(b);
    manager->DismissView(b);
    Tick(0.05f);
    Camera::SetScreenSize(1080, 1920);
    // The same holds for a dismissal under way, which completes with its last hook and leaves a on
    // top.
    manager->DoUpdate({});
    EXPECT_EQ(journal.back(), "b.wasDismissed");
    EXPECT_EQ(manager->GetTopmostUI(), a);
    EXPECT_FALSE(manager->IsViewAnimating());
}

TEST_F(ViewStackTest, ClipPresentationPlaysOnTheViewsClipPlayer) {
    StartTweens();
    TestView* a = View("a", true);
    auto clip = MakeShared<AnimationClip>();
    clip->setLength(0.25f);
    a->params->presentParameters = KivoPresentationParameter(clip, 0);
    manager->ShowView(a);
    EXPECT_TRUE(manager->IsViewAnimating());
    // The test never adds a ClipPlayer, so the show must have put one on the view's node.
    EXPECT_NE(a->node().GetComponent<ClipPlayer>(), nullptr);
    // Twice the clip's length of 0.25 s, so the show has ended by then.
    Tick(0.5f);
    EXPECT_FALSE(manager->IsViewAnimating());
    EXPECT_EQ(journal.back(), "a.wasShown");
}

TEST_F(ViewStackTest, AViewDestroyedDuringItsTweenLeavesTheStackWithoutItsHooks) {
    StartTweens();
    TestView* a = View("a", true);
    TestView* b = View("b", true);
    TestView* c = View("c");
    manager->ShowView(c);
    manager->ShowView(a);
    Tick(0.05f);
    journal.clear();
    DestroyImmediate(&a->node());
    Tick(0.5f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(manager->IsViewAnimating());
    manager->ShowView(b);
    Tick(0.5f);
    int dismissed = 0;
    // Subscribed only now, so the count covers b's dismissal alone.
    manager->OnViewDismissed += KivoEvent<>::Listener::Unowned([&] { ++dismissed; });
    EXPECT_TRUE(manager->DismissView(b));
    Tick(0.05f);
    DestroyImmediate(&b->node());
    journal.clear();
    Tick(0.5f);
    EXPECT_FALSE(manager->IsViewAnimating());
    EXPECT_TRUE(journal.empty());  // no hook of a freed view
    // The event belongs to the manager, not to the view, so it is still raised once although b's
    // node is gone and its last hook is skipped.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(manager->GetTopDisplayedView(), c);
    EXPECT_EQ(manager->GetDisplayedViews().size(), 1u);
}

TEST_F(ViewStackTest, DismissingACoverBeneathAnotherKeepsWhatBothCoveredHidden) {
    Node* hudNode = Node::Create("Hud", &manager->node());
    manager->AddPersistentView(hudNode->AddComponent<TestHud>());
    TestView* a = View("a");
    TestView* lower = View("lower");
    TestView* upper = View("upper");
    lower->covering = upper->covering = true;
    for (TestView* v : {a, lower, upper}) manager->ShowView(v);
    EXPECT_TRUE(manager->DismissView(lower));  // where it lies, under the other cover
    // Dismissing a cover must not simply switch on what it hid: upper still covers a and the HUD,
    // so they return only when the last cover goes.
    EXPECT_FALSE(a->node().activeSelf());
    EXPECT_FALSE(hudNode->activeSelf());
    EXPECT_TRUE(upper->node().activeSelf());
    EXPECT_TRUE(manager->DismissView(upper));
    EXPECT_TRUE(a->node().activeSelf());
    EXPECT_TRUE(hudNode->activeSelf());
}

// A popup is pushed in the frame it is made: its dimmer fades in from clear, a tap reaches the
// view only while it is on top, and the dismissal fades the dimmer out and turns it off.
TEST_F(ViewStackTest, APopupMadeThisFrameFadesItsDimmerInAndOut) {
    StartTweens();
    DimmedView* popup = Dimmed("popup");
    Graphic* sheet = popup->ownDimmer->target.get();
    manager->ShowView(popup);
    EXPECT_TRUE(sheet->enabled());
    // The show clears the template's alpha of 0.4 at once, so the fade starts from 0 and ends at
    // the dimmer's own 0.75.
    EXPECT_FLOAT_EQ(sheet->color().a, 0);
    Tick(0.1f);
    EXPECT_GT(sheet->color().a, 0);
    EXPECT_LT(sheet->color().a, 0.75f);
    Tick(0.3f);
    EXPECT_FLOAT_EQ(sheet->color().a, 0.75f);
    EXPECT_FLOAT_EQ(sheet->transform().localScale().x, KivoBackgroundDimmer::OVER_SIZE_DIM_SCALE);

    TestView* above = View("above");
    manager->ShowView(above);
    // The tap is delivered straight to the dimmer, so it is the position of the view in the stack
    // that decides whether the view hears of it.
    popup->ownDimmer->OnEventTriggerClicked();
    EXPECT_EQ(popup->dimmerTaps, 0);
    EXPECT_TRUE(manager->DismissView(above));
    popup->ownDimmer->OnEventTriggerClicked();
    EXPECT_EQ(popup->dimmerTaps, 1);

    EXPECT_TRUE(manager->DismissView(popup));
    // The sheet has to stay enabled while it fades; it is switched off only after the alpha has
    // reached 0.
    EXPECT_TRUE(sheet->enabled());
    Tick(0.3f);
    EXPECT_FLOAT_EQ(sheet->color().a, 0);
    EXPECT_FALSE(sheet->enabled());
}

// A view that dims only on tablets leaves a phone's table undimmed, and its dismissal does not touch it.
TEST_F(ViewStackTest, ATabletOnlyDimmerStaysClearOnAPhone) {
    // At 240 dpi the diagonal is about 1101 pixels, or 4.6 inches.
    Camera::SetScreenSize(540, 960);  // under five inches: a phone
    manager->ResetTabletCheck();
    ASSERT_FALSE(manager->isTablet());
    StartTweens();
    DimmedView* screen = Dimmed("screen");
    screen->tabletOnly = true;
    Graphic* sheet = screen->ownDimmer->target.get();
    // Enabled on purpose beforehand, so the check after the show proves that the show turned the
    // sheet off rather than finding it off already.
    sheet->setEnabled(true);
    manager->ShowView(screen);
    EXPECT_FALSE(sheet->enabled());
    EXPECT_FLOAT_EQ(sheet->color().a, 0);
    Tick(0.3f);
    EXPECT_FALSE(screen->ownDimmer->isVisible());
    EXPECT_TRUE(manager->DismissView(screen));
    EXPECT_FALSE(sheet->enabled());
}
