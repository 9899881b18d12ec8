// The UI facade on a small scene: views entering and leaving the stack through its doorways,
// gameplay-timer pauses, the reactions to the first and last view, toasts, badges, banner strips
// per layout, links and the welcome back, the resize cascade, and views hidden under a covering one.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <string>
#include <vector>

#include "celebrations/banners/KivoVictoryAnimation.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "goals/daily/KivoGoalsManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoReplayController.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/menus/settings/KivoTextBlockMenuController.h"
#include "ui/menus/settings/KivoWinningDealsSettingMenuController.h"
#include "ui/progression/KivoGenderPickerController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoSafeAreaComponents.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoToastVariants.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoToggleableContainers.h"
#include "util/links/KivoLinkManager.h"

namespace {
class TestGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(TestGameManager, KivoGameManagerBase)
  public:
    int timerPauses = 0;
    int blockingViewsDismissed = 0;
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override { ++timerPauses; }
    void OnBlockingViewDismissed() override { ++blockingViewsDismissed; }
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

/// A plain view with a present and a dismiss tween.
class SlideView : public Behaviour, public KivoIPresentableUIView {
    CORVANE_OBJECT(SlideView, Behaviour)
  public:
    Shared<KivoPresentationParams> params = MakeShared<KivoPresentationParams>();
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override { return params.get(); }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};

/// A view that hides everything below it while it covers.
class CoverView : public SlideView, public KivoIFullScreenCover {
    CORVANE_OBJECT(CoverView, SlideView)
  public:
    bool covering = true;
    bool IsCovering() override { return covering; }
};

// Records the layouts it is laid out for instead of moving anything.
class SafeAreaWatcher : public KivoSafeAreaOffset {
    CORVANE_OBJECT(SafeAreaWatcher, KivoSafeAreaOffset)
  public:
    std::vector<int> orientations;
    void UpdateSafeArea(const KivoLayout& layout) override { orientations.push_back(layout.orientation); }
};
/// Toasts over a table whose pieces the test lays.
class PiecesToasts : public KivoToastManager {
    CORVANE_OBJECT(PiecesToasts, KivoToastManager)
  public:
    std::vector<Rect> pieces;
    std::vector<Rect> ToastKeepOffBoxes(int) override { return pieces; }
};
}  // namespace

REFLECT(PiecesToasts) {}
REFLECT(TestGameManager) {}
REFLECT(SlideView) {}
REFLECT(CoverView) {}
REFLECT(SafeAreaWatcher) {}

namespace {
using Type = KivoToastManager::ToastType;

class UIManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        gm = Node::Create("GameManager")->AddComponent<TestGameManager>();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        toasts = Node::Create("Toasts")->AddComponent<KivoToastManager>();
        toasts->toastPrefabs[static_cast<size_t>(Type::DealInfo)] = Template::Load("ui/views/Toast");
        toasts->toastPrefabs[static_cast<size_t>(Type::DailyChallenge)] = Template::Load("ui/views/Toast");
        ui->_toastManager = toasts;
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
        }
    }
    SlideView* View(const char* name) {
        Node* n = Node::Create(name, &ui->node(), &RectTransform::StaticType());
        n->SetActive(false);
        return n->AddComponent<SlideView>();
    }
    std::string ShownToast() const {
        KivoToastController* c = toasts->currentToastInstance();
        return c ? c->currentlyDisplayedElement()->toastLabel->text() : "";
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestGameManager* gm = nullptr;
    TestUIManager* ui = nullptr;
    KivoToastManager* toasts = nullptr;
};
}  // namespace

TEST_F(UIManagerTest, MessageBoxesEnterTheStackPauseTheTimerAndTheLastOneReleasesTheTable) {
    ui->DoFirstUpdate();
    KivoMessageBoxController* first = ui->CreateMessageBox();
    KivoMessageBoxController* second = ui->CreateMessageBox();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(ui->IsViewDisplayed(first));  // created, not shown

    ui->ShowMessageBox(first);
    ui->ShowMessageBoxWithoutDefaultAudio(second);
    EXPECT_TRUE(ui->IsViewDisplayed(first));
    EXPECT_TRUE(ui->IsViewDisplayed(second));
    EXPECT_EQ(gm->timerPauses, 2);

    // Leaving while another stays does not release the table; the last one does, once.
    ui->DismissMessageBox(first);
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed(first));
    EXPECT_EQ(gm->blockingViewsDismissed, 0);
    EXPECT_EQ(ui->startupPopupsDismissed, 1);
    ui->DismissMessageBox(second);
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed());
    EXPECT_EQ(gm->blockingViewsDismissed, 1);
    EXPECT_EQ(gm->timerPauses, 2);  // dismissing resumes nothing by itself
}

TEST_F(UIManagerTest, TheLoadingIndicatorIsPushedWhenItShowsAndPoppedWhenItStops) {
    Node* n = Instantiate(Template::Load("ui/views/LoadingIndicator"), &ui->node());
    ASSERT_NE(n, nullptr);
    ui->loadingIndicator = n->GetComponent<KivoLoadingIndicator>();
    ASSERT_TRUE(ui->loadingIndicator);
    ui->DoFirstUpdate();

    const uint32_t id = ui->StartLoading({}, 0.2f, false);
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(ui->IsViewDisplayed(ui->loadingIndicator.get()));  // touches blocked, spinner not yet
    Tick(0.5f);
    EXPECT_TRUE(ui->IsViewDisplayed(ui->loadingIndicator.get()));
    ui->StopLoading(id);
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed(ui->loadingIndicator.get()));
    ui->StopLoading(id);  // a second stop of the same id changes nothing
    EXPECT_FALSE(ui->IsViewDisplayed());
}

TEST_F(UIManagerTest, DealNumberAndLowMemoryToasts) {
    ui->DoFirstUpdate();
    ui->ShowDealNumberToast(42);
    EXPECT_TRUE(ui->IsToastOfTypeInToastQueue(Type::DealInfo));
    Tick(0.1f);
    EXPECT_EQ(ShownToast(), "Deal #42");
    ui->DismissCurrentToast(true);
    Tick(1.0f);

    // Without a deal a negative request shows the number it was given.
    ui->ShowDealNumberToast(-1);
    Tick(0.1f);
    EXPECT_EQ(ShownToast(), "Deal #-1");
    ui->DismissCurrentToast(true);
    ui->DequeueAllPendingToasts();
    Tick(1.0f);

    // The debug warning is off unless asked for, and then at most once per five seconds.
    ui->HandleLowMemoryCallback();
    EXPECT_FALSE(ui->IsToastOfTypeInToastQueue(Type::DailyChallenge));
    ui->debugShowLowMemoryWarnings = true;
    int warnings = 0;
    for (float gap : {0.0f, 4.0f, 2.0f}) {
        Tick(gap);
        const bool before = ui->IsToastOfTypeInToastQueue(Type::DailyChallenge) || !ShownToast().empty();
        ui->HandleLowMemoryCallback();
        if (ui->IsToastOfTypeInToastQueue(Type::DailyChallenge) && !before) ++warnings;
        ui->DequeueAllPendingToasts();
        ui->DismissCurrentToast(true);
        Tick(1.0f);
    }
    EXPECT_EQ(warnings, 2);  // at 0 s and at 7 s; the one at 5 s falls inside the window
}

TEST_F(UIManagerTest, BadgeListenersAreHeldOnceAndToldAtOnce) {
    std::vector<bool> heard;
    Delegate<void(bool)> listener(gm, [&](bool v) { heard.push_back(v); });
    ui->AddSettingsBadgeListener(listener);
    ui->AddSettingsBadgeListener(listener);
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));  // each add reports the current state
    ui->SetSettingsButtonBadgeVisible(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(ui->isSettingsBadged);

    std::vector<bool> goals;
    ui->AddGoalsBadgeListener({gm, [&](bool v) { goals.push_back(v); }});
    ui->UpdateGoalsButtonBadgeIfNeeded();  // no goals manager: nothing warrants a badge
    EXPECT_EQ(goals, (std::vector<bool>{false, false}));
    EXPECT_FALSE(ui->isGoalsBadged);
}

TEST_F(UIManagerTest, BannerStripsFollowDeviceAndOrientation) {
    struct Case {
        int device, orientation;
        bool expected;
    };
    PlayfieldBannerAdsLayoutConfig config;
    config.showBannerForPhonePortrait = true;
    config.showBannerForTabletLandscape = true;
    const Case cases[] = {{1, 1, true}, {1, 2, false}, {2, 1, false}, {2, 2, true}, {-1, 1, true}, {4, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(config.BannerAdEnabledForLayout(KivoLayout(c.device, c.orientation, -1, -1)), c.expected)
            << c.device << "/" << c.orientation;
    EXPECT_TRUE(config.BannerAdEnabledForAnyLayout());
    EXPECT_FALSE(PlayfieldBannerAdsLayoutConfig{}.BannerAdEnabledForAnyLayout());

    // A phone that turns to landscape loses the header strip; back in portrait it has it again.
    ui->headerBannerAdConfig.showBannerForPhonePortrait = true;
    ui->DoFirstUpdate();
    Tick(0.05f);
    EXPECT_TRUE(ui->HeaderPlayfieldBannerAdEnabled());
    EXPECT_FALSE(ui->ToolbarPlayfieldBannerAdEnabled());
    EXPECT_TRUE(ui->ArePlayfieldBannerAdsEnabledForAnyLayout());
    Camera::SetScreenSize(1280, 720);
    Tick(0.05f);
    EXPECT_FALSE(ui->HeaderPlayfieldBannerAdEnabled());
    Camera::SetScreenSize(720, 1280);
    Tick(0.05f);
    EXPECT_TRUE(ui->HeaderPlayfieldBannerAdEnabled());
    gm->playfieldBannerAdEnabledByAdParams = false;
    EXPECT_FALSE(ui->HeaderPlayfieldBannerAdEnabled());
    // Without game logic the state never allows a banner, even with nothing on the stack.
    EXPECT_FALSE(ui->CurrentGameStateAllowsPlayfieldBannerAds());
}

TEST_F(UIManagerTest, WelcomeBackLinksWaitForTheStackAndOtherKeysAreCancelled) {
    ui->DoFirstUpdate();
    PendingLink link;
    link.handledKey = "welcomeback";

    SlideView* cover = View("cover");
    ui->ShowView(cover);
    EXPECT_EQ(ui->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Wait);
    ui->DismissView(cover);
    Tick(1.0f);

    ui->DisableInput();
    EXPECT_EQ(ui->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Wait);
    ui->EnableInput();
    EXPECT_TRUE(ui->IsInputEnabled());

    PendingLink other;
    other.handledKey = "goals";
    EXPECT_EQ(ui->AttemptHandleLink(other, HandlingContext::None), LinkStatus::Cancel);
    EXPECT_FALSE(ui->IsViewDisplayed());

    const int pauses = gm->timerPauses;
    EXPECT_EQ(ui->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Handle);
    auto* box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentlyDisplayedElement()->titleText->text(), "Welcome back!");
    EXPECT_EQ(gm->timerPauses, pauses + 1);
}

TEST_F(UIManagerTest, TheRepeatableNetworkPromptComesBackUntilOnline) {
    ui->DoFirstUpdate();
    bool online = false;
    int successes = 0;
    ui->ShowRepeatableNetworkNotAvailableMessageBox([&] { return online; }, [&] { ++successes; });
    auto* box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->currentlyDisplayedElement()->button2->node().activeSelf());

    box->currentlyDisplayedElement()->button1ClickAction();
    Tick(1.0f);
    auto* again = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, box);
    EXPECT_EQ(successes, 0);

    online = true;
    again->currentlyDisplayedElement()->button1ClickAction();
    Tick(1.0f);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(ui->IsViewDisplayed());
}

TEST_F(UIManagerTest, AbsentScreensTakeTheirFallbacks) {
    ui->DoFirstUpdate();
    // No loading-screen background: the completion still runs.
    int done = 0;
    ui->DismissLoadingScreenBackgroundDummy(false, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ui->IsLoadingScreenBackgroundDummyVisible());

    // No genie effect configured: logged, and the view leaves the ordinary way with its completion.
    SlideView* view = View("panel");
    ui->ShowView(view);
    Tick(1.0f);
    {
        ExpectErrors guard{"Genie prefab not configured"};
        ui->DismissViewWithGenieEffect(view, nullptr, [&] { ++done; });
    }
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed(view));
    EXPECT_EQ(done, 2);

    // Unset tutorial paths drop the caller's callback; no progression bar runs it at once.
    ui->ShowGoalsTutorialPopup([&] { ++done; });
    EXPECT_EQ(done, 2);
    ui->HideProgressionUI([&] { ++done; });
    ui->ShowProgressionUI(true, [&] { ++done; });
    ui->StartProgressionAnimation(static_cast<Transform*>(nullptr), 10, [&] { ++done; });
    EXPECT_EQ(done, 5);

    // A reward popup that cannot be made still lets its end-of-game step go on.
    ui->ShowNewPieceEarnedPopup([&] { ++done; });
    ui->ShowCansEarnedPopup([&] { ++done; });
    EXPECT_EQ(done, 7);
}

TEST_F(UIManagerTest, AResizeAnnouncesTheLayoutAndCutsGenieShrinksShort) {
    ui->DoFirstUpdate();
    Tick(0.05f);
    std::vector<int> orientations;
    KivoUIManager::OnScreenSizeChangedCallback listener(
        gm, [&](const KivoLayout& layout) { orientations.push_back(layout.orientation); });
    ui->SubscribeToScreenSizeChanged(listener);
    ui->SubscribeToScreenSizeChanged(listener);

    // A shrink in flight: its completion runs once, without its end value.
    float value = 0;
    int completions = 0;
    auto genie = MakeShared<KivoGenericTweener>([&](float f, bool) { value = f; }, 10.0f);
    genie->SetOnTweenCompleted({gm, [&] { ++completions; }});
    genie->Start();
    ui->activeGenieEffectTweeners.push_back(genie);
    Tick(0.1f);

    Camera::SetScreenSize(1280, 720);
    Tick(0.05f);
    EXPECT_EQ(orientations, (std::vector<int>{2}));
    EXPECT_EQ(KivoUIManagerBase::currentLayout().orientation, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(value, 1.0f);
    EXPECT_TRUE(ui->activeGenieEffectTweeners.empty());

    ui->UnsubscribeFromScreenSizeChanged(listener);
    Camera::SetScreenSize(720, 1280);
    Tick(0.05f);
    EXPECT_EQ(orientations.size(), 1u);
    Tick(1.0f);
    EXPECT_EQ(completions, 1);
}

// The game logic's resize listener may start the next end-of-game step, whose screen is made and
// fitted there and then: the root canvas must already have the turned screen's size.
TEST_F(UIManagerTest, ResizeListenersFindTheRootCanvasAlreadyTurned) {
    ui->uiRootCanvas.canvas = ui->node().GetComponent<Canvas>();
    ui->uiRootCanvas.scaler = ui->node().AddComponent<KivoCanvasScaler>();
    ui->uiRoot = ui->node().transformAs<RectTransform>();
    ui->DoFirstUpdate();
    Tick(0.05f);
    Canvas::UpdateAll(0, 0);
    std::vector<Vector2> seen;
    KivoUIManager::OnScreenSizeChangedCallback listener(gm, [&](const KivoLayout&) {
        seen.push_back({ui->uiRoot->rect().width, ui->uiRoot->rect().height});
    });
    ui->SubscribeToScreenSizeChanged(listener);
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        Camera::SetScreenSize(width, height);
        Tick(0.05f);
        ASSERT_FALSE(seen.empty());
        const Vector2 canvas = ui->GetCanvasSize();
        EXPECT_NEAR(seen.back().x, canvas.x, 0.5f) << width;
        EXPECT_NEAR(seen.back().y, canvas.y, 0.5f) << width;
        Canvas::UpdateAll(0, 0);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UIManagerTest, SafeAreasFollowTheAnnouncedLayoutWhileEnabled) {
    ui->DoFirstUpdate();
    Tick(0.05f);
    auto* watcher = Node::Create("Safe", &ui->node(), &RectTransform::StaticType())->AddComponent<SafeAreaWatcher>();
    ASSERT_EQ(watcher->orientations.size(), 1u);  // laid out once when enabled

    Camera::SetScreenSize(1280, 720);
    Tick(0.05f);
    EXPECT_EQ(watcher->orientations, (std::vector<int>{1, 2}));

    watcher->node().SetActive(false);
    Camera::SetScreenSize(720, 1280);
    Tick(0.05f);
    EXPECT_EQ(watcher->orientations.size(), 2u);
}

// The root canvas laid out as the game lays it (2048 units across a 720-pixel phone), with a notch of
// 132 units at the top; elements along the bottom, at the right and along the top.
TEST_F(UIManagerTest, SafeAreaOffsetsTakeOnlyWhatTheNotchCovers) {
    ui->uiRootCanvas.canvas = ui->node().GetComponent<Canvas>();
    ui->uiRootCanvas.scaler = ui->node().AddComponent<KivoCanvasScaler>();
    ui->uiRoot = ui->node().transformAs<RectTransform>();
    ui->DoFirstUpdate();

    auto element = [&](const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax,
                       int32_t sides, bool overlap, int32_t invert = 0) {
        Node* n = Node::Create(name, &ui->node(), &RectTransform::StaticType());
        n->SetActive(false);
        auto* rect = n->transformAs<RectTransform>();
        rect->setAnchors(anchorMin, anchorMax);
        rect->setOffsetMin(offsetMin);
        rect->setOffsetMax(offsetMax);
        auto* offset = n->AddComponent<KivoSafeAreaOffset>();
        offset->offsetOptions = sides;
        offset->invertOffset = invert;
        offset->useOverlapMode = overlap;
        return offset;
    };
    using O = KivoSafeAreaOffset;
    const int32_t all = O::Top | O::Bottom | O::Left | O::Right;
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
        int32_t sides, invert;
        bool overlap;
        float topMoveWithNotch;  // how far the top edge comes down under the notch
    };
    const Case cases[] = {
        {"PlainTop", {0, 1}, {1, 1}, {0, -200}, {0, 0}, O::Top, 0, false, 132},
        {"PlainTopInverted", {0, 1}, {1, 1}, {0, -200}, {0, 0}, O::Top, O::Top, false, -132},
        {"PlainBottomOnly", {0, 1}, {1, 1}, {0, -200}, {0, 0}, O::Bottom, 0, false, 0},
        {"OverlapTop", {0, 1}, {1, 1}, {0, -200}, {0, 0}, all, 0, true, 132},
        {"OverlapBottomBar", {0, 0}, {1, 0}, {0, 0}, {0, 200}, all, 0, true, 0},
        {"OverlapRightBox", {1, 0.5f}, {1, 0.5f}, {-300, -150}, {0, 150}, all, 0, true, 0},
    };
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}})
        for (bool notch : {false, true}) {
            Camera::SetScreenSize(width, height);
            Tick(0.05f);
            Canvas::UpdateAll(0, 0);
            ASSERT_NEAR(ui->uiRoot->rect().width, ui->GetCanvasSize().x, 0.5f);
            const float unitsPerPixel = ui->GetCanvasSize().x / static_cast<float>(width);
            SafeArea::SetScreenSafeArea(
                {0, 0, static_cast<float>(width), static_cast<float>(height) - (notch ? 132 / unitsPerPixel : 0)});
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (notch ? " under the notch " : " full screen ") +
                             std::to_string(width));
                O* offset =
                    element(c.name, c.anchorMin, c.anchorMax, c.offsetMin, c.offsetMax, c.sides, c.overlap, c.invert);
                offset->node().SetActive(true);
                const float move = notch ? c.topMoveWithNotch : 0;
                EXPECT_NEAR(offset->rectTransform->offsetMin().x, c.offsetMin.x, 0.01f);
                EXPECT_NEAR(offset->rectTransform->offsetMin().y, c.offsetMin.y, 0.01f);
                EXPECT_NEAR(offset->rectTransform->offsetMax().x, c.offsetMax.x, 0.01f);
                EXPECT_NEAR(offset->rectTransform->offsetMax().y, c.offsetMax.y - move, 0.01f);
                // Switched off, it goes back to where it was laid.
                offset->node().SetActive(false);
                EXPECT_NEAR(offset->rectTransform->offsetMax().y, c.offsetMax.y, 0.01f);
                Destroy(&offset->node());
            }
        }
    SafeArea::ResetStatics();
}

TEST_F(UIManagerTest, TheGameManagersDelayedResizeLaysTheUIOutAgainOnceTheDelayIsOver) {
    ui->DoFirstUpdate();
    Tick(0.05f);
    int announced = 0;
    KivoUIManager::OnScreenSizeChangedCallback listener(gm, [&](const KivoLayout&) { ++announced; });
    ui->SubscribeToScreenSizeChanged(listener);

    gm->ResizeAfterTimeDelay(0.3f);
    Tick(0.2f);
    EXPECT_EQ(announced, 0);
    Tick(0.2f);
    EXPECT_EQ(announced, 1);
}

TEST_F(UIManagerTest, TheToolbarIsBuiltAtTheFirstUpdateAndFollowsTheHud) {
    ui->defs->defaultToolbarPath.setAssetPath("Assets/Resources/ui/menus/Toolbar.xml");
    ui->DoFirstUpdate();
    ASSERT_TRUE(ui->toolBar);
    KivoToolbarController& bar = *ui->toolBar;
    EXPECT_TRUE(bar.node().activeSelf());
    EXPECT_EQ(bar.node().parent(), &ui->node());
    ASSERT_NE(bar.currentlyDisplayedElement(), nullptr);

    // After a game everything answers touches except undo and hint.
    ui->SetToolBarButtonsForAfterGame();
    EXPECT_TRUE(bar.GetToolbarButtonIsInteractable(KivoToolbarButtons::Play));
    EXPECT_TRUE(bar.GetToolbarButtonIsInteractable(KivoToolbarButtons::Settings));
    EXPECT_FALSE(bar.GetToolbarButtonIsInteractable(KivoToolbarButtons::Undo));
    EXPECT_FALSE(bar.GetToolbarButtonIsInteractable(KivoToolbarButtons::Hint));

    // The first view over the table stops the play button's glow; a second one changes nothing.
    ui->StartPlayButtonGlow();
    EXPECT_TRUE(bar.currentlyDisplayedElement()->shouldPlayButtonBeFlashing);
    SlideView* first = View("first");
    ui->ShowView(first);
    EXPECT_FALSE(bar.currentlyDisplayedElement()->shouldPlayButtonBeFlashing);
    ui->StartPlayButtonGlow();
    ui->ShowView(View("second"));
    EXPECT_TRUE(bar.currentlyDisplayedElement()->shouldPlayButtonBeFlashing);
    ui->DismissAllViewsImmediately();

    // A show before a hide has finished keeps the bar; a finished hide takes it away.
    ui->ShowHUD(false);
    EXPECT_FALSE(ui->IsHUDSetToShow());
    Tick(0.1f);
    ui->ShowHUD(true);
    Tick(1.0f);
    EXPECT_TRUE(bar.node().activeSelf());
    EXPECT_TRUE(bar.IsToolbarShowing());
    ui->ShowHUD(false);
    Tick(1.0f);
    EXPECT_FALSE(bar.node().activeSelf());
    EXPECT_FALSE(bar.IsToolbarShowing());

    // Opening to the state it is in does nothing, not even the completion.
    int completions = 0;
    ui->ShowHUD(true);
    Tick(1.0f);
    ui->SetToolbarShowing(true, [&] { ++completions; });
    Tick(1.0f);
    EXPECT_EQ(completions, 0);
    ui->SetToolbarShowing(false, [&] { ++completions; });
    Tick(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(bar.IsToolbarShowing());
}

// The timed event's bar stands on the toolbar and must come back up with it, however the toolbar returns:
// with the HUD, or straight after a hide whose slide is still running.
TEST_F(UIManagerTest, TheTimedEventBarComesBackUpWithTheToolbar) {
    ui->defs->defaultToolbarPath.setAssetPath("Assets/Resources/ui/menus/Toolbar.xml");
    ui->DoFirstUpdate();
    ASSERT_TRUE(ui->toolBar);
    auto* bar = ui->InstantiateMultiLayoutUI<KivoTimedEventToolbarController>("ui/menus/hud/TimedEventToolbar");
    ASSERT_NE(bar, nullptr);
    bar->Init();
    ui->timedEventToolbar = Ref<KivoTimedEventToolbarController>(bar);
    auto* rect = bar->currentlyDisplayedElement()->node().transformAs<RectTransform>();
    ASSERT_NE(rect, nullptr);
    ASSERT_GT(ui->GetTimedEventToolBarToggleTravelDistance(), 0);

    for (const bool throughTheHud : {true, false}) {
        SCOPED_TRACE(throughTheHud ? "shown with the HUD" : "shown while still sliding down");
        ui->SetToolbarShowing(false);
        Tick(throughTheHud ? 1.0f : 0.1f);
        if (throughTheHud) EXPECT_LT(rect->anchoredPosition().y, -1);
        if (throughTheHud)
            ui->ShowHUD(true);
        else
            ui->SetToolbarShowing(true);
        Tick(1.0f);
        EXPECT_TRUE(ui->toolBar->IsToolbarShowing());
        EXPECT_TRUE(bar->isToolbarShowing);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0);
    }
}

// The bar is made once; asked again, it is only shown or hidden as the events would have it.
TEST_F(UIManagerTest, TheTimedEventBarIsMadeOnceAndLaterOnlyFollowsTheEvents) {
    Node::Create("TimedEvents")->AddComponent<KivoTimedEventLibraryManager>();
    ui->DoFirstUpdate();
    auto* bar = ui->InstantiateMultiLayoutUI<KivoTimedEventToolbarController>("ui/menus/hud/TimedEventToolbar");
    ASSERT_NE(bar, nullptr);
    bar->Init();
    ui->timedEventToolbar = Ref<KivoTimedEventToolbarController>(bar);
    ui->UpdateTimedEventToolbarVisibility(true);

    KivoStringBackedSceneObjectAsset asset;
    asset.setAssetPath("Assets/Resources/ui/menus/hud/TimedEventToolbar.xml");
    ui->SetupTimedEventToolbar(asset);  // no event wants the bar
    EXPECT_EQ(ui->timedEventToolbar.get(), bar);
    EXPECT_FALSE(bar->node().activeSelf());
}

TEST_F(UIManagerTest, TapToSkipNeedsASequenceToShowAndHidesAtTheNextTick) {
    ui->DoFirstUpdate();
    ui->SetTapToSkipVisibility(true);  // no sequence is playing: nothing is made
    EXPECT_FALSE(ui->tapToSkipClone);

    Node* button = Node::Create("TapToSkip", &ui->node(), &RectTransform::StaticType());
    ui->tapToSkipClone = button;
    ui->SetTapToSkipVisibility(false, false, 0);
    EXPECT_TRUE(button->activeSelf());  // a countdown of zero ends at the next timer tick
    Tick(0.05f);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(UIManagerTest, LazyPathsLoadWhatIsSetInOrder) {
    using Path = KivoLazyLoadingDefinitions::Path;
    std::vector<Path> paths(3);
    paths[0].setAssetPath("Assets/Resources/ui/views/Toast.xml");
    paths[2].setAssetPath("Assets/Resources/ui/views/MessageBox.xml");
    const std::vector<Shared<Template>> loaded = KivoLazyLoadingDefinitions::LoadResultsScreenOptions(paths);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], Template::Load("ui/views/Toast"));
    EXPECT_EQ(loaded[1], Template::Load("ui/views/MessageBox"));
    EXPECT_FALSE(KivoLazyLoadingDefinitions::LoadTemplate(paths[1]));

    // An unset toolbar or header path leaves the HUD without that part, and nothing fails.
    ui->DoFirstUpdate();
    EXPECT_FALSE(ui->toolBar);
    EXPECT_FALSE(ui->inGameHeader);
    EXPECT_FALSE(ui->IsNewGoalsToastQueued());
}

TEST_F(UIManagerTest, TheFreezeNoticeClosesOnceWhenItsButtonIsPressed) {
    ui->DoFirstUpdate();
    int dismissed = 0;
    ui->ShowDailyStreakFreezePopup([&] { ++dismissed; });
    ASSERT_TRUE(ui->rewardPromptMessageBox);
    KivoMessageBoxController* box = ui->rewardPromptMessageBox.get();
    EXPECT_TRUE(ui->IsViewDisplayed(box));
    EXPECT_FALSE(box->currentlyDisplayedElement()->button2->node().activeSelf());

    box->currentlyDisplayedElement()->OnButton1Clicked();  // the box leaves on its own click, then the action runs
    Tick(1.0f);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ui->rewardPromptMessageBox);
    EXPECT_FALSE(ui->IsViewDisplayed());
    EXPECT_EQ(ui->startupPopupsDismissed, 1);
}

// An animator on the view with one switch, "Options", to tell whether its state was kept.
Animator* AddOptionsAnimator(SlideView* view) {
    auto controller = MakeShared<AnimatorController>();
    AnimatorParameter options;
    options.name = "Options";
    controller->parameters = {options};
    auto* animator = view->node().AddComponent<Animator>();
    animator->setController(controller);
    return animator;
}

TEST_F(UIManagerTest, AViewHiddenUnderACoverComesBackAsItWasLeftAndStartsOverOnceClosed) {
    ui->DoFirstUpdate();
    SlideView* results = View("results");
    Animator* panel = AddOptionsAnimator(results);
    Node* coverNode = Node::Create("settings", &ui->node(), &RectTransform::StaticType());
    coverNode->SetActive(false);
    auto* settings = coverNode->AddComponent<CoverView>();
    auto shownWithOptions = [&] {
        ui->ShowView(results);
        Tick(1.0f);
        panel->SetBool("Options", true);
        ui->ShowView(settings);
        Tick(1.0f);
        EXPECT_FALSE(results->node().activeSelf());
    };

    shownWithOptions();
    ui->DismissView(settings);
    Tick(1.0f);
    EXPECT_TRUE(results->node().activeSelf());
    EXPECT_TRUE(panel->GetBool("Options")) << "uncovered, the view is as it was left";
    ui->DismissView(results);
    Tick(1.0f);
    ui->ShowView(results);
    Tick(1.0f);
    EXPECT_FALSE(panel->GetBool("Options")) << "closed in sight, it starts over";
    ui->DismissAllViewsImmediately();

    shownWithOptions();
    ui->DismissAllViewsImmediately();
    ui->ShowView(results);
    Tick(1.0f);
    EXPECT_FALSE(panel->GetBool("Options")) << "closed while covered, it starts over too";
}

TEST_F(UIManagerTest, AViewHiddenUnderACoverBelowOneThatDoesNotCoverComesBackAsItWasLeft) {
    ui->DoFirstUpdate();
    SlideView* results = View("results");
    Animator* panel = AddOptionsAnimator(results);
    auto cover = [&](const char* name, bool covering) {
        Node* n = Node::Create(name, &ui->node(), &RectTransform::StaticType());
        n->SetActive(false);
        auto* view = n->AddComponent<CoverView>();
        view->covering = covering;
        return view;
    };
    CoverView* settings = cover("settings", false);
    CoverView* popup = cover("popup", false);
    ui->ShowView(results);
    Tick(1.0f);
    panel->SetBool("Options", true);
    ui->ShowView(settings);
    Tick(1.0f);
    EXPECT_TRUE(results->node().activeSelf()) << "a screen that does not cover hides nothing";
    EXPECT_TRUE(panel->GetBool("Options"));

    // The screen below the top one covers now: showing the top one hides the results under it.
    settings->covering = true;
    ui->ShowView(popup);
    Tick(1.0f);
    EXPECT_FALSE(results->node().activeSelf());
    ui->DismissView(popup);
    ui->DismissView(settings);
    Tick(1.0f);
    EXPECT_TRUE(results->node().activeSelf());
    EXPECT_TRUE(panel->GetBool("Options")) << "uncovered, the view is as it was left";
    ui->DismissAllViewsImmediately();
}

TEST_F(UIManagerTest, CoordinatesAndTheBackKey) {
    ui->DoFirstUpdate();
    // The short side is 2048 canvas units: half the canvas is half the screen.
    const Vector2 canvas = ui->GetCanvasSize();
    EXPECT_FLOAT_EQ(canvas.x, 2048.0f);
    const Vector2 half = ui->UIToScreenSpace({canvas.x / 2, canvas.y / 2});
    EXPECT_FLOAT_EQ(half.x, 360.0f);
    EXPECT_FLOAT_EQ(half.y, 640.0f);

    Node* eye = Node::Create("GameCamera");
    gm->gameCamera = eye->AddComponent<Camera>();
    const Vector2 centre = ui->WorldToUISpace({0, 0, 10});
    EXPECT_NEAR(centre.x, 0.0f, 0.01f);
    EXPECT_NEAR(centre.y, 0.0f, 0.01f);

    // Without a replay the key goes to the top view, and with none it is not used.
    EXPECT_FALSE(ui->OnAndroidBackButtonPressed());
    SlideView* view = View("panel");
    ui->ShowView(view);
    Tick(1.0f);
    EXPECT_TRUE(ui->OnAndroidBackButtonPressed());
}

TEST_F(UIManagerTest, AGenderPickClosesThePickerBeforeTheCallerGoesOnAndCountsOnce) {
    ui->defs->genderPickerPath.setAssetPath("Assets/Resources/ui/progression/GenderPicker.xml");
    ui->DoFirstUpdate();
    int done = 0;
    bool pickerStillUp = true;
    ui->ShowGenderPickerDialog([&] {
        ++done;
        pickerStillUp = ui->GetShowingUI<KivoGenderPickerController>() != nullptr;
    });
    KivoGenderPickerController* picker = ui->GetShowingUI<KivoGenderPickerController>();
    ASSERT_TRUE(picker);
    Tick(1.0f);
    picker->HandleGenderPicked(KivoGender::Female);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(pickerStillUp);
    // A second tap during the slide out is not a second answer.
    picker->HandleGenderPicked(KivoGender::Male);
    EXPECT_EQ(done, 1);
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed());
}

TEST_F(UIManagerTest, TheHeaderSitsAboveTheToolbarAndHidesWithTheHud) {
    ui->defs->defaultToolbarPath.setAssetPath("Assets/Resources/ui/menus/Toolbar.xml");
    ui->defs->defaultHeaderPath.setAssetPath("Assets/Resources/ui/menus/Header.xml");
    ui->DoFirstUpdate();
    ASSERT_TRUE(ui->toolBar);
    ASSERT_TRUE(ui->inGameHeader);
    KivoHeaderController& header = *ui->inGameHeader;
    EXPECT_GT(header.node().siblingIndex(), ui->toolBar->node().siblingIndex());
    ASSERT_NE(header.currentlyDisplayedElement(), nullptr);

    // The header carries the settings button, so it carries the badge too.
    ui->SetSettingsButtonBadgeVisible(true);
    EXPECT_TRUE(ui->isSettingsBadged);

    ui->ShowHUD(false);
    Tick(1.0f);
    EXPECT_FALSE(header.node().activeSelf());
    EXPECT_FALSE(ui->toolBar->node().activeSelf());
    ui->ShowHUD(true);
    Tick(1.0f);
    EXPECT_TRUE(header.node().activeSelf());
    EXPECT_TRUE(header.currentlyDisplayedElement()->headerToggleContainer->isShowing());

    // In landscape with the toolbar already away, hiding the HUD folds the header's stats instead.
    Camera::SetScreenSize(1280, 720);
    Tick(0.1f);
    ui->SetToolbarShowing(false);
    Tick(1.0f);
    ASSERT_FALSE(ui->toolBar->IsToolbarShowing());
    KivoHeaderElements* shown = header.currentlyDisplayedElement();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->statsToggleContainer);
    shown->statsToggleContainer->SetVisibility(true, false, nullptr);
    ui->ShowHUD(false);
    EXPECT_FALSE(ui->toolBar->IsToolbarShowing());
    EXPECT_FALSE(shown->statsToggleContainer->isShowing());
}

TEST_F(UIManagerTest, WithoutAToastManagerToastRequestsAreDropped) {
    ui->_toastManager.reset();
    ui->DoFirstUpdate();
    EXPECT_FALSE(ui->EnqueueToast(Type::DealInfo, std::make_shared<KivoToastConfig>("x", ToastImages::None, 1.0f)));
    ui->ShowDealNumberToast(3);
    ui->DismissToastsOfType(Type::DealInfo);
    ui->DismissCurrentToast(true);
    ui->DequeueNextToast();
    ui->DequeueAllPendingToasts();
    EXPECT_FALSE(ui->IsToastOfTypeInToastQueue(Type::DealInfo));
    Tick(0.1f);
}

TEST_F(UIManagerTest, ThePlayMenuComesAndGoesThroughTheStackAndReleasesTheTableAfterItsTween) {
    Node* n = Instantiate(Template::Load("ui/menus/PlayMenu"), &ui->node());
    ASSERT_NE(n, nullptr);
    ui->playMenu = n->GetComponent<KivoPlayMenuController>();
    ASSERT_TRUE(ui->playMenu);
    ui->DoFirstUpdate();
    KivoPlayMenuController& menu = *ui->playMenu;
    EXPECT_FALSE(menu.node().activeSelf());  // made ready, not shown

    int shown = 0;
    ui->ShowPlayMenu([&] { ++shown; });
    EXPECT_EQ(gm->timerPauses, 1);
    EXPECT_TRUE(ui->IsViewDisplayed(&menu));
    Tick(1.0f);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(menu._dimmer);
    EXPECT_TRUE(menu._dimmer->isVisible());  // the table darkens behind it

    // A welcome back may open over the play menu, though over nothing else.
    PendingLink link;
    link.handledKey = "welcomeback";
    EXPECT_EQ(ui->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Handle);
    ui->DismissMessageBox(ui->GetShowingUI<KivoMessageBoxController>());
    Tick(1.0f);

    const int released = gm->blockingViewsDismissed;
    ui->DismissPlayMenu();
    EXPECT_TRUE(ui->IsHUDSetToShow());
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed());
    EXPECT_FALSE(menu._dimmer->isVisible());
    // The menu's own tween and the emptied stack both tell the game manager.
    EXPECT_EQ(gm->blockingViewsDismissed, released + 2);
}

TEST_F(UIManagerTest, TheLoadingBackgroundShowsOnceMadeAndIsGoneAfterItsFade) {
    ui->defs->loadingScreenBackgroundDummy.setAssetPath("Assets/Resources/ui/manager/LoadingScreenBackgroundDummy.xml");
    ui->DoFirstUpdate();
    ui->ShowLoadingScreenBackgroundDummy();
    ASSERT_TRUE(ui->loadingScreenBackgroundDummy);
    EXPECT_TRUE(ui->IsLoadingScreenBackgroundDummyVisible());
    Ref<KivoLoadingScreenBackgroundDummy> dummy = ui->loadingScreenBackgroundDummy;
    ui->ShowLoadingScreenBackgroundDummy();  // shown again, not made again
    EXPECT_EQ(ui->loadingScreenBackgroundDummy.get(), dummy.get());

    int dismissed = 0;
    ui->DismissLoadingScreenBackgroundDummy(false, [&] { ++dismissed; });
    EXPECT_TRUE(ui->IsLoadingScreenBackgroundDummyVisible());  // still fading
    EXPECT_EQ(dismissed, 0);
    Tick(1.0f);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ui->loadingScreenBackgroundDummy);
    EXPECT_FALSE(ui->IsLoadingScreenBackgroundDummyVisible());
    EXPECT_FALSE(dummy);  // its object is gone with it
}

TEST_F(UIManagerTest, SettingsSubMenusOpenFromTheirTemplatesAndReplayControlsJoinTheHud) {
    ui->DoFirstUpdate();
    KivoTextBlockMenuController* text = ui->ShowTextBlockMenu("Terminology", "Trump: the suit that wins.",
                                                              Template::Load("ui/menus/settings/TextBlockMenu"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(ui->IsViewDisplayed(text));
    EXPECT_EQ(text->currentlyDisplayedElement()->descriptionLabel->text(), "Trump: the suit that wins.");
    Tick(0.5f);
    text->OnDoneButtonPressed();
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed());
    EXPECT_GE(gm->blockingViewsDismissed, 1);  // the game hears that play may go on

    float factor = 0.3f;
    auto* winning = ui->ShowWinningDealsSettingMenu([&] { return factor; }, [&](float v) { factor = v; },
                                                    Template::Load("ui/menus/settings/WinningDealsSettingMenu"));
    ASSERT_NE(winning, nullptr);
    EXPECT_EQ(winning->currentlyDisplayedElement()->currentValueLabel->text(), "30% of games");
    Tick(0.5f);
    winning->OnDoneButtonPressed();
    Tick(1.0f);
    EXPECT_EQ(ui->settingsShown, 0);  // a phone does not reopen the settings list
    EXPECT_EQ(ui->ShowTextBlockMenu("", "", nullptr), nullptr);

    ui->defs->smhtwPath.setAssetPath("Resources/ui/menus/hud/ReplayControls.xml");
    KivoReplayController* controls = ui->ShowReplayControls();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(ui->ShowReplayControls(), controls);  // kept, not made twice
    Ref<KivoReplayController> alive(controls);
    ui->HideReplayControls();
    Tick(0.1f);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(ui->replayController);
}

// The new-goals toast opens the goals when tapped, unless the slot holds the dedicated goal toast
// view, which has no tap action of its own.
TEST_F(UIManagerTest, OnlyThePlainNewGoalsToastTakesATap) {
    auto* goals = Node::Create("Goals")->AddComponent<KivoGoalsManager>();
    const size_t slot = static_cast<size_t>(Type::NewGoals);
    auto dedicated = Node::CreateDetached("NewGoalToast", &RectTransform::StaticType());
    dedicated->AddComponent<KivoNewGoalToastController>();
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain toast" : "goal toast view");
        toasts->toastPrefabs[slot] =
            plain ? Template::Load("ui/views/Toast") : MakeShared<Template>(std::move(dedicated), "NewGoalToast");
        EXPECT_EQ(ui->UsesNewGoalToastView(), !plain);
        goals->ShowNewGoalsToast({});
        Tick(0.1f);
        const KivoToastManager::ToastDisplayInfo* shown = toasts->currentToastInfo();
        ASSERT_TRUE(shown && shown->config);
        EXPECT_EQ(shown->type, Type::NewGoals);
        EXPECT_EQ(bool(shown->config->tappedCB), plain);
        toasts->DismissCurrentToast(true);
        Tick(1.0f);
    }
}

// After its pause and roll the new-goals toast's check flies to the toolbar's goals button, but only
// to one the toolbar shows: a hidden one would send it to whichever button stands in its place.
TEST_F(UIManagerTest, TheNewGoalsCheckFliesOnlyToAGoalsButtonThatIsShown) {
    ui->defs->defaultToolbarPath.setAssetPath("Assets/Resources/ui/menus/Toolbar.xml");
    ui->DoFirstUpdate();
    ASSERT_TRUE(ui->toolBar);
    toasts->toastPrefabs[static_cast<size_t>(Type::NewGoals)] = Template::Load("ui/views/toasts/NewGoalsToast");
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "goals button shown" : "goals button hidden");
        ui->toolBar->ShowToolbarButton(KivoToolbarButtons::Goals, shown);
        ASSERT_TRUE(toasts->EnqueueToast(
            Type::NewGoals, std::make_shared<KivoToastConfig>("New daily goals are ready", ToastImages::None, 8.0f)));
        Tick(0.5f);
        Transform* target = toasts->currentToastInstance()->GetPresentationTarget();
        ASSERT_TRUE(target);
        const Vector3 start = target->position();
        Tick(2.35f + 0.35f + 0.25f + 0.2f);  // the pause, the roll, the bounce and a little of the flight
        EXPECT_EQ(Vector3::Distance(target->position(), start) > 1, shown);
        toasts->DismissCurrentToast(true);
        Tick(1.0f);
    }
}

// The toolbar turned while it slides away, while hidden, while it slides back and while shown: a
// hidden bar stays out of sight and a shown one stands at its landscape offset, its buttons live.
TEST_F(UIManagerTest, TheToolbarTurnedAtAnyMomentOfItsSlideEndsOnOrOffTheScreen) {
    ui->defs->defaultToolbarPath.setAssetPath("Assets/Resources/ui/menus/Toolbar.xml");
    ui->DoFirstUpdate();
    ASSERT_TRUE(ui->toolBar);
    KivoToolbarController& bar = *ui->toolBar;
    RectTransform* canvas = ui->node().transformAs<RectTransform>();
    auto barTop = [&] {
        RectTransform* container = bar.currentlyDisplayedElement()->toolbarContainerRect.get();
        return container->GetWorldCorners()[1].y - canvas->GetWorldCorners()[0].y;
    };
    auto barBottom = [&] {
        RectTransform* container = bar.currentlyDisplayedElement()->toolbarContainerRect.get();
        return container->GetWorldCorners()[0].y - canvas->GetWorldCorners()[0].y;
    };
    enum Moment { SlidingAway, Hidden, SlidingBack, Shown };
    for (Moment moment : {SlidingAway, Hidden, SlidingBack, Shown}) {
        SCOPED_TRACE(int(moment));
        Camera::SetScreenSize(720, 1280);
        Tick(0.1f);
        ui->SetToolbarShowing(true);
        Tick(1.0f);
        ASSERT_TRUE(bar.IsToolbarShowing());
        if (moment != Shown) ui->SetToolbarShowing(false);
        Tick(moment == SlidingAway ? 0.1f : 1.0f);
        if (moment == SlidingBack) {
            ui->SetToolbarShowing(true);
            Tick(0.1f);
        }
        Camera::SetScreenSize(1280, 720);
        Tick(1.5f);
        const bool showing = moment == SlidingBack || moment == Shown;
        EXPECT_EQ(bar.IsToolbarShowing(), showing);
        EXPECT_EQ(bar.currentlyDisplayedElement()->layoutType().orientation, 2);
        if (showing) {
            EXPECT_NEAR(barBottom(), bar.GetOffsetForOrientation(LayoutOrientations::Landscape), 1.0f);
            bool pressed = false;
            bar.SetToolbarButtonCallback(KivoToolbarButtons::Help, Delegate<void()>::Unowned([&] { pressed = true; }));
            bar.SetInteractionWithToolbarButton(KivoToolbarButtons::Help, true);
            bar.currentlyDisplayedElement()->helpButton->Press();
            EXPECT_TRUE(pressed);
        } else {
            // Out of sight: below the screen's edge, or put away altogether.
            const bool away = !bar.currentlyDisplayedElement()->toolbarContainerRect->node().activeInHierarchy();
            EXPECT_TRUE(away || barTop() <= 0.5f) << "the hidden bar shows " << barTop() << " units";
            ui->SetToolbarShowing(true);
            Tick(1.0f);
            EXPECT_NEAR(barBottom(), bar.GetOffsetForOrientation(LayoutOrientations::Landscape), 1.0f)
                << "brought back, it stands where it should";
        }
    }
}

// The header turned while it slides away, while hidden, while it slides back and while shown: hidden,
// it is wholly above the screen's top; shown, it stands against it and its settings button answers.
TEST_F(UIManagerTest, TheHeaderTurnedAtAnyMomentOfItsSlideEndsOnOrOffTheScreen) {
    ui->defs->defaultHeaderPath.setAssetPath("Assets/Resources/ui/menus/Header.xml");
    ui->DoFirstUpdate();
    ASSERT_TRUE(ui->inGameHeader);
    KivoHeaderController& header = *ui->inGameHeader;
    RectTransform* canvas = ui->node().transformAs<RectTransform>();
    auto container = [&] {
        return header.currentlyDisplayedElement()->headerToggleContainer->node().transformAs<RectTransform>();
    };
    auto belowTop = [&](int corner) {
        return canvas->GetWorldCorners()[1].y - container()->GetWorldCorners()[size_t(corner)].y;
    };
    int pressed = 0;
    header.SetSettingsButtonCallback(Delegate<void()>::Unowned([&] { ++pressed; }));
    enum Moment { SlidingAway, Hidden, SlidingBack, Shown };
    for (Moment moment : {SlidingAway, Hidden, SlidingBack, Shown}) {
        SCOPED_TRACE(int(moment));
        Camera::SetScreenSize(720, 1280);
        Tick(0.1f);
        header.SetHeaderVisibility(true, false, {});
        Tick(0.5f);
        if (moment != Shown) header.SetHeaderVisibility(false, true, {});
        Tick(moment == SlidingAway ? 0.1f : 1.0f);
        if (moment == SlidingBack) {
            header.SetHeaderVisibility(true, true, {});
            Tick(0.1f);
        }
        Camera::SetScreenSize(1280, 720);
        Tick(1.0f);
        KivoHeaderElements* shown = header.currentlyDisplayedElement();
        ASSERT_EQ(shown->layoutType().orientation, 2);
        const bool showing = moment == SlidingBack || moment == Shown;
        EXPECT_EQ(shown->IsHeaderContainerShowing(), showing);
        if (showing) {
            EXPECT_NEAR(belowTop(1), 0, 1.0f) << "its top edge lies on the screen's";
            const int before = pressed;
            header.GetSettingsButton()->Press();
            EXPECT_EQ(pressed, before + 1);
        } else {
            EXPECT_LE(belowTop(0), 0.5f) << "the hidden header shows " << belowTop(0) << " units";
        }
    }
}

// The loading indicator turned before its spinner shows, as it comes in and while it shows: its cancel
// still runs the caller's callback once and takes it off the stack.
TEST_F(UIManagerTest, TheLoadingIndicatorTurnedAtAnyMomentStillCancels) {
    Node* n = Instantiate(Template::Load("ui/views/LoadingIndicator"), &ui->node());
    ASSERT_NE(n, nullptr);
    ui->loadingIndicator = n->GetComponent<KivoLoadingIndicator>();
    ASSERT_TRUE(ui->loadingIndicator);
    ui->DoFirstUpdate();
    for (float before : {0.1f, 0.3f, 1.0f}) {
        SCOPED_TRACE(before);
        Camera::SetScreenSize(720, 1280);
        Tick(0.1f);
        int cancelled = 0;
        ui->StartLoading(Delegate<void()>::Unowned([&] { ++cancelled; }), 0.2f, true);
        Tick(before);
        Camera::SetScreenSize(1280, 720);
        Tick(1.0f);
        ASSERT_TRUE(ui->IsViewDisplayed(ui->loadingIndicator.get()));
        ASSERT_TRUE(ui->loadingIndicator->cancelButton);
        ui->loadingIndicator->cancelButton->Press();
        Tick(1.0f);
        EXPECT_EQ(cancelled, 1);
        EXPECT_FALSE(ui->IsViewDisplayed());
        EXPECT_FALSE(ui->IsViewAnimating());
    }
}

namespace {
TEST_F(UIManagerTest, TheManagerIsFoundAsItStandsAfterOneTakesAnothersPlace) {
    EXPECT_EQ(KivoUIManager::instance().get(), ui);
    EXPECT_EQ(KivoUIManager::current(), ui);
    DestroyImmediate(&ui->node());
    EXPECT_FALSE(KivoUIManager::instance());
    EXPECT_EQ(KivoUIManager::current(), nullptr);
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* next = root->AddComponent<TestUIManager>();
    EXPECT_EQ(KivoUIManager::instance().get(), next);
    EXPECT_EQ(KivoUIManager::current(), next);
    ui = next;

    // One made while another stands is refused, and stays unfound once the other goes.
    Node* spareRoot = Node::Create("Spare UI", nullptr, &RectTransform::StaticType());
    spareRoot->AddComponent<Canvas>();
    ExpectError("Singleton object already exists!");
    auto* spare = spareRoot->AddComponent<TestUIManager>();
    EXPECT_EQ(KivoUIManager::instance().get(), ui);
    EXPECT_EQ(KivoUIManager::current(), ui);
    DestroyImmediate(root);
    EXPECT_FALSE(KivoUIManagerBase::instance());
    EXPECT_FALSE(KivoUIManager::instance());
    EXPECT_EQ(KivoUIManager::current(), nullptr);
    ui = spare;
}

TEST_F(UIManagerTest, TheStackAnswersWhatItShowsNowAsViewsComeAndGo) {
    SlideView* plain = View("plain");
    ui->ShowView(plain);
    Tick(1.0f);
    EXPECT_EQ(ui->GetShowingUI<SlideView>(), plain);
    EXPECT_FALSE(ui->IsShowingUI<CoverView>());
    Node* coverNode = Node::Create("cover", &ui->node(), &RectTransform::StaticType());
    coverNode->SetActive(false);
    auto* cover = coverNode->AddComponent<CoverView>();
    ui->ShowView(cover);
    Tick(1.0f);
    EXPECT_EQ(ui->GetShowingUI<CoverView>(), cover);
    EXPECT_EQ(ui->GetShowingUI<SlideView>(), plain) << "the lowest first";
    ui->DismissView(plain);
    EXPECT_EQ(ui->GetShowingUI<SlideView>(), cover) << "a dismissing view is passed over";
    DestroyImmediate(&coverNode->GetComponent<CoverView>()->node());
    EXPECT_FALSE(ui->IsShowingUI<CoverView>()) << "nor is a destroyed one";
    ui->DismissAllViewsImmediately();
}
}  // namespace

TEST_F(UIManagerTest, AMessageOverTheTableLiftsOffItsPiecesAndComesBackWhenTheyGo) {
    ui->node().transformAs<RectTransform>()->setSizeDelta({720, 1280});
    auto* pieces = Node::Create("Pieces")->AddComponent<PiecesToasts>();
    ui->_toastManager = pieces;
    Node* banner = Node::Create("Banner", &ui->node(), &RectTransform::StaticType());
    auto* moved = banner->transformAs<RectTransform>();
    moved->setSizeDelta({400, 300});
    Node* ribbon = Node::Create("Ribbon", banner, &RectTransform::StaticType());
    auto* face = ribbon->transformAs<RectTransform>();
    face->setSizeDelta({400, 100});
    auto bottom = [&] {
        float y = 1e9f;
        for (const Vector3& c : face->GetWorldCorners()) y = std::min(y, c.y);
        return y;
    };
    const float own = bottom();
    std::optional<float> home;
    // The user's seat under the ribbon's lower half.
    pieces->pieces = {Rect(-100, own - 80, 200, 130)};
    KivoToastManager::LiftOffTable(*moved, *face, home);
    EXPECT_NEAR(bottom(), own + 50 + 8, 0.5f);
    KivoToastManager::LiftOffTable(*moved, *face, home);
    EXPECT_NEAR(bottom(), own + 50 + 8, 0.5f);
    pieces->pieces.clear();
    KivoToastManager::LiftOffTable(*moved, *face, home);
    EXPECT_NEAR(bottom(), own, 0.5f);
    ui->_toastManager = toasts;
}

TEST_F(UIManagerTest, ABannerBetweenSeatsThatLeaveItNoRoomToRiseNarrowsBetweenThemAndWidensWhenTheyGo) {
    ui->node().transformAs<RectTransform>()->setSizeDelta({720, 1280});
    auto* pieces = Node::Create("Pieces")->AddComponent<PiecesToasts>();
    ui->_toastManager = pieces;
    Node* root = Node::Create("Banner", &ui->node(), &RectTransform::StaticType());
    auto* banner = root->AddComponent<KivoVictoryAnimation>();
    Node* content = Node::Create("content", root, &RectTransform::StaticType());
    content->transformAs<RectTransform>()->setSizeDelta({600, 300});
    banner->canvasSquare = content->transformAs<RectTransform>();
    Node* ribbon = Node::Create("ribbon", content, &RectTransform::StaticType());
    auto* face = ribbon->transformAs<RectTransform>();
    face->setSizeDelta({600, 100});
    Node* header = Node::Create("headerRoot", content, &RectTransform::StaticType());
    auto* words = header->transformAs<RectTransform>();
    words->setSizeDelta({500, 80});
    words->setAnchoredPosition({0, 20});
    auto box = [](const RectTransform& r) {
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Vector3& c : r.GetWorldCorners()) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    };
    const Rect own = box(*face);
    const float middle = own.x + own.width / 2;
    const Rect wordsOwn = box(*words);
    // Side seats reaching over both ends of the ribbon and far above and below it: no height clears them.
    // Seats that leave it a little of its width narrow it in step; closer ones narrow it further while its
    // words keep a size that reads, fitting the width left with a smaller font, and the ribbon the height
    // that holds them.
    for (float reach : {50.f, 125.f}) {
        SCOPED_TRACE(reach);
        pieces->pieces = {Rect(own.xMin() - 100 + reach, own.yMin() - 2000, 100, 4000),
                          Rect(own.xMax() - reach, own.yMin() - 2000, 100, 4000)};
        banner->KeepOffTable();
        const Rect narrowed = box(*face);
        EXPECT_NEAR(narrowed.x + narrowed.width / 2, middle, 0.5f);
        EXPECT_NEAR(narrowed.y + narrowed.height / 2, own.y + own.height / 2, 0.5f);
        // Short of each seat by a fifth of its width, as the clip holds it.
        EXPECT_NEAR(narrowed.xMin() - (own.xMin() + reach), 20 + narrowed.width * 0.02f, 0.5f);
        const float share = narrowed.width / own.width, tall = std::max(share, 0.7f);
        EXPECT_EQ(reach > 100, share < 0.7f);
        EXPECT_NEAR(narrowed.height / own.height, tall, 1e-3f);
        EXPECT_NEAR(words->localScale().y, tall, 1e-3f);
        EXPECT_NEAR(box(*words).width / wordsOwn.width, share, 1e-3f);
        EXPECT_NEAR(words->anchoredPosition().y, 20 * tall, 1e-3f);
    }
    const Rect narrowed = box(*face);
    // A second showing over the same seats narrows it no further.
    banner->KeepOffTable();
    EXPECT_NEAR(box(*face).width, narrowed.width, 0.5f);
    pieces->pieces.clear();
    banner->KeepOffTable();
    EXPECT_NEAR(box(*face).width, own.width, 0.5f);
    EXPECT_NEAR(words->localScale().x, 1, 1e-4f);
    EXPECT_NEAR(words->anchoredPosition().y, 20, 1e-4f);
    ui->_toastManager = toasts;
}

// Words that are wider at their least font than a narrowed ribbon leaves shrink with their root to the
// ribbon's width instead of running out over its ends; where they fit they keep their size.
TEST_F(UIManagerTest, ANarrowedBannerShrinksWordsThatTheirLeastFontCannotFit) {
    ui->node().transformAs<RectTransform>()->setSizeDelta({720, 1280});
    auto* pieces = Node::Create("Pieces")->AddComponent<PiecesToasts>();
    ui->_toastManager = pieces;
    Node* root = Node::Create("Banner", &ui->node(), &RectTransform::StaticType());
    auto* banner = root->AddComponent<KivoVictoryAnimation>();
    Node* content = Node::Create("content", root, &RectTransform::StaticType());
    content->transformAs<RectTransform>()->setSizeDelta({600, 300});
    banner->canvasSquare = content->transformAs<RectTransform>();
    auto* face = Node::Create("ribbon", content, &RectTransform::StaticType())->transformAs<RectTransform>();
    face->setSizeDelta({600, 100});
    Node* header = Node::Create("headerRoot", content, &RectTransform::StaticType());
    auto* words = header->transformAs<RectTransform>();
    words->setSizeDelta({500, 80});
    Node* text = Node::Create("header", header, &RectTransform::StaticType());
    text->transformAs<RectTransform>()->setAnchors({0, 0}, {1, 1});
    text->transformAs<RectTransform>()->setSizeDelta({0, 0});
    auto* label = text->AddComponent<Label>();
    label->setWrap(false);
    label->setAutoSize(true);
    banner->headerLabel = label;
    auto drawn = [&] { return label->renderedSize().x * words->localScale().x; };
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : face->GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    const Rect own(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    struct Case {
        const char* text;
        bool fits;  // at its least font in the narrowed root
    };
    for (const Case& c : {Case{"Round", true}, Case{"Round complete, well played", false}}) {
        SCOPED_TRACE(c.text);
        banner->SetHeaderText(c.text, KivoVictoryAnimation::VictoryColor::Golden, 60, 50);
        // Seats reaching well over both ends: the ribbon narrows below the share its words keep.
        pieces->pieces = {Rect(own.xMin() + 25, own.yMin() - 2000, 100, 4000),
                          Rect(own.xMax() - 125, own.yMin() - 2000, 100, 4000)};
        banner->KeepOffTable();
        const float share = words->sizeDelta().x * words->localScale().x / 500;
        ASSERT_LT(share, 0.7f);
        EXPECT_LE(drawn(), 500 * share + 0.5f);
        EXPECT_NEAR(words->localScale().y, c.fits ? 0.7f : drawn() / label->renderedSize().x, 1e-3f);
        if (!c.fits) EXPECT_LT(words->localScale().y, 0.7f);
        EXPECT_NEAR(label->appliedFontSize(), c.fits ? 60 : 50, 1e-3f);
        pieces->pieces.clear();
        banner->KeepOffTable();
        EXPECT_LE(drawn(), 500 + 0.5f);
        if (c.fits) EXPECT_NEAR(words->localScale().x, 1, 1e-4f);
    }
    ui->_toastManager = toasts;
}
