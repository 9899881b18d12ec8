/*
 * Runs the shipped loading scene frame by frame against a small main scene, and tests the hint
 * loader, the app name formatter and the drag threshold on their own. The controller draws a
 * frame, loads the main scene, waits for the static dismiss flag and for steady frames, then fades
 * out and removes its scene. An optional extra view or a missing user consent can hold this up at
 * different points. Preferences, the static flags and the scene manager are shared state, so tests
 * set what they need before the first frame runs. Time passes only through the frame lengths given
 * to Tick.
 */
#include "../CoreTestSupport.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/loading/AppNameStringFormatter.h"
#include "core/loading/KivoLoadingScreenConfig.h"
#include "core/loading/KivoLoadingScreenController.h"
#include "core/loading/KivoLoadingViewBase.h"
#include "core/loading/KivoTextHintsLoader.h"
#include "engine/animation/Animator.h"
#include "engine/host/EngineLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/consent/KivoUserDataRightsConsentHandler.h"
#include "services/datarights/consent/KivoUserDataRightsConsentPopups.h"

namespace {

class LoadingScreenTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The third root adds the tests' own content to the shipped content.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string(),
                             SourcePath("tests/core/loading/content").string()});
        EngineLoop::instance().skipDrawing = true;
        // A user who accepted on an earlier launch: the loading goes straight on.
        KivoUserDataRightsFlags::RecordEarlierConsent(PreferenceStore::instance());
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        CoreTest::TearDown();
    }
    /// The shipped loading scene, over a small main scene of the tests.
    static Ref<KivoLoadingScreenController> LoadLoadingScene(LoadSceneMode mode = LoadSceneMode::Single) {
        if (!SceneManager::instance().LoadScene("scenes/Loading", mode)) return {};
        Ref<KivoLoadingScreenController> controller = KivoLoadingScreenController::instance();
        if (controller) {
            // The redirect has to come before the first frame, because the controller starts
            // loading the named scene within the next few frames. The check is an EXPECT because a
            // fatal ASSERT cannot stand in a function that returns a value.
            EXPECT_EQ(controller->sceneNameToLoad, "scenes/Main");
            controller->sceneNameToLoad = kMain;
        }
        return controller;
    }
    static constexpr const char* kMain = "scenes/LoadingTestMain";
    // Simulated time, not real waiting: at the default length 60 frames make one second.
    static void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) EngineLoop::instance().Tick(seconds);
    }
    /// A hint label on its own, created after the stored preferences are in place.
    KivoTextHintsLoader& MakeHints() {
        // Nothing here sets the loader's textComponent, so the loader has to find the label
        // itself. That is why both sit on the same node, the label first.
        Node* node = Node::Create("hint", nullptr, nullptr);
        node->AddComponent<Label>();
        return *node->AddComponent<KivoTextHintsLoader>();
    }
};

TEST_F(LoadingScreenTest, StoredHintsShowInTurnAcrossCallsAndLaunches) {
    // The brace separates the hints, so this is a list of three. Index 2 is the last of them, and
    // showing it stores 3, which is past the end.
    PreferenceStore::instance().SetString("Hints", "Lead trumps early{Count the aces{Watch your partner");
    PreferenceStore::instance().SetInt("Hint_Index", 2);
    KivoTextHintsLoader& hints = MakeHints();
    hints.ShowHintIfAble(true, "default");
    EXPECT_EQ(hints.textComponent->text(), "Watch your partner");
    EXPECT_EQ(PreferenceStore::instance().GetInt("Hint_Index"), 3);

    // The next launch reads the stored index back; out of range restarts at the first hint.
    KivoTextHintsLoader& next = MakeHints();
    // Index 3 is out of range for three hints, so hint 0 is shown and 1 is stored for the launch
    // after.
    next.ShowHintIfAble(true, "default");
    EXPECT_EQ(next.textComponent->text(), "Lead trumps early");
    EXPECT_EQ(PreferenceStore::instance().GetInt("Hint_Index"), 1);
}

TEST_F(LoadingScreenTest, WithoutUsableHintsTheDefaultTipFollowsTheFlag) {
    struct Case {
        const char* stored;  // null: no hint list stored
        bool showDefault;
        const char* tip;
        const char* shownText;
        bool enabled;
    };
    // The third row shows that the tip's text is set even when the flag keeps the label hidden, so
    // text and visibility have to be checked apart.
    const Case cases[] = {
        {nullptr, true, "Play with a partner", "Play with a partner", true},
        {"", true, "Play with a partner", "Play with a partner", true},  // one empty hint
        {"", false, "Play with a partner", "Play with a partner", false},
        {nullptr, false, "", "", false},
    };
    for (const Case& c : cases) {
        // Each case starts from empty preferences, or the hint list of the case before would still
        // be there.
        PreferenceStore::instance().DeleteAll();
        if (c.stored) PreferenceStore::instance().SetString("Hints", c.stored);
        KivoTextHintsLoader& hints = MakeHints();
        hints.ShowHintIfAble(c.showDefault, c.tip);
        EXPECT_EQ(hints.textComponent->text(), c.shownText) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(hints.isShowingHint(), c.enabled) << (c.stored ? c.stored : "(none)") << " " << c.showDefault;
        // The default tip is not part of the rotation and must not create or move the stored
        // index.
        EXPECT_FALSE(PreferenceStore::instance().HasKey("Hint_Index"));
    }
}

TEST_F(LoadingScreenTest, DragThresholdScalesWithDensityRoundingHalvesToEven) {
    // The cases fit one pixel for each 16 dpi: 240 / 16 = 15 and 480 / 16 = 30. For 24 the result
    // 1.5 goes to the even 2. For 8 the result 0.5 would go to the even 0, but the threshold does
    // not drop below 1, which also covers an unknown density of 0.
    const std::pair<float, float> cases[] = {{240, 15}, {24, 2}, {8, 1}, {0, 1}, {480, 30}};
    for (auto [dpi, pixels] : cases) EXPECT_EQ(KivoLoadingScreenController::DragThresholdForDpi(dpi), pixels) << dpi;
}

TEST_F(LoadingScreenTest, AppNameGoesIntoEveryPlaceholder) {
    Node* node = Node::Create("label", nullptr, nullptr);
    Label& label = *node->AddComponent<Label>();
    // Both {0} marks are replaced, while {1} has no value and stays in the text as it is.
    AppNameStringFormatter::SetFormatedString(label, "Welcome to {0}! {0} {1}");
    EXPECT_EQ(label.text(), "Welcome to Corvane! Corvane {1}");
}

TEST_F(LoadingScreenTest, LoadsTheMainSceneWaitsForTheGameAndThenFadesAndGoes) {
    Ref<KivoLoadingScreenController> controller = LoadLoadingScene();
    ASSERT_TRUE(controller);
    Frames(1);
    EXPECT_TRUE(controller->loadingScreenConfig) << "the config comes through its reference";
    EXPECT_TRUE(controller->useDefaultTip());
    // One frame is drawn first, with the grey wave and the default tip, then the main scene loads.
    EXPECT_TRUE(controller->loadingAnimation->enabled());
    EXPECT_TRUE(controller->loadingAnimation->GetCurrentStateInfo(0).IsName("Anim_loadingScreen_greySuits"));
    EXPECT_TRUE(controller->loadingScreenTips->isShowingHint());
    EXPECT_EQ(controller->loadingScreenTips->textComponent->text(), controller->defaultTip());
    // Five frames in all are enough for the first drawn frame and the load of the main scene. The
    // loading screen stays over the loaded scene.
    Frames(4);
    EXPECT_TRUE(KivoLoadingScreenController::isLoadingScreenVisible());
    EXPECT_NE(SceneManager::instance().GetSceneByPath(kMain), nullptr);

    // Nothing goes until the game says so.
    Frames(120);
    EXPECT_TRUE(controller);
    EXPECT_FLOAT_EQ(controller->canvasGroup->alpha(), 1.0f);

    // The game's side of the handshake, set by hand since no game manager runs in this test.
    KivoGameManagerBase::_dismissLoadingScreen = true;
    Frames(12);  // ten steady frame deltas settle it
    EXPECT_FALSE(KivoLoadingScreenController::isLoadingScreenVisible());
    EXPECT_FALSE(controller->loadingAnimation->enabled());
    // Half a second of a fade that takes about one second, so alpha is near 0.5. The tolerance of
    // 0.05 equals three frames, which leaves room for the exact frame on which the fade began.
    Frames(30);
    ASSERT_TRUE(controller);
    EXPECT_NEAR(controller->canvasGroup->alpha(), 0.5f, 0.05f);
    // Two thirds of a second more carries the fade past its end. The reference turns false once
    // the controller is destroyed, so it must not be dereferenced from here on.
    Frames(40);
    EXPECT_FALSE(controller) << "the loading scene's root is gone after the fade";
    EXPECT_NE(SceneManager::instance().GetSceneByPath(kMain), nullptr);
}

// Hints that an earlier launch stored show on the shipped screen, one a launch, as the default tip does.
TEST_F(LoadingScreenTest, StoredHintsShowOnTheLoadingScreen) {
    PreferenceStore::instance().SetString("Hints", "Lead trumps early{Count the aces");
    Ref<KivoLoadingScreenController> controller = LoadLoadingScene();
    ASSERT_TRUE(controller);
    // The index is 1 after five frames, so the hint advances once for the launch and not once a
    // frame.
    Frames(5);
    EXPECT_TRUE(KivoLoadingScreenController::isLoadingScreenVisible());
    EXPECT_TRUE(controller->loadingScreenTips->isShowingHint());
    EXPECT_EQ(controller->loadingScreenTips->textComponent->text(), "Lead trumps early");
    EXPECT_EQ(PreferenceStore::instance().GetInt("Hint_Index"), 1) << "the next launch shows the next hint";
}

TEST_F(LoadingScreenTest, UnsteadyFramesStillStartTheFadeAfterTheLongestWait) {
    Ref<KivoLoadingScreenController> controller = LoadLoadingScene();
    ASSERT_TRUE(controller);
    Frames(5);
    KivoGameManagerBase::_dismissLoadingScreen = true;
    // Alternating 10 ms and 150 ms frames never settle within 0.1 s.
    double waited = 0;
    // The limit of 5 simulated seconds ends the loop if the screen never goes, so a failure shows
    // in the checks below and not as a hang.
    while (KivoLoadingScreenController::isLoadingScreenVisible() && waited < 5) {
        double dt = (EngineLoop::instance().frameCount() % 2) ? 0.01 : 0.15;
        Frames(1, dt);
        waited += dt;
    }
    EXPECT_FALSE(KivoLoadingScreenController::isLoadingScreenVisible());
    // The longest wait is about 2 seconds. A single step adds at most 0.15, so the upper bound
    // leaves room for a late frame or two but not for a longer wait.
    EXPECT_GE(waited, 2.0);
    EXPECT_LT(waited, 2.4);
}

TEST_F(LoadingScreenTest, OrientationSetsTheScalerAndTheTextSizes) {
    Ref<KivoLoadingScreenController> controller = LoadLoadingScene();
    ASSERT_TRUE(controller);
    Frames(1);
    // Whether this counts as a tablet depends on the machine that runs the test, so the expected
    // sizes follow the controller's own answer.
    const bool tablet = controller->isTablet();
    controller->SetLandscapeOrientation();
    // Landscape and portrait swap the two sides of the reference resolution and turn the match
    // from 1 to 0, so the pair must change together.
    EXPECT_EQ(controller->canvasScaler->referenceResolution, (Vector2{2732, 2048}));
    EXPECT_EQ(controller->canvasScaler->matchWidthOrHeight, 1.0f);
    // The loading text takes the size as its upper limit, while the tips take it as their font
    // size.
    EXPECT_EQ(controller->loadingText->maxSize(), tablet ? 80.0f : 100.0f);
    EXPECT_EQ(controller->loadingScreenTips->textComponent->fontSize(), tablet ? 80.0f : 100.0f);
    controller->SetPortraitOrientation();
    EXPECT_EQ(controller->canvasScaler->referenceResolution, (Vector2{2048, 2732}));
    EXPECT_EQ(controller->canvasScaler->matchWidthOrHeight, 0.0f);
}

}  // namespace

/// An extra loading view that the test holds on screen, or that fails while it is shown.
class HeldLoadingView : public KivoLoadingViewBase {
    CORVANE_OBJECT(HeldLoadingView, KivoLoadingViewBase)
  public:
    // Static because the controller makes its own instance from the template, and the test has no
    // hold on that instance before it is shown. The values last from one test to the next, so a
    // test has to set the ones it relies on.
    static inline bool failToShow = false;
    static inline bool done = false;
    // Returning the view itself means that it is on screen. The exception stands for a view that
    // breaks halfway, after its node has been created.
    KivoLoadingViewBase* ShowView(Transform&) override {
        if (failToShow) throw InvalidOperationException("the view's data is unreadable");
        return this;
    }
    bool ShouldDismissView() override { return done; }
};
REFLECT(HeldLoadingView) {}

namespace {

// Builds the view's node outside any scene and hands its ownership to a template, from which the
// controller makes the copy on screen. Both template fields get the same view, so the result does
// not depend on which of them the controller takes.
Shared<KivoLoadingScreenConfig> ConfigWithHeldView() {
    auto root = Node::CreateDetached("HeldLoadingView", &RectTransform::StaticType());
    root->AddComponent<HeldLoadingView>();
    auto view = MakeShared<Template>(std::move(root));
    auto config = MakeShared<KivoLoadingScreenConfig>();
    config->templateOptionalLoadingView_Pho = view;
    config->templateOptionalLoadingView_Tab = view;
    return config;
}

// Searches the whole subtree, so the view is found at whatever depth it was placed.
bool ViewIsUnder(Node& parent) { return !parent.GetComponentsInChildren<HeldLoadingView>().empty(); }

TEST_F(LoadingScreenTest, AnExtraViewHoldsTheLoadingScreenUntilItIsDone) {
    HeldLoadingView::failToShow = false;
    HeldLoadingView::done = false;
    Ref<KivoLoadingScreenController> controller = LoadLoadingScene();
    ASSERT_TRUE(controller);
    // Replaced before the first frame, since the controller looks at the config once frames run
    // and a later change would miss the choice of the view.
    controller->loadingScreenConfig = ConfigWithHeldView();
    Frames(3);
    ASSERT_TRUE(controller->loadingView);
    EXPECT_TRUE(ViewIsUnder(controller->canvasGroup->node()));
    EXPECT_FALSE(controller->loadingScreenTips->isShowingHint()) << "the view takes the hint's place";

    KivoGameManagerBase::_dismissLoadingScreen = true;
    // A full second, where 12 steady frames are enough to start the fade without a view. The
    // dismiss flag alone therefore does not end the screen.
    Frames(60);
    EXPECT_TRUE(KivoLoadingScreenController::isLoadingScreenVisible()) << "the view still wants its time";
    EXPECT_FLOAT_EQ(controller->canvasGroup->alpha(), 1.0f);
    HeldLoadingView::done = true;
    // 100 frames are about 1.67 seconds, enough for the settling and the one-second fade together.
    Frames(100);
    EXPECT_FALSE(controller);
}

TEST_F(LoadingScreenTest, AnExtraViewThatFailsToShowIsRemovedAndLoadingGoesOn) {
    HeldLoadingView::failToShow = true;
    // Announced before the scene loads, because the controller logs the failure while the frames
    // run.
    ExpectError("the view's data is unreadable");
    Ref<KivoLoadingScreenController> controller = LoadLoadingScene();
    ASSERT_TRUE(controller);
    controller->loadingScreenConfig = ConfigWithHeldView();
    Frames(3);
    // Put back as soon as the view has been tried, so that the static flag does not reach a later
    // test.
    HeldLoadingView::failToShow = false;
    EXPECT_FALSE(controller->loadingView);
    EXPECT_FALSE(ViewIsUnder(controller->canvasGroup->node())) << "the half-shown view stays on the loading screen";
    // The failed view costs only itself: the main scene still loads, and the dismissal below runs
    // as usual.
    EXPECT_NE(SceneManager::instance().GetSceneByPath(kMain), nullptr);
    KivoGameManagerBase::_dismissLoadingScreen = true;
    Frames(100);
    EXPECT_FALSE(controller);
}

TEST_F(LoadingScreenTest, ASecondControllerStaysInert) {
    Ref<KivoLoadingScreenController> first = LoadLoadingScene();
    ASSERT_TRUE(first);
    Frames(1);
    // Loaded directly and not through LoadLoadingScene, whose check expects the name
    // "scenes/Main". The instance is still the first controller, and its scene name has already
    // been redirected.
    ASSERT_NE(SceneManager::instance().LoadScene("scenes/Loading", LoadSceneMode::Additive), nullptr);
    Frames(1);
    EXPECT_EQ(KivoLoadingScreenController::instance().get(), first.get());
}

}  // namespace

TEST_F(LoadingScreenTest, AFirstLaunchWaitsForTheConsentBeforeLoadingTheMainScene) {
    // Wipes the consent that SetUp recorded and so makes this a first launch. It has to happen
    // before the scene loads.
    PreferenceStore::instance().DeleteAll();
    Ref<KivoLoadingScreenController> controller = LoadLoadingScene();
    ASSERT_TRUE(controller);
    // Far more than the five frames that load the main scene elsewhere, so its absence means that
    // the controller is waiting and not merely slow.
    Frames(30);
    EXPECT_EQ(SceneManager::instance().GetSceneByPath(kMain), nullptr) << "nothing loads before the consent";
    ASSERT_TRUE(controller->userDataRightsConsentHandler);
    // The handler gives the popup as another type; the cast to Behaviour is what makes its node,
    // and so its buttons, reachable.
    auto* popup = dynamic_cast<Behaviour*>(controller->userDataRightsConsentHandler->consentPopupInstance());
    ASSERT_NE(popup, nullptr);
    Button* accept = nullptr;
    for (Button* b : popup->node().GetComponentsInChildren<Button>())
        if (b->node().name() == "consentApprovedButton") accept = b;
    ASSERT_NE(accept, nullptr);
    // Runs the button's listeners as a click would. The consent is recorded within this call, as
    // the next check runs without a frame in between.
    accept->onClick.Invoke();
    EXPECT_TRUE(KivoUserDataRightsFlags::HasUserConsented());
    Frames(30);
    EXPECT_NE(SceneManager::instance().GetSceneByPath(kMain), nullptr);
}
