#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "engine/scene/Behaviour.h"
#include "util/assets/KivoAssetDefinitions.h"

class Animator;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class Label;
class Node;
class KivoLoadingScreenConfig;
class KivoLoadingViewBase;
class KivoTextHintsLoader;
class ConsentManagementHandler;
class KivoUserDataRightsConsentHandler;
class KivoUserDataRightsConsentHandler_Legacy;

/// The first scene's controller: keeps the engine's own analytics off, runs the data-rights
/// preparation and the consent step when due, shows the loading animation and hint, loads the main
/// scene on top of itself and, once the game manager lets it go and the frame rate has settled,
/// fades out, hands over and removes the loading scene.
namespace Kivo::Strv {
class KivoStrovaConflictResolutionHandler;
}

class KivoLoadingScreenController : public Behaviour {
    CORVANE_OBJECT(KivoLoadingScreenController, Behaviour)
  public:
    static constexpr int LOAD_SCENE_FRAME_DELAY = 2;
    static constexpr int FRAME_COLLECTION_SIZE = 10;

    /// Chooses between the current and the legacy consent handler.
    class UserDataRightsConsentHandlerAdapter {
      public:
        Ref<KivoUserDataRightsConsentHandler> handler;
        Ref<KivoUserDataRightsConsentHandler_Legacy> legacyHandler;
        bool useLegacy = false;
        /// Without a consent handler there is nothing to consent to.
        bool ShouldShowUserDataRightsConsent() const;
        void InvokeHandlerInit(Canvas* canvas, bool isTablet, std::function<void()> onConsent);
    };

    static Ref<KivoLoadingScreenController> instance();
    static bool isLoadingScreenVisible() { return isLoadingScreenVisible_; }

    static void OnBeforeSceneLoaded();
    static void DisableEngineAnalyticsAPI();
    static void EnableEngineAnalyticsAPI() {}

    // ---- scene values
    std::string sceneNameToLoad;
    Ref<Node> sceneRootObject;
    Ref<Canvas> uiCanvas;
    Ref<CanvasScaler> canvasScaler;
    Ref<CanvasGroup> canvasGroup;
    Ref<Animator> loadingAnimation;
    Ref<KivoTextHintsLoader> loadingScreenTips;
    Ref<Label> loadingText;
    Ref<Node> developerSplashScreenRoot;
    /// The launch consent flows: the current one, and the older one kept for the CCPA test.
    Ref<KivoUserDataRightsConsentHandler> userDataRightsConsentHandler;
    Ref<KivoUserDataRightsConsentHandler_Legacy> userDataRightsConsentHandlerLegacy;
    /// The consent-management platform's check, run before the game loads when set.
    Ref<ConsentManagementHandler> consentManagementHandler;
    /// The streaming edition's save-conflict handler; nothing reads it here.
    Ref<Kivo::Strv::KivoStrovaConflictResolutionHandler> Strova_conflictResolutionHandler;
    float phonePortraitTipsLabelMargin = 0;
    float phoneLandscapeTipsLabelMargin = 0;
    float tabletTipsLabelMargin = 0;
    KivoStringBackedAsset loadingScreenConfigReference;
    Shared<KivoLoadingScreenConfig> loadingScreenConfig;
    float fadeTime = 1.0f;
    float frameAverageTolerance = 0.1f;
    float maxFrameStabilizationWaitTime = 2.0f;

    Ref<KivoLoadingViewBase> loadingView;
    std::deque<float> frameCollection;

    bool isTablet();
    bool useDefaultTip() const;
    std::string defaultTip() const;
    bool IsShowingLoadingView() const;

    void SetLandscapeOrientation();
    void SetPortraitOrientation();
    void SetLoadingAnimationSuitsGrey();
    void CancelDeveloperSplashScreen() {}

    /// The drag threshold for a screen density: dpi / 240 * 15 pixels, rounded half to even, at least 1.
    static float DragThresholdForDpi(float dpi);

    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

  private:
    void BeginLoadingProcess();
    void InitializeLoadingScreenConfig();
    void ProcessConfigAndStartGameLoading();
    /// Runs `then` once the consent-management check is done, or at once without a handler.
    void RunConsentManagementCheck(std::function<void()> then);
    void AttemptToShowLoadingScreenConfigView();
    void StartGameLoading();
    void StartLoading();
    void ApplyOrientation(bool landscape);
    Task RenderFrameBeforeStartGameLoading();
    Task WaitBeforeStartGameLoading();
    Task WaitToDismiss();
    Task DismissLoadingScreen();

    static bool isLoadingScreenVisible_;
    bool registered_ = false;
    std::optional<bool> isTabletCache_;
};
