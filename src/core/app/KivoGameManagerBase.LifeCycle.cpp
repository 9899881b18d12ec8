/*
 * Carries the game manager from creation through its frames to pause, quit and teardown. OnCreated
 * claims a single static slot, which instance() and current() read, and builds the prompts;
 * OnStart connects links and events; OnDestroyed undoes both. RunFrame is a staged gate: the
 * texture packer check must complete, then DoFirstUpdate must succeed once, and only then does
 * DoUpdate run in later frames. Pause, focus loss and quit lead to a save, and resume wakes the
 * other managers. The back key is handled as a press and release pair that shares
 * backButtonTakenByUI.
 */
#include "core/app/KivoGameManagerBase.h"
#include "ads/KivoAdManager.h"
#include "ads/referrer/KivoAndroidInstallReferrer.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/qnes/QNESManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/support/KivoEmailCustomerServiceProvider.h"
#include "core/app/KivoDailyChallengesIntroPrompter.h"
#include "core/cloud/KivoAppleCloudSaveManager.h"
#include "core/logging/KivoLogger.h"
#include "core/player/KivoPlayerIDManager.h"
#include "core/prompts/KivoAppRater.h"
#include "core/prompts/KivoDarkModePrompt.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoTapMovePrompt.h"
#include "core/prompts/KivoTermsOfServiceUpdatePrompt.h"
#include "core/prompts/KivoThemeEvents.h"
#include "core/prompts/KivoUpdateAppPrompt.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/prompts/KivoUserTrackingPopup.h"
#include "core/storage/KivoStorageManager.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "core/time/KivoTimeSpan.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/prompts/KivoDailyChallengeMonthExpirationNotification.h"
#include "engine/base/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "liveops/prompts/KivoAdParamsSurveyDataProvider.h"
#include "liveops/prompts/KivoSurveyPrompter.h"
#include "platform/DesktopDevice.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/atlas/KivoTexturePacker.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

// The registered names are plain strings, separate from the C++ members, so renaming a member does
// not rename its entry here.
REFLECT(KivoGameManagerBase) {
    r.Field("debugLabel", &KivoGameManagerBase::debugLabel);
    r.Field("gameCamera", &KivoGameManagerBase::gameCamera);
    r.Field("supportGameCameras", &KivoGameManagerBase::supportGameCameras);
    r.Field("cardDragTweeningMethod", &KivoGameManagerBase::cardDragTweeningMethod);
    r.Field("cardDragTweeningDuration", &KivoGameManagerBase::cardDragTweeningDuration);
    r.Field("OptInRefreshNotificationsOnPause", &KivoGameManagerBase::OptInRefreshNotificationsOnPause);
    r.Field("qnesApplicationName", &KivoGameManagerBase::qnesApplicationName);
    r.Field("themeEventSpecifications", &KivoGameManagerBase::themeEventSpecifications);
    r.Field("canShowPlayMenuOnStartUpWhenNoDealInProgress",
            &KivoGameManagerBase::canShowPlayMenuOnStartUpWhenNoDealInProgress);
    r.Op("DismissLoadingScreen", &KivoGameManagerBase::DismissLoadingScreen);
    r.Op("OnLoadingScreenDismissed", &KivoGameManagerBase::OnLoadingScreenDismissed);
}

KivoEnvType KivoGameManagerBase::ENV = KivoEnvType::Prod;
// Computed once at start-up: with ENV at Prod it is false, and RunFrame then ignores
// debugTimeScale. Changing ENV later does not change it.
bool KivoGameManagerBase::DEBUG = KivoGameManagerBase::ENV == KivoEnvType::Local;
bool KivoGameManagerBase::optInAdSuppressionAnalytics = false;
bool KivoGameManagerBase::_dismissLoadingScreen = false;

namespace {

// The manager that took the slot, compared by address at teardown: by then its Ref already reads
// false, so the slot cannot tell it from none.
const KivoGameManagerBase*& RegisteredManager() {
    static const KivoGameManagerBase* registered = nullptr;
    return registered;
}

// Outside the function so that current(), asked many times a frame, reads it without the guard of
// the reset's registration.
constinit Ref<KivoGameManagerBase> instanceSlot;

// The function-local static makes the registration happen on the first call only. The reset clears
// the slot, the registered address and the two flags together, so no part of an earlier manager's
// state outlives the others. The lambda calls this function itself, so it must not run while it is
// still being registered.
Ref<KivoGameManagerBase>& InstanceSlot() {
    static const bool resets = (StaticReset::Register([] {
                                    InstanceSlot().reset();
                                    RegisteredManager() = nullptr;
                                    KivoGameManagerBase::optInAdSuppressionAnalytics = false;
                                    KivoGameManagerBase::_dismissLoadingScreen = false;
                                }),
                                true);
    (void)resets;
    return instanceSlot;
}

}  // namespace

// Defaulted here and not inline because destroying the unique_ptr members needs their complete
// types, which the includes above supply.
KivoGameManagerBase::KivoGameManagerBase() = default;
KivoGameManagerBase::~KivoGameManagerBase() = default;

Ref<KivoGameManagerBase> KivoGameManagerBase::instance() { return InstanceSlot(); }

// Skipping InstanceSlot() loses nothing: the slot is written only through that function, so the
// reset is already registered whenever there is a manager to return. Null until a manager has been
// created.
KivoGameManagerBase* KivoGameManagerBase::current() { return instanceSlot.get(); }

std::string KivoGameManagerBase::MULTI_RESTORE_DATA_MD5_SALT() {
    return PlatformSettings::current().salt("multiRestore");
}

// ---- creation and start

void KivoGameManagerBase::OnCreated() {
    // A second manager logs the error and leaves the slot, the registered address and the plug-in
    // receiver with the first one. What follows this if/else runs for both, so a duplicate still
    // has its own prompt objects.
    if (Ref<KivoGameManagerBase> existing = InstanceSlot()) {
        KivoLogger::LogError("CRITICAL ERROR - Loading GameManager[" + node().name() + "], instance already exists[" +
                             existing->node().name() + "]");
    } else {
        InstanceSlot() = Ref<KivoGameManagerBase>(this);
        RegisteredManager() = this;
        isPaused = false;
        gameBootDateTime = KivoDateTime::Now();
        nicknameManager = std::make_unique<KivoNickname>(std::make_unique<KivoNicknameAndroid>());
        JavaBridge::SetReceiver(PLUGIN_ANSWER_OBJECT, {this, &KivoGameManagerBase::OnPluginMessage});
    }
    if (KivoUserSettings* settings = baseSettings()) settings->LoadEnginePrefValues();
    termsOfServicePrompt = std::make_unique<KivoTermsOfServiceUpdatePrompt>();
    privacyPolicyPrompt = std::make_unique<KivoPrivacyPolicy>();
    darkModePrompt = std::make_unique<KivoDarkModePrompt>();
    disableDarkModePrompt = std::make_unique<KivoDisableDarkModePrompt>();
    updateAppPrompt = std::make_unique<KivoUpdateAppPrompt>();
    userTrackingPopup = std::make_unique<KivoUserTrackingPopup>();
    themeEventPrompts = std::make_unique<KivoThemeEvents>();
    visualCustomizationUnlockableRewards = std::make_unique<KivoVisualCustomizationUnlockableRewards>();
    KivoVisualCustomizationUnlockableRewards::SetGameInstance(visualCustomizationUnlockableRewards.get());
    appRater = std::make_unique<KivoAppRater>();
    frameRateLimiter = KivoFrameRateLimiter::Create();
    installReferrer = CreateAndroidInstallReferrer();
    try {
        KivoLinkManager::RegisterLinkHandler(this, LinkType::DeepLink, CAMPAIGN_INSTALL_LINK_KEY,
                                             HandlingContext::LinkReceived | HandlingContext::DoFirstUpdateFinished,
                                             LinkUsageLimit::OncePerSession);
    } catch (const std::exception& e) {
        // A second game manager finds the key taken; the first one keeps it.
        KivoLogger::LogException(e);
    }
}

void KivoGameManagerBase::OnStart() {
    // The player id's request signature salt lives only in the settings.
    if (Ref<KivoPlayerIDManager> ids = KivoPlayerIDManager::instance())
        ids->hashSalt = PlatformSettings::current().salt("playerIdHash");
    // A link that opened the app came before the subscription below, so it is handed over
    // directly. Links that arrive while the app runs come through the event.
    if (!DesktopDevice::launchUrl().empty()) OnDeepLinkActivated(DesktopDevice::launchUrl());
    DesktopDevice::onDeepLinkActivated().Add({this, &KivoGameManagerBase::OnDeepLinkActivated});
    surveyPrompter = MakeShared<KivoSurveyPrompter>(
        std::make_shared<KivoAdParamsSurveyDataProvider>(Ref<KivoGameManagerBase>(this), KivoAdManager::instance()));
    dailyChallengesIntroPrompter = std::make_unique<KivoDailyChallengesIntroPrompter>();
    KivoFrameRateLimiter::OnFrameRateLimiterStarted += {this, &KivoGameManagerBase::HandleFrameRateLimiterStarted};
    KivoFrameRateLimiter::OnFrameRateLimiterStopped += {this, &KivoGameManagerBase::HandleFrameRateLimiterStopped};
}

void KivoGameManagerBase::OnDestroyed() {
    // The shared pointer is cleared only while it still points at this manager's object. The
    // object dies with the manager, so leaving the pointer set would make it dangle, and clearing
    // it unconditionally could take away another manager's.
    if (visualCustomizationUnlockableRewards &&
        KivoVisualCustomizationUnlockableRewards::GameInstance() == visualCustomizationUnlockableRewards.get())
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(nullptr);
    // A duplicate manager skips this block, so its destruction does not take the slot, the
    // receiver or the link handler from the registered one.
    if (RegisteredManager() == this) {
        RegisteredManager() = nullptr;
        InstanceSlot().reset();
        JavaBridge::RemoveReceiver(PLUGIN_ANSWER_OBJECT);
        KivoLinkManager::UnregisterLinkHandler(CAMPAIGN_INSTALL_LINK_KEY);
    }
    // Outside the block above because OnStart subscribes without asking which manager is
    // registered.
    KivoFrameRateLimiter::OnFrameRateLimiterStarted -= {this, &KivoGameManagerBase::HandleFrameRateLimiterStarted};
    KivoFrameRateLimiter::OnFrameRateLimiterStopped -= {this, &KivoGameManagerBase::HandleFrameRateLimiterStopped};
}

// ---- the frame

void KivoGameManagerBase::OnUpdate() { RunFrame(Time::unscaledDeltaTime()); }

void KivoGameManagerBase::RunFrame(float frameDelta) {
    float realDelta = frameDelta;
    // After a long stall, game time advances by at most MAX_GAME_DELTA while real time keeps the
    // full length. The debug scale is applied after the cap, so a scale of 2 can give twice
    // MAX_GAME_DELTA.
    float gameDelta = std::min(frameDelta, MAX_GAME_DELTA);
    if (DEBUG) {
        realDelta *= debugTimeScale;
        gameDelta *= debugTimeScale;
    }

    // Nothing below runs until the check has reported back. The request is made once, and while
    // its answer is pending each frame returns at the next line.
    if (!hasTexturePackerCheckBeenCompleted) {
        if (!doSystemsNeedToBeChecked) return;
        try {
            DoSystemChecks();
        } catch (const std::exception& e) {
            KivoLogger::LogException("DoSystemChecksFailed", "There was an exception in DoSystemChecks", &e, true);
            // The request flag is still set here, so a check that threw is tried again in the next
            // frame.
            return;
        }
        doSystemsNeedToBeChecked = false;
        // The callback may already have run inside DoSystemChecks; then this same frame goes on to
        // the first update.
        if (!hasTexturePackerCheckBeenCompleted) return;
    }

    if (_isInitialized) {
        lastDoUpdateTimeVals = KivoTimeVals(gameDelta, realDelta);
        DoUpdate(lastDoUpdateTimeVals);
    } else {
        // A throw leaves _isInitialized false, so the next frame calls DoFirstUpdate again from
        // its beginning, repeating the steps that had already succeeded. Only the first failure is
        // logged. If two frames fail and the third succeeds, there is one exception entry and then
        // a recovery entry that reports 2 attempts.
        try {
            DoFirstUpdate();
        } catch (const std::exception& e) {
            if (numFailedInitializations == 0)
                KivoLogger::LogException("DoFirstUpdateFailed", "There was an exception in DoFirstUpdate", &e, true);
            ++numFailedInitializations;
            return;
        }
        if (numFailedInitializations != 0)
            KivoLogger::LogException(
                "DoFirstUpdateRecovery",
                Format("Do first update failed initially, but was able to recover after {0} attempts",
                       numFailedInitializations),
                "KivoGameManagerBase.DoFirstUpdate()", false);
        // Set before the call below, so an exception in OnFirstUpdateFinished does not bring the
        // first update back; the next frame goes on to DoUpdate.
        _isInitialized = true;
        OnFirstUpdateFinished();
    }

    // Counts only frames that get this far. A count of 3 becomes 2, then 1, then 0, and the
    // cleanup runs in the third such frame.
    if (numFramesBeforeMemoryCleanup > 0) {
        if (--numFramesBeforeMemoryCleanup == 0) PerformResourcesCleanup();
    }

    // A desktop has no engine splash screen: it counts as finished from the first frame that gets here.
    if (!engineSplashScreenDismissed) {
        // The flag is set before the call, so the handler is not entered again even if it throws.
        engineSplashScreenDismissed = true;
        OnEngineSplashScreenDismissed();
    }

    // The release is looked for only in a frame without a press, so the two handlers do not run in
    // the same frame. wasBackButtonPressed makes one release follow a press, however long the key
    // stays up afterwards.
    if (Input::backPressed()) {
        wasBackButtonPressed = true;
        OnAndroidBackButtonPressed();
    } else if (wasBackButtonPressed && !Input::GetKey(KeyCode::Escape)) {
        wasBackButtonPressed = false;
        OnAndroidBackButtonReleased();
    }
}

void KivoGameManagerBase::DoUpdate(KivoTimeVals) {}

void KivoGameManagerBase::DoSystemChecks() {
    KivoTexturePacker::PerformTexturePackerFunctionalityCheck(
        TEXTURE_PACKER_RETRY_FRAMES,
        {this, [this](const KivoTexturePacker::TexturePackerFunctionalityCheckResults& r) {
             OnTexturePackerFunctionalityChecked({r.isFunctionalityAvailable, r.numTries, r.secondsPassed});
         }});
}

void KivoGameManagerBase::OnTexturePackerFunctionalityChecked(const TexturePackerCheckResult& result) {
    // Set whatever isFunctionalityAvailable says: RunFrame waits for an answer, not for a
    // favourable one.
    hasTexturePackerCheckBeenCompleted = true;
    // One try means that the check was settled at once and nothing is logged; from the second try
    // on, the delay is reported with its count and duration.
    if (result.numTries >= 2) {
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "TexturePackerStartupFailed",
                                       "parameter_texturePackerFailedCount", Format("{0}", result.numTries),
                                       "parameter_texturePackerFailedElapsedTime", Format("{0}", result.secondsPassed));
    }
}

void KivoGameManagerBase::DoFirstUpdate() {
    LoadUserData();
    SetupFirebaseRemoteConfig();
    LoadFirebaseRemoteConfigValue();
    // Without the asset the name is empty. The lookup asks for the Prod value whatever ENV is.
    std::string qnesName =
        qnesApplicationName
            ? qnesApplicationName->GetValue(PlatformTypeiOS::Free, PlatformTypeAndroid::Google, EnvironmentType::Prod)
            : std::string();
    // Caught here so that a failing analytics start does not escape to RunFrame, which would count
    // the whole first update as failed and repeat it.
    try {
        QNESManager::instance().Initialize(qnesName, enabledQNESAnalyticsForSession);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        analytics->onSDKsInitialized.Add({this, &KivoGameManagerBase::OnAllAnalyticsInitialized});
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->ClearAllLocalNotifications();
    // The launch notification is handled from a timer of two frames and not inside the first
    // update; OnResume makes the same call directly.
    KivoTimerManager::instance()->StartFrameTimer(2,
                                                  {this, [this](KivoTimerBase&) { HandleLaunchFromNotification(); }});
    if (debugLabel) debugLabel->node().SetActive(false);
    // The loading screen can be dismissed by several routes: the ad parameters becoming ready, the
    // countdown below, or OnFirstUpdateFinished when no wait is wanted. DismissLoadingScreen must
    // therefore cope with being called more than once.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        ads->RegisterOnAdParamsReadyCB({this, &KivoGameManagerBase::HandleAdParamsReady});
        ads->RegisterOnAdParamsReadyCB({this, &KivoGameManagerBase::DismissLoadingScreen});
    }
    // The loading screen goes at the latest when the countdown ends, parameters or not.
    KivoTimerManager::instance()->StartCountdownTimer(loadingScreenAdParamsTimeout(),
                                                      {this, [this](KivoTimerBase&) { DismissLoadingScreen(); }});
    // The server time is requested at start-up only when a daily challenges manager exists;
    // OnResume requests it without that condition.
    if (KivoDailyChallengesManager::instance())
        if (Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance()) time->FetchLatestTime();
    SetupAppRaterPromptSchedule();
    if (frameRateLimiter) frameRateLimiter->DoFirstUpdate();
    if (tapMovePrompt) tapMovePrompt->StartTrackingIfNeeded();
    if (KivoAppleCloudSaveManager::IsFeatureAvailable()) KivoAppleCloudSaveManager::instance()->DoFirstUpdate();
    if (installReferrer) {
        installReferrer->DoFirstUpdate();
    }
}

void KivoGameManagerBase::OnFirstUpdateFinished() {
    if (Ref<KivoLinkManager> links = KivoLinkManager::instance()) links->OnFirstUpdateFinished();
    if (installReferrer) {
        installReferrer->WaitForInstallReferrerData({this, &KivoGameManagerBase::OnInstallReferrerDataReceived});
    }
    if (!ShouldWaitForAdParamsToDismissLoadingScreen()) DismissLoadingScreen();
    hasEverPerformedATTPromptStartupDelay = true;
    CheckForDailyEvents();
    AttemptPendingRestore();
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) {
        // Clearing has to come before the refresh; the other way round it would remove what the
        // refresh had just scheduled.
        notifications->ClearAllLocalNotifications();
        notifications->RefreshLocalNotifications();
    }
    if (Ref<KivoEmailCustomerServiceProvider> email = KivoEmailCustomerServiceProvider::instance())
        email->DoFirstUpdate();
}

void KivoGameManagerBase::CheckForDailyEvents() {
    // One reading of the clock serves both spans that end now, so they agree with each other. For
    // an install ten days ago and a last run two days ago, the three spans cover ten, two and
    // eight days.
    DateTime now = KivoDateTime::Now();
    DoDailyEvents(KivoTimeSpan(freshInstallDateTime, now), KivoTimeSpan(gameLastRanDateTime, now),
                  KivoTimeSpan(freshInstallDateTime, gameLastRanDateTime));
}

void KivoGameManagerBase::DoDailyEvents(const KivoTimeSpan& argTimeSinceInstall,
                                        const KivoTimeSpan& argTimeSinceLastRun,
                                        const KivoTimeSpan& argTimeSinceInstallAndLastRun) {
    FireAnalyticsEvents(argTimeSinceInstall, argTimeSinceLastRun, argTimeSinceInstallAndLastRun);
}

void KivoGameManagerBase::FireAnalyticsEvents(const KivoTimeSpan& sinceInstall, const KivoTimeSpan& sinceLastRun,
                                              const KivoTimeSpan& betweenInstallAndLastRun) {
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        analytics->FireDailyAnalyticsEvents(sinceInstall, sinceLastRun, betweenInstallAndLastRun);
}

// A new call replaces a pending count, and zero cancels it. Scheduling 1 from within DoUpdate
// cleans up later in that same frame, because RunFrame counts down after the update.
void KivoGameManagerBase::ScheduleMemoryCleanup(int numFrames) { numFramesBeforeMemoryCleanup = numFrames; }

void KivoGameManagerBase::PerformResourcesCleanup() { Resources::UnloadUnusedAssets(); }

void KivoGameManagerBase::HandleSupportGameCameras() {
    // The support cameras take over the main camera's orthographic size, so that they show the
    // scene at the same scale. Empty entries in the list are skipped.
    if (!gameCamera) return;
    for (const Ref<Camera>& camera : supportGameCameras)
        if (camera) camera->orthographicSize = gameCamera->orthographicSize;
}

// ---- pause, resume, focus and quit

void KivoGameManagerBase::OnPause(bool paused) {
    // A repeated report of the same state is ignored, so the save and the managers' pause or
    // resume calls happen once per change.
    if (paused == isPaused) return;
    isPaused = paused;
    if (paused) {
        // Runs before the save, so that whatever the UI and the game logic settle on pausing is
        // already in place when the preferences are written.
        OnPause();
        SavePreferences(false, false, true);
        // The logs are written after the save: on a nearly full disk the save must come first.
        if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) analytics->OnAppPause();
    } else {
        OnResume();
    }
}

void KivoGameManagerBase::OnPause() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) notifications->OnAppPause();
    // Analytics uploads its queue once the pause's save is written (OnPause(bool)).
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->FinishCurrOutTweener();
    if (KivoGameLogic* logic = gameLogicBase()) logic->OnPause();
}

void KivoGameManagerBase::OnResume() {
    if (Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance()) {
        // Trust is withdrawn before the new request. In the opposite order, an answer that arrived
        // at once would be marked untrusted straight after.
        time->setLastRequestTrusted(false);
        time->FetchLatestTime();
    }
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) analytics->OnAppResume();
    if (KivoGameLogic* logic = gameLogicBase()) logic->OnResume();
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance()) daily->OnAppResume();
    if (KivoGoalsManager::IsGoalsEnabled()) KivoGoalsManager::instance()->OnAppResume();
    if (KivoWeeklyEventsManager::IsFeatureAvailable()) KivoWeeklyEventsManager::instance()->OnAppResume();
    if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance()) puzzles->OnAppResume();
    HandleLaunchFromNotification();
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) notifications->OnAppResume();
    if (CanShowResumePrompts()) AttemptToShowCardBackRewardPopup();
    if (KivoAppleCloudSaveManager::IsFeatureAvailable()) KivoAppleCloudSaveManager::instance()->OnAppResume();
}

void KivoGameManagerBase::OnFocus(bool hasFocus) {
    // Losing focus saves only from SDK level 31 on: at 30 the test fails. Gaining focus does
    // nothing here.
    if (!hasFocus && DesktopDevice::SDK_LEVEL > 30) SavePreferences();
}

void KivoGameManagerBase::OnQuit() {
    // A paused app has already been through the save in OnPause(bool), so quitting from that state
    // needs no second one.
    if (isPaused) return;
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) notifications->OnAppQuit();
    // What changed since a save less than a second ago must not be lost at quit.
    SavePreferences(true);
}

std::vector<KivoCardStack*> KivoGameManagerBase::GetAllStacksArray() const {
    KivoGameLogic* logic = gameLogicBase();
    // Without game logic the result is an empty vector, so a caller can loop over it without a
    // null test.
    return logic ? logic->allStacks() : std::vector<KivoCardStack*>();
}

// ---- back key and splash screen

void KivoGameManagerBase::OnAndroidBackButtonPressed() {
    // The screen on top answers the key first (closing or stepping back); undo or leaving the app are
    // for the table alone. A shown screen that has no use for the key keeps it from the table too.
    backButtonTakenByUI = false;
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) {
        // Read before the key is passed on, because the key may close the view and a later
        // question would then miss it.
        const bool viewShown = ui->IsViewDisplayed();
        if (ui->OnAndroidBackButtonPressed() || viewShown) {
            // Remembered until the release, so that the key press that closed a screen does not
            // also undo a move when the key comes up.
            backButtonTakenByUI = true;
            return;
        }
    }
    const KivoUserSettings* settings = baseSettings();
    // With the undo setting on, the key never leaves the app, even when there is no game logic to
    // undo anything.
    if (settings && settings->backButtonUndo) {
        if (KivoGameLogic* logic = gameLogicBase()) logic->StartHoldUndoBehavior();
        return;
    }
    // Sends the task to the background without finishing the activity. The argument true lets this
    // work even when the activity is not the root of its task.
    JavaBridge::currentActivity()->Call("moveTaskToBack", {true});
}

void KivoGameManagerBase::OnAndroidBackButtonReleased() {
    if (backButtonTakenByUI) {
        backButtonTakenByUI = false;
        return;
    }
    const KivoUserSettings* settings = baseSettings();
    KivoGameLogic* logic = gameLogicBase();
    if (!settings || !settings->backButtonUndo || !logic) return;
    // A short tap has started no chain, so it gets its single undo here; a long hold has already
    // undone moves and only needs stopping. The question comes before the stop, since a stopped
    // hold may no longer be told from a tap.
    if (!logic->IsPerformingChainUndo()) logic->PerformUndo();
    logic->StopHoldUndoBehavior();
}

void KivoGameManagerBase::OnEngineSplashScreenDismissed() {
    // Screen orientation and fullscreen are restored at this point, which RunFrame reaches only
    // after the first update has succeeded.
    RestoreScreenToSupportedOrientation(false);
    RestoreAndroidFullscreenSetting();
}
