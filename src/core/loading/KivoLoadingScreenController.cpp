/*
 * Runs the app's start from the loading screen: consent first, then the main scene's load, then
 * the fade-out. OnStart enters BeginLoadingProcess, which settles the privacy flags and either
 * opens the consent popup or goes straight on; both paths lead to StartGameLoading. From there
 * WaitToDismiss polls until the game manager allows dismissal and the optional view has had its
 * time, and DismissLoadingScreen waits for steady frames, fades and destroys the screen. Steps
 * hand over through callbacks and routines, so references are tested again after a wait.
 */
#include "core/loading/KivoLoadingScreenController.h"
#include "analytics/consent/KivoEngineServicesUtils.h"

#include "core/loading/KivoStrovaConflictResolution.h"

#include <algorithm>
#include <cmath>

#include "analytics/consent/ConsentManagementHandler.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/loading/KivoLoadingScreenConfig.h"
#include "core/loading/KivoLoadingViewBase.h"
#include "core/loading/KivoTextHintsLoader.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/StaticReset.h"
#include "engine/host/PreferenceStore.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "services/datarights/KivoCCPAABTest.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/consent/KivoUserDataRightsConsentHandler.h"
#include "services/datarights/consent/KivoUserDataRightsConsentHandler_Legacy.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "services/remote/KivoFirebaseHandler.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"
#include "util/ui/KivoScreen.h"

REFLECT(KivoLoadingScreenController) {
    r.OwnNode(false);
    r.Field("sceneNameToLoad", &KivoLoadingScreenController::sceneNameToLoad);
    r.Field("sceneRootObject", &KivoLoadingScreenController::sceneRootObject);
    r.Field("uiCanvas", &KivoLoadingScreenController::uiCanvas);
    r.Field("canvasScaler", &KivoLoadingScreenController::canvasScaler);
    r.Field("canvasGroup", &KivoLoadingScreenController::canvasGroup);
    r.Field("loadingAnimation", &KivoLoadingScreenController::loadingAnimation);
    r.Field("loadingScreenTips", &KivoLoadingScreenController::loadingScreenTips);
    r.Field("loadingText", &KivoLoadingScreenController::loadingText);
    r.Field("developerSplashScreenRoot", &KivoLoadingScreenController::developerSplashScreenRoot);
    r.Field("userDataRightsConsentHandler", &KivoLoadingScreenController::userDataRightsConsentHandler);
    r.Field("userDataRightsConsentHandlerLegacy", &KivoLoadingScreenController::userDataRightsConsentHandlerLegacy);
    r.Field("consentManagementHandler", &KivoLoadingScreenController::consentManagementHandler);
    r.Field("Strova_conflictResolutionHandler", &KivoLoadingScreenController::Strova_conflictResolutionHandler);
    r.Field("phonePortraitTipsLabelMargin", &KivoLoadingScreenController::phonePortraitTipsLabelMargin);
    r.Field("phoneLandscapeTipsLabelMargin", &KivoLoadingScreenController::phoneLandscapeTipsLabelMargin);
    r.Field("tabletTipsLabelMargin", &KivoLoadingScreenController::tabletTipsLabelMargin);
    r.Field("loadingScreenConfigReference", &KivoLoadingScreenController::loadingScreenConfigReference);
    r.Field("loadingScreenConfig", &KivoLoadingScreenController::loadingScreenConfig);
    r.Field("fadeTime", &KivoLoadingScreenController::fadeTime);
    r.Field("frameAverageTolerance", &KivoLoadingScreenController::frameAverageTolerance);
    r.Field("maxFrameStabilizationWaitTime", &KivoLoadingScreenController::maxFrameStabilizationWaitTime);
    r.Op("SetLandscapeOrientation", &KivoLoadingScreenController::SetLandscapeOrientation);
    r.Op("SetPortraitOrientation", &KivoLoadingScreenController::SetPortraitOrientation);
    r.Op("SetLoadingAnimationSuitsGrey", &KivoLoadingScreenController::SetLoadingAnimationSuitsGrey);
    r.Op("CancelDeveloperSplashScreen", &KivoLoadingScreenController::CancelDeveloperSplashScreen);
}

bool KivoLoadingScreenController::isLoadingScreenVisible_ = false;

namespace {

// A function-local static is built on first use, so start-up code in other source files can ask
// for the instance whatever the order of initialisation.
Ref<KivoLoadingScreenController>& InstanceSlot() {
    static Ref<KivoLoadingScreenController> slot;
    return slot;
}

// The visibility flag is cleared again before each run's first scene.
const StaticReset::Registration resetLoading([] { InstanceSlot().reset(); });

// The comma expression lets the registration run while statics are initialised: the call is made
// for its effect, and true is merely the stored value.
const bool beforeFirstScene =
    (SceneManager::AddBeforeFirstSceneLoad([] { KivoLoadingScreenController::OnBeforeSceneLoaded(); }), true);

}  // namespace

Ref<KivoLoadingScreenController> KivoLoadingScreenController::instance() { return InstanceSlot(); }

void KivoLoadingScreenController::OnBeforeSceneLoaded() {
    isLoadingScreenVisible_ = false;
    DisableEngineAnalyticsAPI();
}

void KivoLoadingScreenController::DisableEngineAnalyticsAPI() { KivoEngineServicesUtils::DisableEngineAnalytics(); }

// ---- the adapter

bool KivoLoadingScreenController::UserDataRightsConsentHandlerAdapter::ShouldShowUserDataRightsConsent() const {
    // Only the chosen flow's handler is asked. If it is missing the answer is no, and loading goes
    // on without the popup.
    if (useLegacy) return legacyHandler && legacyHandler->ShouldShowUserDataRightsConsent();
    return handler && handler->ShouldShowUserDataRightsConsent();
}

void KivoLoadingScreenController::UserDataRightsConsentHandlerAdapter::InvokeHandlerInit(
    Canvas* canvas, bool isTablet, std::function<void()> onConsent) {
    if (useLegacy && legacyHandler) {
        legacyHandler->Init(isTablet, std::move(onConsent));
    } else if (!useLegacy && handler) {
        handler->Init(canvas, isTablet, std::move(onConsent));
    } else if (onConsent) {
        // With no handler to wait on, consent is not asked for and loading goes on.
        onConsent();
    }
}

// ---- properties

bool KivoLoadingScreenController::isTablet() {
    if (!isTabletCache_) isTabletCache_ = KivoUtil::IsDeviceTablet();
    return *isTabletCache_;
}

bool KivoLoadingScreenController::useDefaultTip() const {
    return loadingScreenConfig && loadingScreenConfig->UseDefaultTip();
}

std::string KivoLoadingScreenController::defaultTip() const {
    return loadingScreenConfig ? loadingScreenConfig->DefaultTip() : std::string();
}

// An empty reference counts as not showing, so a view that declined or failed cannot hold up
// WaitToDismiss.
bool KivoLoadingScreenController::IsShowingLoadingView() const {
    return loadingView && !loadingView->ShouldDismissView();
}

float KivoLoadingScreenController::DragThresholdForDpi(float dpi) {
    // The threshold grows in proportion to density, 15 at 240 dpi, and is never below 1: 480 dpi
    // gives 30, 160 gives 10 and 0 gives 1.
    return std::max(1.0f, Mathf::Round(dpi / 240.0f * 15.0f));
}

// ---- creation

void KivoLoadingScreenController::OnCreated() {
    // A second controller returns before registered_ is set, so its OnStart does not begin another
    // load and the slot keeps the first one.
    if (InstanceSlot() && InstanceSlot().get() != this) return;
    InstanceSlot() = Ref<KivoLoadingScreenController>(this);
    registered_ = true;
    if (developerSplashScreenRoot) developerSplashScreenRoot->SetActive(false);
}

void KivoLoadingScreenController::OnStart() {
    if (registered_) BeginLoadingProcess();
}

void KivoLoadingScreenController::OnDestroyed() {
    // The identity test keeps a controller that goes away late from clearing a slot that another
    // one has taken.
    if (registered_ && InstanceSlot().get() == this) InstanceSlot().reset();
}

void KivoLoadingScreenController::InitializeLoadingScreenConfig() {
    if (!loadingScreenConfig && loadingScreenConfigReference.IsSet())
        loadingScreenConfig = loadingScreenConfigReference.LoadFromResources<KivoLoadingScreenConfig>();
}

void KivoLoadingScreenController::BeginLoadingProcess() {
    // Must come first: the consent callbacks below may run at once, and they already read the
    // config.
    InitializeLoadingScreenConfig();
    // Runs before UseLegacyFlow is asked below; the first argument is true when the preferences
    // hold no save-file key.
    KivoCCPAABTest::Init(!PreferenceStore::instance().HasKey("Kivo_LastSaveFile"), KivoUtil::IsCountryInEU(true, true));
    KivoUserDataRightsFlags::PerformOneTimeNativeDataMigration();
    KivoUserDataRightsFlags::PerformGDPRConsentLogicMigration();
    KivoUserDataRightsFlags::CCPA_ROW_PerformOneTimeConsentLogicMigration();
    KivoUserDataRightsFlags::SetUserDataRightsDesignationBasedOnLocale();
    UserDataRightsConsentHandlerAdapter adapter;
    adapter.handler = userDataRightsConsentHandler;
    adapter.legacyHandler = userDataRightsConsentHandlerLegacy;
    adapter.useLegacy = KivoCCPAABTest::UseLegacyFlow();
    if (!adapter.ShouldShowUserDataRightsConsent()) {
        RunConsentManagementCheck([self = Ref<KivoLoadingScreenController>(this)] {
            KivoUserDataRightsFlags::SetIABUSPrivacyString(true);
            if (self) self->ProcessConfigAndStartGameLoading();
        });
        return;
    }
    // The popup is laid out on the canvas of the orientation it opens in.
    ApplyOrientation(KivoScreen::width() >= KivoScreen::height());
    adapter.InvokeHandlerInit(
        uiCanvas ? uiCanvas.get() : nullptr, isTablet(), [self = Ref<KivoLoadingScreenController>(this)] {
            // The user may take any length of time to answer, so the controller is tested again
            // when the callback comes.
            if (!self) return;
            self->RunConsentManagementCheck([self] {
                if (self) self->StartRoutine(self->WaitBeforeStartGameLoading(), "WaitBeforeStartGameLoading");
            });
        });
    if (loadingScreenTips) loadingScreenTips->HideHint();
    PointerDispatcher::setDragThreshold(DragThresholdForDpi(KivoUtil::GetScreenDPI()));
}

void KivoLoadingScreenController::RunConsentManagementCheck(std::function<void()> then) {
    // With no handler the continuation runs before this method returns, so callers must not rely
    // on a delay.
    if (!consentManagementHandler) {
        then();
        return;
    }
    consentManagementHandler->CheckConsentManagement({this, [then] { then(); }});
}

void KivoLoadingScreenController::ProcessConfigAndStartGameLoading() {
    if (loadingScreenConfig && loadingScreenConfig->ShouldRenderFrameBeforeLoadingMainScene()) {
        StartRoutine(RenderFrameBeforeStartGameLoading(), "RenderFrameBeforeStartGameLoading");
        return;
    }
    AttemptToShowLoadingScreenConfigView();
    StartGameLoading();
}

Task KivoLoadingScreenController::RenderFrameBeforeStartGameLoading() {
    SetLoadingAnimationSuitsGrey();
    // The hint goes up before the view because a view that appears hides it.
    if (loadingScreenTips) loadingScreenTips->ShowHintIfAble(useDefaultTip(), defaultTip());
    AttemptToShowLoadingScreenConfigView();
    // The scene load is held back for LOAD_SCENE_FRAME_DELAY frame ends, so that the grey-suits
    // animation, the hint and the view can be drawn first.
    for (int i = 0; i < LOAD_SCENE_FRAME_DELAY; ++i) co_await EndOfFrame{};
    StartGameLoading();
}

Task KivoLoadingScreenController::WaitBeforeStartGameLoading() {
    if (useDefaultTip() && loadingScreenTips) loadingScreenTips->ShowHintIfAble(true, defaultTip());
    if (loadingScreenConfig && loadingScreenConfig->ShouldRenderFrameBeforeLoadingMainScene())
        SetLoadingAnimationSuitsGrey();
    AttemptToShowLoadingScreenConfigView();
    co_await Seconds(0.1f);
    StartGameLoading();
}

void KivoLoadingScreenController::AttemptToShowLoadingScreenConfigView() {
    if (!loadingScreenConfig || !canvasGroup) return;
    try {
        KivoLayout supported;
        supported.device = int32_t(isTablet() ? LayoutDevices::Tablet : LayoutDevices::Phone);
        const KivoLayout current = KivoUIManagerBase::GetCurrentLayout(isTablet());
        // The view is placed under the canvas group whose alpha DismissLoadingScreen later fades.
        KivoLoadingViewBase* view =
            loadingScreenConfig->ShowLoadingView(current, supported, canvasGroup->node().transform());
        loadingView = view ? Ref<KivoLoadingViewBase>(view) : Ref<KivoLoadingViewBase>();
        if (loadingView && loadingScreenTips) loadingScreenTips->HideHint();
    } catch (const std::exception& e) {
        // The extra view is optional: a failure is logged and the reference emptied, so loading
        // continues and WaitToDismiss is not held by a broken view. The node is destroyed here for
        // a failure after loadingView was set, such as one in HideHint.
        KivoLogger::LogException(e);
        if (loadingView) Destroy(&loadingView->node());
        loadingView.reset();
    }
}

void KivoLoadingScreenController::SetLoadingAnimationSuitsGrey() {
    if (!loadingAnimation) return;
    loadingAnimation->setEnabled(true);
    loadingAnimation->Play("Anim_loadingScreen_greySuits");
}

// ---- loading

void KivoLoadingScreenController::StartGameLoading() {
    StartLoading();
    if (loadingAnimation) loadingAnimation->setEnabled(true);
    // The crash-report listener is added before Initialize, so it is in place when initialisation
    // completes.
    KivoFirebaseHandler::AddOnFirebaseInitializedListener(
        KivoFirebaseHandler::Listener(&KivoFirebaseCrashlyticsHandler::OnFirebaseInitialized));
    KivoFirebaseHandler::Initialize();
}

void KivoLoadingScreenController::StartLoading() {
    // Our pointer dispatcher is the engine's own and stays; the app has no separate event system to hand over.
    if (loadingScreenTips && !loadingScreenTips->isShowingHint())
        loadingScreenTips->ShowHintIfAble(useDefaultTip(), defaultTip());
    isLoadingScreenVisible_ = true;
    // Additive loading keeps this screen's scene alive beside the new one, which is why
    // DismissLoadingScreen has to destroy the root itself. With an empty name nothing is loaded,
    // but the wait for dismissal still starts.
    if (!sceneNameToLoad.empty()) SceneManager::instance().LoadSceneAsync(sceneNameToLoad, LoadSceneMode::Additive);
    StartRoutine(WaitToDismiss(), "WaitToDismiss");
}

// Both conditions are polled once a frame. If the manager is ready 1.2 seconds after a promotion
// view appeared, that view still holds the screen until 2 seconds have passed.
Task KivoLoadingScreenController::WaitToDismiss() {
    while (!KivoGameManagerBase::_dismissLoadingScreen || IsShowingLoadingView()) co_await NextFrame{};
    StartRoutine(DismissLoadingScreen(), "DismissLoadingScreen");
}

Task KivoLoadingScreenController::DismissLoadingScreen() {
    if (loadingAnimation) loadingAnimation->setEnabled(false);
    const double start = Time::realtimeSinceStartup();
    // Real time bounds the wait, so a device whose frame times never settle still gets past the
    // loading screen.
    while (Time::realtimeSinceStartup() - start < maxFrameStabilizationWaitTime) {
        frameCollection.push_back(Time::deltaTime());
        if (frameCollection.size() <= size_t(FRAME_COLLECTION_SIZE)) {
            co_await NextFrame{};
            continue;
        }
        // The collection holds one entry more than the window here; dropping the oldest leaves the
        // latest FRAME_COLLECTION_SIZE frames.
        frameCollection.pop_front();
        const auto [low, high] = std::minmax_element(frameCollection.begin(), frameCollection.end());
        // Despite its name, the tolerance is compared with the spread between the slowest and
        // fastest frame, not with an average. With a tolerance of 0.005, times from 0.016 to 0.020
        // differ by 0.004 and end the wait; a frame of 0.030 makes the spread 0.014, and the wait
        // goes on until it leaves the window or time runs out.
        if (*high - *low <= frameAverageTolerance) break;
        co_await NextFrame{};
    }
    // Cleared before the fade, so code that reads the flag sees the screen as gone while it is
    // still fading.
    isLoadingScreenVisible_ = false;
    if (canvasGroup) {
        // Alpha falls by delta time over fadeTime: with a fadeTime of 0.5 and frames of 0.02 it
        // drops 0.04 a frame, about 25 frames from full. A fadeTime of zero or less becomes a tiny
        // positive number, which avoids a division by zero and clears the screen in one ordinary
        // frame.
        const float seconds = fadeTime > 0 ? fadeTime : 1e-6f;
        while (canvasGroup && canvasGroup->alpha() > 0) {
            co_await NextFrame{};
            if (canvasGroup) canvasGroup->setAlpha(std::max(0.0f, canvasGroup->alpha() - Time::deltaTime() / seconds));
        }
    }
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) {
        manager->ScheduleMemoryCleanup(3);
        manager->AuthenticateUserIfScheduled(true, 0.5f);
        manager->OnLoadingScreenDismissed();
    }
    if (sceneRootObject) Destroy(&*sceneRootObject);
}

// ---- orientation

void KivoLoadingScreenController::SetLandscapeOrientation() { ApplyOrientation(true); }

void KivoLoadingScreenController::SetPortraitOrientation() { ApplyOrientation(false); }

void KivoLoadingScreenController::ApplyOrientation(bool landscape) {
    if (canvasScaler) {
        canvasScaler->referenceResolution = landscape ? Vector2{2732, 2048} : Vector2{2048, 2732};
        canvasScaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
    }
    const bool tablet = isTablet();
    const float size = tablet ? 80.0f : 100.0f;
    // A tablet uses one margin for both orientations, while a phone has one for each.
    const float margin =
        tablet ? tabletTipsLabelMargin : (landscape ? phoneLandscapeTipsLabelMargin : phonePortraitTipsLabelMargin);
    if (loadingScreenTips) loadingScreenTips->SetHintTextSize(size, margin, 0, margin, 0);
    if (loadingText) loadingText->setMaxSize(size);
}
