// The small views over the table, built from their shipped templates: the hints banner's fades,
// the deal-number label's corner offset, the replay toggles, the countdown and the event bar.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/menus/hud/KivoCountdownView.h"
#include "ui/menus/hud/KivoDealNumberLabelController.h"
#include "ui/menus/hud/KivoHintsBannerController.h"
#include "ui/menus/hud/KivoReplayController.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/effects/KivoToggleableContainers.h"
#include "ui/widgets/toggles/KivoToggle.h"

namespace {
// The least that the view stack accepts as a popup: every hook is empty, and it names no
// presentation parameters and no target. It serves only to stand over the table in the event bar's
// message test.
class PlainPopup : public Behaviour, public KivoIPresentableUIView, public KivoIPopup {
    CORVANE_OBJECT(PlainPopup, Behaviour)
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

// Sets up what the overlays need to run without a game loop: the shipped content, a timer and a
// tween manager, and a UI manager on a canvas. Screen changes the size and lets the UI manager,
// once there is one, choose its layout again. Tick moves timers and tweens on together in small
// steps. The overlays' own DoUpdate is not part of Tick, so tests that need it call it themselves.
class TableOverlaysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The UI manager does not exist yet, so this only sets the camera's size; the manager then
        // starts on an upright screen.
        Screen(720, 1280);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        // No scene loop runs here, so the first updates of both managers are called by hand.
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        ui->DoFirstUpdate();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        // The roots and the loaded content are not part of the scene and would outlast its reset,
        // so they are put back for the tests that run after this one.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Screen(int w, int h) {
        Camera::SetScreenSize(w, h);
        if (ui) ui->CheckCurrentLayout();
    }
    void Tick(float seconds) {
        // Adding up 0.05 is not exact in floats. The small slack stops a sum that falls just short
        // of the end from running one step too many: 0.35 s is 7 steps, not 8.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
        }
    }
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoUIManagerBase* ui = nullptr;
};
}  // namespace

REFLECT(PlainPopup) {}

TEST_F(TableOverlaysTest, HintsBannerFadesInHoldsAndFadesOutWithOnlyItsOwnCallback) {
    auto* banner = ui->InstantiateMultiLayoutUI<KivoHintsBannerController>("ui/menus/hud/HintsBanner");
    ASSERT_NE(banner, nullptr);
    int first = 0, second = 0;
    // 0.3 s in, 2 s held and 0.3 s out make 2.6 s. The ticks below stop at 0.35 s, 2.25 s and 2.75
    // s, so at full, still held and faded out.
    banner->ShowBannerWithText("Play a heart", 0.3f, 2, 0.3f, Delegate<void()>::Unowned([&] { ++first; }));
    EXPECT_TRUE(banner->node().activeSelf());
    ASSERT_TRUE(banner->hintFadeTarget);
    EXPECT_EQ(banner->currentlyDisplayedElement()->hintLabel->text(), "Play a heart");
    Tick(0.35f);
    EXPECT_FLOAT_EQ(banner->hintFadeTarget->alpha(), 1);
    Tick(1.9f);
    EXPECT_FLOAT_EQ(banner->hintFadeTarget->alpha(), 1);  // 2.25 s: still up
    Tick(0.5f);
    EXPECT_FLOAT_EQ(banner->hintFadeTarget->alpha(), 0);
    EXPECT_EQ(first, 1);

    // Shown again: only the new callback runs.
    banner->ShowBannerWithText("Lead trump", 0.1f, 0.1f, 0.1f, Delegate<void()>::Unowned([&] { ++second; }));
    // The whole showing takes 0.3 s, so it is over by now.
    Tick(0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A negative fade-out time keeps the banner up: 5 s later it is still at full, although the
    // hold is 0.
    banner->ShowBannerWithText("Stays", 0.1f, 0, -1);
    Tick(5.0f);
    EXPECT_FLOAT_EQ(banner->hintFadeTarget->alpha(), 1);
    banner->ShowBannerWithText("Cancelled", 1, 1, 1);
    Tick(0.5f);
    // Read halfway through the 1 s fade and not computed, so the test does not depend on the shape
    // of the fade.
    const float midFade = banner->hintFadeTarget->alpha();
    banner->CancelHintUI();
    Tick(1.0f);
    // The tick after the cancel would have moved the alpha on if the fade were still running.
    EXPECT_FLOAT_EQ(banner->hintFadeTarget->alpha(), midFade);  // stopped where it was
    EXPECT_FALSE(banner->node().activeSelf());
}

TEST_F(TableOverlaysTest, DealNumberLabelClearsRoundedCornersOnlyWhereThereAreAny) {
    struct Case {
        int w, h;
        bool tablet;
        float left;
    };
    // 48 is the offset from the template and 100 the one that clears a corner. For a phone on its
    // side the long edge over the short decides: 2340 by 1080 is 2.17 and moves the label, 1920 by
    // 1080 is 1.78 and does not.
    const Case cases[] = {
        {1080, 2340, false, 100},  // phone held upright: always
        {2340, 1080, false, 100},  // wide phone on its side: 2.17
        {1920, 1080, false, 48},   // 1.78: the authored offset stays
        {2048, 1536, true, 48},    // tablets never
    };
    for (const Case& c : cases) {
        Screen(c.w, c.h);
        // Set after Screen, whose own layout check would replace it, and before the label is made.
        // The first value is 2 for a tablet and 1 for a phone, the second 2 for a screen on its
        // side and 1 for an upright one.
        KivoUIManagerBase::setCurrentLayout(KivoLayout(c.tablet ? 2 : 1, c.w > c.h ? 2 : 1, -1, -1));
        auto* label = ui->InstantiateMultiLayoutUI<KivoDealNumberLabelController>("ui/menus/hud/DealNumberLabel");
        ASSERT_NE(label, nullptr);
        label->SetDealNumberText("#1234");
        auto* shown = label->currentlyDisplayedElement();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->label->text(), "#1234");
        EXPECT_FLOAT_EQ(shown->label->node().transformAs<RectTransform>()->offsetMin().x, c.left) << c.w << "x" << c.h;
        // Each case makes its own label, so the last one is taken away before the screen changes
        // again.
        Destroy(&label->node());
    }
}

TEST_F(TableOverlaysTest, DealNumberLabelTakesEachOrientationsVisibility) {
    auto* label = ui->InstantiateMultiLayoutUI<KivoDealNumberLabelController>("ui/menus/hud/DealNumberLabel");
    ASSERT_EQ(label->instancedLayouts.size(), 2u);
    // With these three flags only the layout for a screen on its side, orientation 2, shows its
    // container. Both layouts are checked, because the hidden one must be right when the screen
    // turns.
    label->SetToggleVisibility(false, true, false);
    for (auto& e : label->instancedLayouts)
        EXPECT_EQ(e->toggleContainer->isShowing(), e->layoutType().orientation == 2) << e->node().name();
    // This switch is separate from the one above: it turns the label itself off, not the container
    // around it.
    label->SetLabelVisibility(false);
    EXPECT_FALSE(label->currentlyDisplayedElement()->label->enabled());
}

TEST_F(TableOverlaysTest, ReplayTogglesRunTheirLatestActionAndSelectEveryLayout) {
    auto* controls = ui->InstantiateMultiLayoutUI<KivoReplayController>("ui/menus/hud/ReplayControls");
    ASSERT_NE(controls, nullptr);
    using B = KivoReplayElements::ButtonType;
    KivoReplayElements& e = *controls->currentlyDisplayedElement();
    // Play is the choice before anything is pressed.
    EXPECT_TRUE(e.playButton->isOn());
    EXPECT_FALSE(e.stopButton->isOn());
    std::vector<std::string> calls;
    controls->SetButtonAction(B::DoubleSpeed, [&] { calls.push_back("first"); });
    // A second action for the same button replaces the first, so the switch below records only
    // "second".
    controls->SetButtonAction(B::DoubleSpeed, [&] { calls.push_back("second"); });
    controls->SetButtonAction(B::Pause, [&] { calls.push_back("pause"); });
    // Switching one on runs its action and moves the selection, which turns Play off.
    e.doubleSpeedButton->OnToggleValueChanged(true);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_TRUE(e.doubleSpeedButton->isOn());
    EXPECT_FALSE(e.playButton->isOn());
    e.pauseButton->OnToggleValueChanged(false);  // a switch off runs nothing
    EXPECT_EQ(calls.size(), 1u);
    // Choosing from code moves the selection in the same way, and the button chosen before goes
    // off.
    controls->SelectButton(B::TripleSpeed);
    EXPECT_TRUE(e.tripleSpeedButton->isOn());
    EXPECT_FALSE(e.doubleSpeedButton->isOn());
    // A type outside the enum gives null, so a caller has to check the result.
    EXPECT_EQ(e.GetButtonByType(static_cast<B>(9)), nullptr);
    EXPECT_EQ(KivoReplayElements::ReplaySpeedToButtonType(2), B::DoubleSpeed);
    EXPECT_EQ(KivoReplayElements::ReplaySpeedToButtonType(3), B::TripleSpeed);
    EXPECT_EQ(KivoReplayElements::ReplaySpeedToButtonType(1), B::Play);
}

TEST_F(TableOverlaysTest, CountdownShowsEachSecondThenGoAndCallsBackOnce) {
    // Stands under the UI root where there is one, otherwise at the top of the scene.
    Node* n =
        Instantiate(Template::Load("ui/menus/hud/Countdown"), ui->GetUiRoot() ? &ui->GetUiRoot()->node() : nullptr);
    ASSERT_TRUE(n);
    auto* view = n->GetComponent<KivoCountdownView>();
    EXPECT_EQ(view->countdownSounds.size(), 4u);  // one note for each of 3, 2, 1 and go
    int done = 0;
    // The first number is up at once, before any time has passed.
    view->StartCountdown(3, [&] { ++done; });
    EXPECT_EQ(view->countdownLabel->text(), "3");
    Tick(1.05f);
    EXPECT_EQ(view->countdownLabel->text(), "2");
    // 3.45 s in all: the three numbers have had their second each and go has taken their place,
    // but its own second is still running, so the callback waits.
    Tick(2.4f);
    EXPECT_TRUE(view->goAnimator->node().activeSelf());
    EXPECT_FALSE(view->countdownAnimator->node().activeSelf());
    EXPECT_EQ(done, 0);
    // At 4.45 s the second for go is over as well.
    Tick(1.0f);
    EXPECT_EQ(done, 1);

    int early = 0;
    view->StartCountdown(0, [&] { ++early; });  // go at once
    EXPECT_TRUE(view->goAnimator->node().activeSelf());
    Tick(0.5f);
    // Dismissing the view halfway through go runs the waiting callback early instead of dropping
    // it. The tick after it shows that the callback is not run a second time.
    view->ViewWasDismissed();
    EXPECT_EQ(early, 1);
    Tick(1.0f);
    EXPECT_EQ(early, 1);
}

// Out of the events button's way the bar's button steps beside it unless that covers more of the table than
// standing above it: steps in the place's units, boxes in screen space at half scale.
TEST_F(TableOverlaysTest, EventBarButtonStepsAboveTheEventsButtonWhereBesideCoversMore) {
    // At half scale a step of 200 units is 100 px on screen, so the steps have to be converted
    // before they are compared with the boxes.
    Node* place = Node::Create("place", nullptr, &RectTransform::StaticType());
    place->transform().setLocalScale({0.5f, 0.5f, 1});
    // Stepped beside, the button covers x 160 to 250 and y 550 to 640; stepped above, x 60 to 150
    // and y 640 to 730.
    const Rect home(60, 550, 90, 90);
    const Vector2 beside{200, 0}, above{0, 180};  // 100 px right, 90 px up
    struct Case {
        const char* what;
        std::vector<Rect> pieces;
        bool stepsAbove;
    };
    // Overlaps in square pixels, beside against above: 0 and 0; 5200 and 0; 5200 and 1600; 800 and
    // 8100; 1800 and 1800. Above wins only where beside covers strictly more, so a clear table and
    // a tie both stay beside.
    const Case cases[] = {
        {"a clear table", {}, false},
        {"a seat plate beside", {Rect(185, 480, 120, 150)}, true},
        {"a plate beside, a stack's corner above", {Rect(185, 480, 120, 150), Rect(10, 220, 130, 440)}, true},
        {"a corner beside, a plate above", {Rect(230, 600, 40, 40), Rect(40, 600, 120, 150)}, false},
        {"the same beside and above", {Rect(230, 550, 20, 90), Rect(60, 710, 90, 20)}, false},
    };
    for (const Case& c : cases) {
        const Vector2 step =
            KivoTimedEventToolbarElements::ClearerStep(place->transform(), home, beside, above, c.pieces);
        EXPECT_EQ(step == above, c.stepsAbove) << c.what;
    }
}

TEST_F(TableOverlaysTest, EventBarIsAsHighAsItsReferenceScaledWhetherItsHeightIsFixedOrStretches) {
    auto* bar = ui->InstantiateMultiLayoutUI<KivoTimedEventToolbarController>("ui/menus/hud/TimedEventToolbar");
    ASSERT_NE(bar, nullptr);
    bar->Init();
    RectTransform& reference = *bar->currentlyDisplayedElement()->heightReference;
    // The height at full scale is 240, so half the y scale gives 120.
    reference.setLocalScale({1, 0.5f, 1});
    EXPECT_FLOAT_EQ(bar->GetHeight(), 120) << "a fixed height under a bar as wide as the screen";
    // Stretching over the lower half of the bar, 260 high, and 10 more.
    reference.setAnchors({0, 0}, {1, 0.5f});
    reference.setSizeDelta({0, 10});
    // Half of the bar's 260 is 130, and the size delta adds 10. The delta alone would be far too
    // small here, so the height has to come from the laid-out rect; at a scale of 0.5 the 140
    // becomes 70.
    EXPECT_FLOAT_EQ(reference.rect().height, 140);
    EXPECT_FLOAT_EQ(bar->GetHeight(), 70);
}

TEST_F(TableOverlaysTest, EventBarTurnsBackWhereItStandsAndSlidesOnlyWhenUpright) {
    auto* bar = ui->InstantiateMultiLayoutUI<KivoTimedEventToolbarController>("ui/menus/hud/TimedEventToolbar");
    ASSERT_NE(bar, nullptr);
    bar->Init();
    KivoTimedEventToolbarElements& e = *bar->currentlyDisplayedElement();
    EXPECT_EQ(e.currentButtonParent.get(), e.buttonPositionRight.get());  // left-handed play without a game
    EXPECT_FLOAT_EQ(bar->GetHeight(), 240);
    EXPECT_FLOAT_EQ(bar->GetToolbarOffset(), 24);
    // A known distance makes both ends of the slide known: 0 when shown and -300 when hidden.
    bar->toggleTravelDistance = 300;
    int completions = 0;
    auto* rect = e.node().transformAs<RectTransform>();
    // Hidden and shown again in one frame, as a popup that hides the HUD and brings it back on showing
    // does: the bar turns back where it stands instead of going all the way down first; only the second
    // caller's completion is called.
    bar->TogglePlayfieldToolbar(false, [&] { ++completions; });
    bar->TogglePlayfieldToolbar(true, [&] { ++completions; });
    EXPECT_TRUE(bar->isToolbarShowing);
    // Had the bar gone on downwards for this 0.1 s, it would be well below -1.
    Tick(0.1f);
    EXPECT_GT(rect->anchoredPosition().y, -1);
    Tick(0.3f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0);
    EXPECT_EQ(completions, 1);
    // Turned back halfway down, it comes up from there; a call that heads the way the slide runs is ignored.
    bar->TogglePlayfieldToolbar(false);
    // The bar is on its way down already, so this call is dropped together with its completion;
    // the count is still 1 once the bar is back up.
    bar->TogglePlayfieldToolbar(false, [&] { ++completions; });
    Tick(0.15f);
    const float halfway = rect->anchoredPosition().y;
    // Wide limits on purpose: they only show that the slide is under way, whatever its easing.
    EXPECT_LT(halfway, -10);
    EXPECT_GT(halfway, -290);
    bar->TogglePlayfieldToolbar(true);
    Tick(0.1f);
    // Higher than where it turned after 0.1 s, and home after 0.3 s, so it neither jumps nor
    // finishes the way down first.
    EXPECT_GT(rect->anchoredPosition().y, halfway);
    Tick(0.2f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0);
    EXPECT_EQ(completions, 1);
    // Asked several times during slides, the last answer holds.
    bar->TogglePlayfieldToolbar(false);
    bar->TogglePlayfieldToolbar(true);
    bar->TogglePlayfieldToolbar(false);
    // Down, up and down again were asked for in one frame; only the last direction counts.
    Tick(0.6f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -300);
    EXPECT_FALSE(bar->isToolbarShowing);

    Screen(1280, 720);
    bar->TogglePlayfieldToolbar(true, [&] { ++completions; });
    EXPECT_TRUE(bar->isToolbarShowing);  // recorded, not moved
    // A call that is only recorded does not run its completion either.
    EXPECT_EQ(completions, 1);
    Screen(720, 1280);
    // The recorded state is applied on the turn: the bar goes from -300 to 0 at once, with no tick
    // in between.
    bar->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0);

    // Without an active event there is no message to slide.
    bar->DoUpdate({0.05f, 0.05f});
    // The flag is set even though there was nothing to show, so it does not mean that a message
    // was seen.
    EXPECT_TRUE(bar->shown);
    EXPECT_FALSE(e.animating);
}

// The bar's message hides while a popup stands over the table, rather than lying under it with its words
// cut by the popup's panel, and is back for the rest of its seconds once the popup has gone.
TEST_F(TableOverlaysTest, EventBarMessageHidesUnderAPopup) {
    auto* bar = ui->InstantiateMultiLayoutUI<KivoTimedEventToolbarController>("ui/menus/hud/TimedEventToolbar");
    ASSERT_NE(bar, nullptr);
    bar->Init();
    bar->shown = true;  // the message is out already
    KivoTimedEventToolbarElements& e = *bar->currentlyDisplayedElement();
    ASSERT_TRUE(e.messageMaskContainer);
    Node& mask = e.messageMaskContainer->node();
    // There is no active event to supply a message, so the text, the animating flag and the slide
    // are set by hand.
    e.UpdateButtonMessageText("A community event is on: pick a side!");
    e.SetPlayfieldSlideMessageAnimating(true);
    e.DoSlideAnimation(false);
    Tick(1.0f);
    bar->DoUpdate({0.05f, 0.05f});
    EXPECT_TRUE(mask.activeInHierarchy());
    // The open width is kept to compare with later: the message has to come back as wide as it
    // was, not closed or sliding in anew.
    const float open = e.messageMaskContainer->sizeDelta().x;
    EXPECT_GT(open, 0);
    auto* popup = Node::Create("Popup", &ui->node(), &RectTransform::StaticType())->AddComponent<PlainPopup>();
    ui->ShowView(popup);
    // The bar reacts to a popup in its own update, so each showing and dismissal is followed by
    // one.
    bar->DoUpdate({0.05f, 0.05f});
    EXPECT_FALSE(mask.activeSelf());
    // Dismissed without an animation, so the very next update finds the table free.
    ui->DismissViewImmediately(popup);
    bar->DoUpdate({0.05f, 0.05f});
    EXPECT_TRUE(mask.activeSelf());
    // Hiding neither ended the message nor started it again: it still counts as running and is
    // open to the same width.
    EXPECT_TRUE(e.animating);
    EXPECT_FLOAT_EQ(e.messageMaskContainer->sizeDelta().x, open);
}
