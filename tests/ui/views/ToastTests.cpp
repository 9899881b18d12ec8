// Toasts from the shipped template: one at a time, only with no view on the stack, equal
// requests, early dismissal and the tap action.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <memory>
#include <optional>

#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyToastController.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoToastVariants.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {
class Blocker : public Behaviour, public KivoIPresentableUIView {
    CORVANE_OBJECT(Blocker, Behaviour)
  public:
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};

/// Toasts that keep clear of a box, as the table's keep clear of the user's seat.
class BoxedToasts : public KivoToastManager {
    CORVANE_OBJECT(BoxedToasts, KivoToastManager)
  public:
    std::optional<Rect> box;
    std::vector<Rect> pieces, seats;
    std::optional<Rect> ToastKeepClearBox() override { return box; }
    std::vector<Rect> ToastKeepOffBoxes(int reach) override {
        std::vector<Rect> out = reach >= 1 ? pieces : std::vector<Rect>{};
        if (reach >= 2) out.insert(out.end(), seats.begin(), seats.end());
        return out;
    }
};
}  // namespace
REFLECT(Blocker) {}
REFLECT(BoxedToasts) {}

namespace {
using Type = KivoToastManager::ToastType;

class ToastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        ui->DoFirstUpdate();
        toasts = Node::Create("Toasts")->AddComponent<KivoToastManager>();
        toasts->toastPrefabs[static_cast<size_t>(Type::DealInfo)] = Template::Load("ui/views/Toast");
        toasts->toastPrefabs[static_cast<size_t>(Type::NewGoals)] = Template::Load("ui/views/Toast");
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
            toasts->DoUpdate({0.05f, 0.05f});
        }
    }
    std::shared_ptr<KivoToastConfig> Config(const char* text, float seconds = 1.0f) {
        return std::make_shared<KivoToastConfig>(text, ToastImages::None, seconds);
    }
    std::string Shown() const {
        KivoToastController* c = toasts->currentToastInstance();
        return c ? c->currentlyDisplayedElement()->toastLabel->text() : "";
    }
    /// Toasts that avoid the boxes a test lays, with the plain and the goal's toast to show.
    BoxedToasts* UseBoxedToasts() {
        DestroyImmediate(toasts);
        auto* boxed = Node::Create("Boxed")->AddComponent<BoxedToasts>();
        toasts = boxed;
        toasts->toastPrefabs[static_cast<size_t>(Type::DealInfo)] = Template::Load("ui/views/Toast");
        toasts->toastPrefabs[static_cast<size_t>(Type::GoalProgress)] =
            Template::Load("ui/views/toasts/GoalProgressToast");
        toasts->toastPrefabs[static_cast<size_t>(Type::TimedTourneyAvailable)] =
            Template::Load("dynamicevents/tourney/Toast");
        return boxed;
    }
    /// Where the shown toast's bar stands on the screen.
    Rect BarRect() const {
        return WorldRectOf(*toasts->currentToastInstance()->currentlyDisplayedElement()->clickableArea);
    }
    static Rect WorldRectOf(const Component& part) {
        auto* rect = part.node().transformAs<RectTransform>();
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Vector3& c : rect->GetWorldCorners()) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoUIManagerBase* ui = nullptr;
    KivoToastManager* toasts = nullptr;
};
}  // namespace

TEST_F(ToastTest, OneAtATimeAndEqualRequestsOnlyWhileWaiting) {
    EXPECT_TRUE(toasts->EnqueueToast(Type::DealInfo, Config("Deal 12")));
    Tick(0.1f);
    EXPECT_EQ(Shown(), "Deal 12");
    EXPECT_FALSE(toasts->EnqueueToast(Type::DealInfo, Config("Deal 12")));  // the one on screen
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        auto goals = Config("New goals");
        goals->showingCB = [&] { shown.push_back("New goals"); };
        EXPECT_TRUE(toasts->EnqueueToast(Type::NewGoals, goals));
    }
    EXPECT_TRUE(toasts->IsToastOfTypeInToastQueue(Type::NewGoals));
    EXPECT_FALSE(toasts->IsToastOfTypeInToastQueue(Type::DealInfo));
    Tick(8.0f);
    EXPECT_EQ(shown.size(), 2u);  // both waiting ones, one after the other
    EXPECT_EQ(toasts->currentToastInstance(), nullptr);
}

TEST_F(ToastTest, WaitsForTheViewStackToEmpty) {
    Node* n = Node::Create("Popup", &ui->node(), &RectTransform::StaticType());
    auto* popup = n->AddComponent<Blocker>();
    ui->ShowView(popup);
    toasts->EnqueueToast(Type::DealInfo, Config("Deal 3"));
    Tick(0.5f);
    EXPECT_EQ(toasts->currentToastInstance(), nullptr);
    ui->DismissView(popup);
    Tick(0.1f);
    EXPECT_EQ(Shown(), "Deal 3");
}

TEST_F(ToastTest, EarlyDismissalTapAndDismissedCallback) {
    int tapped = 0, dismissed = 0;
    auto config = Config("Tap me", 10.0f);
    config->tappedCB = [&] { ++tapped; };
    config->dismissedCB = [&] { ++dismissed; };
    config->canBeDismissedEarly = true;
    toasts->EnqueueToast(Type::DealInfo, config);
    Tick(0.05f);
    ASSERT_TRUE(toasts->isToastTweeningIn());
    toasts->DismissCurrentToast();  // during the slide-in: nothing
    EXPECT_FALSE(toasts->isToastTweeningOut());
    Tick(0.5f);
    toasts->currentToastInstance()->currentlyDisplayedElement()->clickableArea->onClick.Invoke();
    EXPECT_EQ(tapped, 1);
    toasts->DismissCurrentToast();
    EXPECT_TRUE(toasts->isToastTweeningOut());
    Tick(0.5f);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(toasts->currentToastInstance(), nullptr);

    auto stubborn = Config("Stay", 10.0f);
    stubborn->canBeDismissedEarly = false;
    toasts->EnqueueToast(Type::DealInfo, stubborn);
    Tick(0.5f);
    toasts->DismissCurrentToast();
    EXPECT_FALSE(toasts->isToastTweeningOut());
    toasts->DismissCurrentToast(true);
    EXPECT_TRUE(toasts->isToastTweeningOut());
}

TEST_F(ToastTest, TypeWithoutTemplateIsDroppedWhenItComesUp) {
    toasts->EnqueueToast(Type::Achievements, Config("Nobody"));
    toasts->EnqueueToast(Type::DealInfo, Config("Deal 5"));
    Tick(0.05f);
    EXPECT_EQ(toasts->currentToastInstance(), nullptr);
    Tick(0.1f);
    EXPECT_EQ(Shown(), "Deal 5");
}

TEST_F(ToastTest, OnlyAToastWithATapActionTakesTheTouchesOverIt) {
    for (bool tappable : {false, true, false}) {
        SCOPED_TRACE(tappable ? "tappable" : "not tappable");
        auto config = Config("Deal 9");
        if (tappable) config->tappedCB = [] {};
        ASSERT_TRUE(toasts->EnqueueToast(Type::DealInfo, config));
        Tick(0.1f);
        ASSERT_EQ(Shown(), "Deal 9");
        EXPECT_EQ(
            toasts->currentToastInstance()->currentlyDisplayedElement()->clickableArea->targetGraphic->raycastTarget,
            tappable);
        toasts->DismissCurrentToast(true);
        Tick(0.5f);
        ASSERT_EQ(toasts->currentToastInstance(), nullptr);
    }
}

// With no goals button to fly to, the toast's check ends its roll faded out; the next new-goals toast
// must still arrive visible.
TEST_F(ToastTest, ANewGoalsToastArrivesVisibleAfterTheLastOneFadedAway) {
    toasts->toastPrefabs[static_cast<size_t>(Type::NewGoals)] = Template::Load("ui/views/toasts/NewGoalsToast");
    auto alpha = [&] {
        auto* element = toasts->currentToastInstance()->currentlyDisplayedElement();
        return element->GetPresentationTarget()->node().GetComponent<CanvasGroup>()->alpha();
    };
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        ASSERT_TRUE(toasts->EnqueueToast(Type::NewGoals, Config("New daily goals are ready", 4.0f)));
        Tick(0.5f);
        ASSERT_EQ(Shown(), "New daily goals are ready");
        EXPECT_FLOAT_EQ(alpha(), 1);
        Tick(3.2f);  // the pause, the roll and the bounce
        ASSERT_NE(toasts->currentToastInstance(), nullptr);
        EXPECT_FLOAT_EQ(alpha(), 0);
        Tick(1.5f);
        ASSERT_EQ(toasts->currentToastInstance(), nullptr);
    }
}

TEST(GoalProgressToastTest, NumberIsClampedAndColoured) {
    StaticReset::RunAll();
    Node* n = Node::Create("Toast", nullptr, &RectTransform::StaticType());
    auto* element = n->AddComponent<KivoGoalProgressToastElement>();
    Node* label = Node::Create("number", n, &RectTransform::StaticType());
    Node* dot = Node::Create("dot", n, &RectTransform::StaticType());
    element->goalNumberLabel = Ref<Label>(label->AddComponent<Label>());
    element->colorImages = {Ref<Image>(dot->AddComponent<Image>())};
    element->goalColors = MakeShared<KivoGoalColors>();
    element->goalColors->goal4Color = Color{1, 0, 0, 1};
    KivoGoalProgressToastConfig config("Goal done", 7, nullptr, 2.0f);
    element->ConfigToast(config);
    EXPECT_EQ(element->goalNumberLabel->text(), "4");
    EXPECT_EQ(element->colorImages[0]->color(), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(config.IsStillValid());
    EXPECT_TRUE(config.Equals(KivoGoalProgressToastConfig("Goal done", 7, nullptr, 1.0f)));
    EXPECT_FALSE(config.Equals(KivoGoalProgressToastConfig("Goal done", 6, nullptr, 1.0f)));
    EXPECT_FALSE(config.Equals(KivoToastConfig("Goal done", ToastImages::None, 1.0f)));
    SceneManager::instance().Reset();
}

// A turn while the toast slides in, while it shows or while it slides out: it still shows its text,
// takes a tap, and leaves once with its callback.
TEST_F(ToastTest, ATurnAtAnyMomentLeavesTheToastWhole) {
    enum Moment { SlidingIn, Showing, SlidingOut };
    for (Moment moment : {SlidingIn, Showing, SlidingOut}) {
        SCOPED_TRACE(moment == SlidingIn ? "sliding in" : moment == Showing ? "showing" : "sliding out");
        Camera::SetScreenSize(720, 1280);
        ui->CheckCurrentLayout();
        toasts->HandleScreenSizeChanged();
        int tapped = 0, dismissed = 0;
        auto config = Config("Deal 7", 2.0f);
        config->tappedCB = [&] { ++tapped; };
        config->dismissedCB = [&] { ++dismissed; };
        ASSERT_TRUE(toasts->EnqueueToast(Type::DealInfo, config));
        Tick(moment == SlidingIn ? 0.05f : 0.5f);
        if (moment == SlidingIn) ASSERT_TRUE(toasts->isToastTweeningIn());
        if (moment == SlidingOut) {
            toasts->DismissCurrentToast(true);
            Tick(0.05f);
            ASSERT_TRUE(toasts->isToastTweeningOut());
        }
        Camera::SetScreenSize(1280, 720);
        ui->CheckCurrentLayout();
        toasts->HandleScreenSizeChanged();
        if (moment != SlidingOut) {
            Tick(0.3f);
            KivoToastController* shown = toasts->currentToastInstance();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(Shown(), "Deal 7");
            shown->currentlyDisplayedElement()->clickableArea->onClick.Invoke();
            EXPECT_EQ(tapped, 1);
        }
        Tick(4.0f);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(toasts->currentToastInstance(), nullptr);
        EXPECT_FALSE(toasts->isToastTweeningIn() || toasts->isToastTweeningOut());
    }
}

// A box over the toast's left part (the user's seat on a wide screen): the toast starts right of it and
// keeps its right end, at every showing and at one width, and follows the box while it stands; a box
// elsewhere leaves the toast as its layout made it. Both the plain toast, whose bar narrows, and the
// goal's toast, scaled as a whole.
TEST_F(ToastTest, AToastStartsRightOfABoxOverItsLeftPart) {
    Camera::SetScreenSize(1280, 720);
    ui->CheckCurrentLayout();
    BoxedToasts* boxed = UseBoxedToasts();
    for (Type type : {Type::DealInfo, Type::GoalProgress}) {
        SCOPED_TRACE(type == Type::DealInfo ? "plain" : "goal");
        boxed->box.reset();
        ASSERT_TRUE(toasts->EnqueueToast(type, Config("As laid out")));
        Tick(0.5f);
        ASSERT_EQ(Shown(), "As laid out");
        const Rect own = BarRect();
        toasts->DismissCurrentToast(true);
        Tick(1.0f);
        ASSERT_EQ(toasts->currentToastInstance(), nullptr);
        const Rect seat(own.x - 40, own.y - 30, 40 + own.width * 0.2f, own.height + 60);
        struct Case {
            const char* name;
            std::optional<Rect> box;
            bool moves;
        };
        const Case cases[] = {
            {"over its left part", seat, true},
            {"again", seat, true},
            // Kept between showings: the next one with nothing to keep clear of has its whole width.
            {"with no box after one", std::nullopt, false},
            {"over its left part once more", seat, true},
            {"above it", Rect(seat.x, own.yMax() + 10, seat.width, seat.height), false},
            {"over its right part", Rect(own.xMax() - seat.width, seat.y, seat.width, seat.height), false}};
        float narrowed = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            boxed->box = c.box;
            ASSERT_TRUE(toasts->EnqueueToast(type, Config(c.name)));
            Tick(0.5f);
            ASSERT_EQ(Shown(), c.name);
            const Rect now = BarRect();
            EXPECT_NEAR(now.xMax(), own.xMax(), 0.5f);
            if (c.moves) {
                EXPECT_FALSE(now.Overlaps(*c.box));
                EXPECT_GT(now.width, 0.6f * own.width);
                if (narrowed > 0) EXPECT_NEAR(now.width, narrowed, 0.5f);
                narrowed = now.width;
            } else {
                EXPECT_NEAR(now.xMin(), own.xMin(), 0.5f);
            }
            toasts->DismissCurrentToast(true);
            Tick(1.0f);
        }
        // The seat moves onto the toast standing there, as after a turn of the screen, and away again.
        boxed->box.reset();
        ASSERT_TRUE(toasts->EnqueueToast(type, Config("Standing", 4.0f)));
        Tick(0.5f);
        ASSERT_EQ(Shown(), "Standing");
        EXPECT_NEAR(BarRect().xMin(), own.xMin(), 0.5f);
        boxed->box = seat;
        Tick(0.1f);
        EXPECT_FALSE(BarRect().Overlaps(seat));
        EXPECT_NEAR(BarRect().width, narrowed, 0.5f);
        boxed->box.reset();
        Tick(0.1f);
        EXPECT_NEAR(BarRect().xMin(), own.xMin(), 0.5f);
        EXPECT_NEAR(BarRect().width, own.width, 0.5f);
        toasts->DismissCurrentToast(true);
        Tick(1.0f);
    }
}

TEST(ToastRiseTest, RisesAboveWhatItCoversToTheNearestClearPlace) {
    const Rect own(100, 100, 300, 50);
    const Rect hand(50, 80, 400, 100), score(300, 190, 150, 60), beside(0, 190, 90, 60);
    struct Case {
        const char* name;
        std::vector<Rect> boxes;
        float ceiling;
        std::optional<float> rise;
    };
    const Case cases[] = {
        {"nothing over it", {beside}, 1000, 0.0f},
        {"above the hand", {hand}, 1000, 180 + 8 - 100.0f},
        // Clear of the hand it meets the score box and rises above that too.
        {"above the hand and the box over it", {hand, score}, 1000, 250 + 8 - 100.0f},
        {"a box beside its way stays", {hand, beside}, 1000, 180 + 8 - 100.0f},
        {"no room under the ceiling", {hand, score}, 300, std::nullopt},
        {"an empty box", {Rect(100, 100, 0, 0)}, 1000, 0.0f},
        {"a box grazing its end", {Rect(396, 0, 100, 1000)}, 1000, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> rise = KivoToastElement::RiseToClear(own, c.boxes, c.ceiling, 8);
        ASSERT_EQ(rise.has_value(), c.rise.has_value());
        if (rise) EXPECT_FLOAT_EQ(*rise, *c.rise);
    }
}

TEST_F(ToastTest, AToastRisesOffTheTablePiecesUnderItAndSettlesBack) {
    // The canvas as the screen sizes it: toasts rise no higher than its top.
    ui->node().transformAs<RectTransform>()->setSizeDelta({720, 1280});
    BoxedToasts* boxed = UseBoxedToasts();
    for (Type type : {Type::DealInfo, Type::GoalProgress, Type::TimedTourneyAvailable}) {
        SCOPED_TRACE(type == Type::DealInfo ? "plain" : type == Type::GoalProgress ? "goal" : "tourney");
        boxed->pieces.clear(), boxed->seats.clear();
        ASSERT_TRUE(toasts->EnqueueToast(type, Config("As laid out", 4.0f)));
        Tick(0.5f);
        const Rect own = BarRect();
        // The hand over its lower half, a seat standing just above the hand.
        const Rect hand(own.x, own.y - 100, own.width, 100 + own.height / 2);
        const Rect seat(own.x, hand.yMax() + 4, 50, own.height);
        boxed->pieces = {hand};
        Tick(0.1f);
        EXPECT_NEAR(BarRect().yMin(), hand.yMax() + 8, 0.5f);
        boxed->seats = {seat};
        Tick(0.1f);
        EXPECT_NEAR(BarRect().yMin(), seat.yMax() + 8, 0.5f);
        // With no room above the seat, only the hand is kept clear.
        boxed->seats = {Rect(own.x, hand.yMax() + 4, 50, 1e6f)};
        Tick(0.1f);
        EXPECT_NEAR(BarRect().yMin(), hand.yMax() + 8, 0.5f);
        // Seats beside it off the hand with no room above them, as on a tablet: it narrows to stand between
        // them, in the middle of the span they leave, at its own height, and has its width back once they go. Seats
        // that would leave it too little of its width leave it whole, off the hand only.
        struct Beside {
            const char* name;
            float left, right;  // the shares of its width the seats stand over
            bool narrows;
        };
        for (const Beside& b : {Beside{"narrows", 0.1f, 0.2f, true}, Beside{"too little left", 0.25f, 0.25f, false}}) {
            SCOPED_TRACE(b.name);
            const Rect left(own.x - 40, hand.yMax() + 4, 40 + own.width * b.left, 1e6f);
            const Rect right(own.xMax() - own.width * b.right, hand.yMax() + 4, 40 + own.width * b.right, 1e6f);
            boxed->seats = {left, right};
            Tick(0.1f);
            const Rect now = BarRect();
            EXPECT_NEAR(now.yMin(), hand.yMax() + 8, 0.5f);
            if (b.narrows) {
                EXPECT_FALSE(now.Overlaps(left) || now.Overlaps(right));
                EXPECT_NEAR(now.center().x, (left.xMax() + right.xMin()) / 2, 0.5f);
                EXPECT_NEAR(now.width, right.xMin() - left.xMax() - 16, 0.5f);
                // Its height, and so its text's size, stays.
                EXPECT_NEAR(now.height, own.height, 0.5f);
                // The tourney toast's disc stands on the narrowed bar's left end, and rolls to its right end,
                // stopping with its edge there rather than its middle: the bar ends just short of the seat.
                if (auto* tourney = dynamic_cast<TavoTimedTourneyToastElement*>(
                        toasts->currentToastInstance()->currentlyDisplayedElement())) {
                    auto discX = [&] { return WorldRectOf(*tourney->checkCircle).center().x; };
                    EXPECT_NEAR(discX(), now.xMin(), 0.5f);
                    tourney->animating = true;
                    tourney->DoSlideAnimation();
                    Tick(TavoTimedTourneyToastElement::SLIDE_ANIMATION_DURATION + 0.05f);
                    EXPECT_NEAR(WorldRectOf(*tourney->checkCircle).xMax(), now.xMax(), 0.5f);
                    EXPECT_LT(WorldRectOf(*tourney->checkCircle).xMax(), right.xMin());
                    tourney->CleanUpAnimations();
                    EXPECT_NEAR(discX(), now.xMin(), 0.5f);
                    EXPECT_NEAR(BarRect().center().x, now.center().x, 0.5f);
                    Tick(0.1f);
                    EXPECT_NEAR(BarRect().center().x, now.center().x, 0.5f);
                }
            } else {
                EXPECT_NEAR(now.width, own.width, 0.5f);
            }
            boxed->seats.clear();
            Tick(0.1f);
            EXPECT_NEAR(BarRect().width, own.width, 0.5f);
            EXPECT_NEAR(BarRect().center().x, own.center().x, 0.5f);
        }
        boxed->pieces.clear(), boxed->seats.clear();
        Tick(0.1f);
        EXPECT_NEAR(BarRect().yMin(), own.yMin(), 0.5f);
        // Shown again over the hand, it starts from its own place, not from where it last stood.
        toasts->DismissCurrentToast(true);
        Tick(1.0f);
        boxed->pieces = {hand};
        ASSERT_TRUE(toasts->EnqueueToast(type, Config("Again", 4.0f)));
        Tick(0.5f);
        EXPECT_NEAR(BarRect().yMin(), hand.yMax() + 8, 0.5f);
        // Cards on their way over the whole table: it keeps its place.
        boxed->pieces = {Rect(own.x, own.y - 100, own.width, 1e6f)};
        Tick(0.1f);
        EXPECT_NEAR(BarRect().yMin(), own.yMin(), 0.5f);
        toasts->DismissCurrentToast(true);
        Tick(1.0f);
    }
    // Another message over the table rises as a toast would.
    boxed->pieces = {Rect(0, 0, 100, 100)};
    boxed->seats.clear();
    EXPECT_NEAR(boxed->RiseOffTable(Rect(10, 50, 50, 20), ui->transform()), 100 + 8 - 50, 0.01f);
    boxed->pieces = {Rect(0, 0, 100, 1e6f)};
    EXPECT_EQ(boxed->RiseOffTable(Rect(10, 50, 50, 20), ui->transform()), 0);
}
