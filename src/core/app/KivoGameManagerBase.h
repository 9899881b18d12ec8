#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoTimeVals.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/framerate/KivoFrameRateLimiter.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Json.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "util/links/KivoLinkManager.h"

class Camera;
class Label;
class Node;
class KivoAndroidInstallReferrer;
class KivoSurveyPrompter;
class KivoDailyChallengeMonthExpirationNotification;
class KivoDailyChallengesIntroPrompter;
class ScrollView;
class Texture;
class KivoGameLogic;
struct KivoTimeSpan;
class KivoUserSettings;
class KivoFirebaseRemoteConfig;
class KivoNickname;
class KivoAppRater;
class KivoUpdateAppPrompt;
class KivoDarkModePrompt;
class KivoCardLoader;
class KivoCardStack;
class KivoTermsOfServiceUpdatePrompt;
class KivoPrivacyPolicy;
class KivoUserTrackingPopup;
class KivoTapMovePrompt;
class KivoDisableDarkModePrompt;
class KivoThemeEvents;
class KivoVisualCustomizationUnlockableRewards;
class KivoThemeEventSpecifications;

enum class KivoEnvType { Local = 0, Dev = 1, Test = 2, Stage = 3, Prod = 4 };
ENUM_NAMES(KivoEnvType, Local, Dev, Test, Stage, Prod)

enum class KivoScreenOrientation { Portrait = 0, Landscape = 1, Auto = 2 };
ENUM_NAMES(KivoScreenOrientation, Portrait, Landscape, Auto)

enum class KivoHandedness { Left = -1, Right = 1 };

/// The device orientations the screen may take or be allowed to rotate to.
enum class KivoDeviceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// The root of the running app: the one component on which the engine's frame, pause, focus and
/// quit land. It gates start-up on the system check, runs the first update (again on every frame
/// until it succeeds), turns each later frame into one DoUpdate, saves and loads the one store,
/// lets the loading screen go, offers the start-up prompts and applies links. Abstract: the
/// card-game layer's and the game's managers derive from it and call the base first.
class KivoGameManagerBase : public Behaviour, public KivoISaveable, public KivoILinkHandler {
    CORVANE_OBJECT(KivoGameManagerBase, Behaviour)
  public:
    static constexpr float MAX_GAME_DELTA = 0.2f;
    static constexpr float MIN_SECONDS_BETWEEN_SAVES = 1.0f;
    static constexpr int TEXTURE_PACKER_RETRY_FRAMES = 20;
    static constexpr float FRAME_RATE_LIMITER_RESET_AMOUNT_ON_SCROLL = 0.1f;
    static constexpr int MIN_ANDROID_SDK_LEVEL_FOR_IMMERSIVE_MODE = 19;
    static constexpr std::string_view MULTI_RESTORE_DATA_REGEX_FORMAT = "(\\w{1,}):(\\d+)";
    static constexpr std::string_view ANONYMOUS_ALIAS = ".";
    static constexpr std::string_view APP_TITLE_NOT_SET = "!!APP TITLE NOT SET!!";
    static constexpr std::string_view MESSAGE_BOX_APP_ICON = "Message Box Images/Img_Popup_Icon_MessageBox_AppIcon_";
    static constexpr std::string_view CRASH_REPORTER_TD_UUID_KEY = "TD_UUID";
    static constexpr std::string_view CAMPAIGN_INSTALL_LINK_KEY = "c";
    /// The scene object name that the device's plug-ins answer to.
    static constexpr std::string_view PLUGIN_ANSWER_OBJECT = "GameManager";

    KivoGameManagerBase();
    ~KivoGameManagerBase() override;

    // ---- class-wide state

    /// The registered game manager, or none.
    static Ref<KivoGameManagerBase> instance();
    /// The same, as a plain pointer for the call: the features ask for it every frame, and a
    /// handle's copy costs more than the question.
    static KivoGameManagerBase* current();
    static KivoEnvType ENV;
    static bool DEBUG;
    static bool optInAdSuppressionAnalytics;
    /// Set once per run when the loading screen may go.
    static bool _dismissLoadingScreen;
    /// The salt of multi-restore links (from the settings); empty refuses every such link.
    static std::string MULTI_RESTORE_DATA_MD5_SALT();

    // ---- fields set in content

    Ref<Label> debugLabel;
    Ref<Camera> gameCamera;
    std::vector<Ref<Camera>> supportGameCameras;
    /// How a dragged card that is let go glides to its place, and for how long.
    KivoITweener::TweenEasing cardDragTweeningMethod = KivoITweener::TweenEasing::Linear;
    float cardDragTweeningDuration = 0.15f;
    bool OptInRefreshNotificationsOnPause = false;
    bool canShowPlayMenuOnStartUpWhenNoDealInProgress = false;
    /// The event-tracking service's application name by edition and environment.
    Shared<KivoPlatformSchemeStrings> qnesApplicationName;
    /// The seasonal themes that the start-up prompts may offer.
    Shared<KivoThemeEventSpecifications> themeEventSpecifications;
    /// Builds card meshes and gives cards their pictures from the atlas; made at first use when the game
    /// sets none.
    Shared<KivoCardLoader> cardLoader;
    // The two support providers are scene components of their own, reached through their instance().

    // ---- life cycle

    bool isInitialized() const { return _isInitialized; }
    bool HaveSystemChecksBeenCompleted() const { return hasTexturePackerCheckBeenCompleted; }
    bool doSystemsNeedToBeChecked = true;
    bool hasTexturePackerCheckBeenCompleted = false;
    bool _isInitialized = false;
    uint32_t numFailedInitializations = 0;
    bool isPaused = false;
    DateTime gameBootDateTime;
    KivoTimeVals lastDoUpdateTimeVals = KivoTimeVals::ZERO;
    float debugTimeScale = 1.0f;
    int numFramesBeforeMemoryCleanup = -1;
    bool engineSplashScreenDismissed = false;
    bool wasBackButtonPressed = false;
    /// The last press went to a shown screen, so its release is not the table's either.
    bool backButtonTakenByUI = false;

    std::unique_ptr<KivoFrameRateLimiter> frameRateLimiter;
    std::unique_ptr<KivoDailyChallengesIntroPrompter> dailyChallengesIntroPrompter;
    /// Made on first need, and only while the daily challenges exist.
    std::unique_ptr<KivoDailyChallengeMonthExpirationNotification> dailyChallengeMonthExpirationNotification;
    /// Made at start, before the first update, over the ad parameters.
    Shared<KivoSurveyPrompter> surveyPrompter;
    /// The player's nickname, over the platform's nickname object.
    std::unique_ptr<KivoNickname> nicknameManager;
    std::unique_ptr<KivoThemeEvents> themeEventPrompts;
    std::unique_ptr<KivoVisualCustomizationUnlockableRewards> visualCustomizationUnlockableRewards;
    std::unique_ptr<KivoAppRater> appRater;
    std::unique_ptr<KivoTermsOfServiceUpdatePrompt> termsOfServicePrompt;
    std::unique_ptr<KivoPrivacyPolicy> privacyPolicyPrompt;
    std::unique_ptr<KivoDarkModePrompt> darkModePrompt;
    std::unique_ptr<KivoDisableDarkModePrompt> disableDarkModePrompt;
    std::unique_ptr<KivoUpdateAppPrompt> updateAppPrompt;
    std::unique_ptr<KivoUserTrackingPopup> userTrackingPopup;
    /// Never set in this app: every caller skips the tip when it is empty.
    std::unique_ptr<KivoTapMovePrompt> tapMovePrompt;
    /// None in this app: nothing creates an install referrer.
    Shared<KivoAndroidInstallReferrer> installReferrer;

    /// What the system check reports.
    struct TexturePackerCheckResult {
        bool isFunctionalityAvailable = false;
        int numTries = 0;
        float secondsPassed = 0;
    };

    // ---- saving and loading state

    float timeOfLastSave = -1;
    bool savingIsAllowed = true;
    bool isFreshInstall = false;
    DateTime freshInstallDateTime = DateTime::MinValue;
    DateTime currVersionInstallDateTime = DateTime::MinValue;
    DateTime gameLastRanDateTime = DateTime::MinValue;
    std::optional<std::string> oldestAppVersionRan;
    std::optional<std::string> lastAppVersionRan;
    int realDaysPlayedSinceLastUpdate = 0;
    DateTime lastRealDayPlayed = DateTime::MinValue;
    bool isExistingUser = false;
    bool isMigratedNativeUser = false;
    DateTime migratedDate = DateTime::MinValue;
    std::string migratedVersion;
    int numberTimesUserAuthenticationFailedAtLaunch = 0;
    bool hasEverPerformedATTPromptStartupDelay = false;
    bool playfieldBannerAdEnabledByAdParams = true;
    bool showDarkModePromptToNewUsers = false;
    bool enabledQNESAnalyticsForSession = true;
    bool firebaseRemoteConfigEnabled = true;
    bool firebaseRemoteConfigUseLocalDefaults = false;
    /// The remote-configuration wrapper, made with the manager and kept for the run.
    Shared<KivoFirebaseRemoteConfig> firebaseRemoteConfig = CreateFirebaseRemoteConfig();
    static Shared<KivoFirebaseRemoteConfig> CreateFirebaseRemoteConfig();

    // ---- prompts, links and services state

    bool cardBackPrompted = false;
    bool orientationLockSettingWasReset = false;
    bool userAuthenticationScheduled = false;
    std::string pendingProgressionRestoreCode, pendingProgressionRestoreHash;
    std::string pendingPuzzleRestoreCode, pendingPuzzleRestoreHash;
    std::string pendingWinningAnimPackRestoreCode, pendingWinningAnimPackRestoreHash;
    std::string pendingMultiRestoreCode, pendingMultiRestoreHash;
    std::string pendingWeeklyEventsBadgeCollectionRestoreCode, pendingWeeklyEventsBadgeCollectionRestoreHash;
    std::string pendingDailyStreakRestoreCode, pendingDailyStreakRestoreHash;
    std::string pendingUnlockableRewardsRestoreCode, pendingUnlockableRewardsRestoreHash;
    KivoDeviceOrientation restoreOrientation = KivoDeviceOrientation::Portrait;
    std::string androidWindowInsets;

    // ---- virtual operations: life cycle

    virtual float loadingScreenAdParamsTimeout() const { return 2.0f; }
    virtual KivoGameLogic* gameLogicBase() const = 0;
    virtual bool iosNicknameUsesGameCenter() const { return false; }
    virtual bool iOSNicknameRequiresMigration() const { return false; }
    /// Null until the user settings exist.
    virtual KivoUserSettings* baseSettings() const = 0;
    virtual int GetAvatarOffsetIndex() { return 0; }
    virtual Shared<KivoAndroidInstallReferrer> CreateAndroidInstallReferrer() { return {}; }
    virtual void OnEngineSplashScreenDismissed();
    virtual void OnPause();
    virtual void OnResume();
    virtual void DoUpdate(KivoTimeVals timeVals);
    virtual void UpdateFrameRateLimiter(KivoTimeVals timeVals);
    virtual void DoSystemChecks();
    virtual void DoFirstUpdate();
    virtual void OnFirstUpdateFinished();
    virtual void ScheduleMemoryCleanup(int numFrames);
    virtual void PerformResourcesCleanup();
    virtual void OnAndroidBackButtonPressed();
    virtual void OnAndroidBackButtonReleased();
    virtual void DoDailyEvents(const KivoTimeSpan& argTimeSinceInstall, const KivoTimeSpan& argTimeSinceLastRun,
                               const KivoTimeSpan& argTimeSinceInstallAndLastRun);
    virtual void FireAnalyticsEvents(const KivoTimeSpan& argTimeSinceInstall, const KivoTimeSpan& argTimeSinceLastRun,
                                     const KivoTimeSpan& argTimeSinceInstallAndLastRun);
    virtual void PauseGameplayTimer() = 0;
    virtual void OnBlockingViewDismissed() {}
    /// Every card stack of the table: the game logic's (none without one).
    virtual std::vector<KivoCardStack*> GetAllStacksArray() const;

    /// The texture-packer check's answer: start-up goes on whatever it says.
    void OnTexturePackerFunctionalityChecked(const TexturePackerCheckResult& result);
    void CheckForDailyEvents();
    void HandleSupportGameCameras();
    template <class T>
    T* GetGameLogic() const {
        return dynamic_cast<T*>(gameLogicBase());
    }

    // ---- saving and loading

    void SavePreferences(bool ignoreMinTimeBetweenSavesRule = false, bool ignoreInitializedRule = false,
                         bool saveCloudData = false, bool tesselShouldReadCloud = true);
    void LoadUserData();
    KivoIStorageReader& GetDefaultStorageReader();
    virtual void LoadPreferences(KivoIStorageReader& reader);
    virtual void OnSavePreferencesCompleted() {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual bool NeedsDataMigration() = 0;
    virtual bool NeedsDataRemigration(KivoIStorageReader&) { return false; }
    virtual void MigrateUserData() = 0;
    virtual void OnRemigrationComplete() {}
    virtual void InitializePrivacyPolicyPrompt(KivoIStorageReader& reader);
    virtual void SetOnNativeMigrationFlags(KivoIStorageWriter& storageDict);
    virtual void OnFreshInstall();
    virtual void OnNewVersion();
    virtual void DeleteGameData(bool argAllowSaving);
    virtual void DeleteThirdPartyData();
    virtual bool ShouldAttemptToShowCPXLoadingViewNextSession() { return false; }
    void SetSavingIsAllowed(bool argAllowSaving) { savingIsAllowed = argAllowSaving; }

    // ---- loading screen and start-up prompts

    virtual bool ShouldWaitForAdParamsToDismissLoadingScreen();
    virtual void DismissLoadingScreen();
    virtual void HandleLoadingScreenDismissed();
    virtual void OnLoadingScreenDismissed();
    virtual void ShowBeforeStartupPrompts(Delegate<void()> onPromptsDismissed);
    virtual void HandleAdParamsReady();
    virtual bool ShowStartupPrompts();
    void AttemptToShowStartupPrompts();
    virtual bool ShouldShowOSNotificationPromptStartup();
    virtual void ShowOSNotificationPromptStartup(Delegate<void()> onPromptDismissed);
    void AttemptToShowUserTrackingPopup(Delegate<void()> onPopupDismissed, bool shouldShowPrePopup);
    virtual bool TryShowPlayMenuOnStartUp();
    virtual bool CanShowResumePrompts();
    void ShowResumePrompts();
    virtual bool ShouldShowPrivacyPolicyPrompt();
    virtual bool AttemptToShowCardBackRewardPopup();
    bool AttemptToShowCrossPromoRewardPopups() { return AttemptToShowCardBackRewardPopup(); }
    virtual bool AttemptToShowNewFeaturesPopups();
    bool AttemptToShowOrientationLockSettingRemovedPopup();
    bool AttemptToShowRevertedCustomizationPopup();
    bool AttemptToShowDarkModePopup();
    bool AttemptToShowDisableDarkModePopup();
    bool AttemptToShowGetXPopup();
    virtual bool AttemptDisplayDailyChallengeMonthExpirationPopup();
    virtual std::vector<std::string> GetCrossPromoUnlockableRewardNames() { return {}; }
    virtual void SetupAppRaterPromptSchedule();
    void PrepareAppRater();
    bool AttemptToShowAppRater();
    virtual bool CanShowAppRaterNow() { return true; }
    virtual bool AttemptToShowSurvey();
    virtual bool AttemptToShowDailyChallengeIntroPrompt();

    // ---- links and restores

    void OnDeepLinkActivated(const std::string& link);
    static bool IsValidLaunchUrl(std::string_view argUrl);
    virtual void LaunchUrl(const std::string& launchUrl);
    virtual void AttemptPendingRestore();
    bool AttemptMultiRestoreFromUrl(std::string argRestoreParam, const std::string& argRestoreHash);
    virtual bool AttemptMultiRestore(const std::map<std::string, std::string>& argParamters);
    void HandleLaunchFromNotification();
    virtual void FireLocalNotificationClicked(const JsonValue& userInfo);
    virtual void OnInstallReferrerDataReceived(const std::string& argInstallReferrer);
    void LaunchSource(const std::string& launchSource);
    /// Off in this game: nothing sets `puzzleFeaturesSwitchedOn` but a run that lays the puzzles.
    virtual bool PuzzleFeaturesEnabled() { return puzzleFeaturesSwitchedOn; }
    bool puzzleFeaturesSwitchedOn = false;

    // ---- screen, full screen, status bar and frame rate

    KivoScreenOrientation GetSupportedScreenOrientation() const;
    void SetSupportedScreenOrientation(KivoScreenOrientation argOrientation);
    void RestoreScreenToSupportedOrientation(bool argUseRestoreOrientation = false);
    void LockScreenOrientation(KivoScreenOrientation argOrientation, bool argUseRestoreOrientation = false);
    void RememberRestoreOrientation();
    void ResizeAfterTimeDelay(float argTimeDelay);
    virtual bool DoesAppSupportAndroidFullscreenSetting() { return false; }
    bool ShouldShowAndroidFullscreenSetting();
    bool GetAndroidFullscreenSetting() const;
    void SetAndroidFullscreenSetting(bool argFullscreen);
    void RestoreAndroidFullscreenSetting();
    std::string GetAndroidFullscreenSettingAnalyticDescription();
    virtual void SetStatusBarState(bool enabled);
    virtual bool ShouldShowStatusBarByDefault() { return false; }
    void SetRightHandMode(bool argIsRightHandedMode);
    bool IsRightHandMode() const;
    void AndroidWindowInsetsChanged(const std::string& argWindowInsets);
    virtual void ResetFrameRateLimiterTimer(float timerAmount);
    virtual void ResetAndPauseFrameRateLimiter();
    virtual void ResumeFrameRateLimiter();
    virtual void PauseFrameRateLimiter();
    virtual void AddFrameRateLimiterBlocker(const KivoFrameRateLimiter::Blocker& func);
    virtual void RemoveFrameRateLimiterBlocker(const KivoFrameRateLimiter::Blocker& func);
    /// Scrolling keeps the full frame rate: replaces the run-time listeners of the view's value event.
    virtual void FrameRateLimiterObserveScrollRect(ScrollView& argScollRect);
    virtual void HandleFrameRateLimiterStarted();
    virtual void HandleFrameRateLimiterStopped();
    /// Where the screen is allowed to rotate and what it was last told (the device's own state).
    std::vector<KivoDeviceOrientation> allowedOrientations;
    KivoDeviceOrientation screenOrientation = KivoDeviceOrientation::Portrait;

    // ---- app services

    void LaunchAppStorePage();
    void ShowMoreGamesStorePage();
    void ShowMoreGamesPopup();
    void ShowQuenbyWebpage();
    void ShowPrivacyPolicy();
    void ShowQuenbyTermsOfService();
    void IsCustomerServiceResponseWaiting(Delegate<void(bool)> callback);
    void ShowHelpshiftFromSettings();
    void OnImagePickerSucceeded(const std::string& sourcePathAndPreviewPath);
    void OnImagePickerFailed(const std::string& argMessage);
    void OnNicknameDialogConfirmed(const std::string& nickname);
    void OnNicknameDialogCancelled(const std::string& error);
    using OnImageDownloaded = Delegate<void(Shared<Texture>, const std::string&)>;
    /// Downloads an image (an http(s) or file link) over the next frames; calls back with the
    /// texture and empty text, or none and the error.
    void DownloadImage(const std::string& argImageURL, OnImageDownloaded argOnImageDownloaded,
                       bool argNonReadable = true);
    /// The card atlas's texture and the rectangle of that face in the game logic's current face
    /// style; none and an empty rectangle without a loader, a game logic or that face.
    void GetCardFrontAtlasImageData(KivoCard::Suit argCardSuit, KivoCard::Rank argCardRank,
                                    Shared<Texture>& outAtlasTexture, Rect& outUVCoords);
    /// The same for the game logic's current playfield card back.
    void GetCardBackAtlasImageData(Shared<Texture>& outAtlasTexture, Rect& outUVCoords);
    std::string GetMessageBoxAppIcon() const { return std::string(MESSAGE_BOX_APP_ICON); }
    virtual std::string GetAppStoreID() = 0;
    /// The theme-event prompts' in-game notification switch (off without those prompts).
    bool seasonalPromptNotificationsEnabled() const;
    void setSeasonalPromptNotificationsEnabled(bool enabled);
    virtual std::string GetAppTitle() { return std::string(APP_TITLE_NOT_SET); }
    virtual std::string GetAppTitleForNotifications() { return GetAppTitle(); }
    std::string GetVersionDescriptionLabel() const;
    virtual std::string GetPlayerAlias();
    virtual std::string GetAnonymousAlias() { return std::string(ANONYMOUS_ALIAS); }
    virtual std::vector<std::string> GetPlayerAliases();
    virtual bool PlayerHasValidAlias();
    virtual void UpdateSettingsMenu();
    virtual void OnAllAnalyticsInitialized();
    virtual void UpdateFabricKeyValues() { UpdateCrashReporterKeyValues(); }
    virtual void UpdateCrashReporterKeyValues();
    virtual void OnInternalBannerAdClicked(bool bannerAdClicked);
    /// The campaign-install report, for the link key "c" on a first run.
    LinkStatus AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) override;
    void LogCampaignInstallEvent(const KivoLinkParameters& queryParameters);
    void ScheduleUserAuthentication() { userAuthenticationScheduled = true; }
    void AuthenticateUserIfScheduled(bool authenticateFromLaunch = false, float argDelay = 0);
    void OnSilentLaunchAuthentication(bool argSuccess);
    void OnAuthenticationRetry(bool argSuccess);
    virtual void SetupFirebaseRemoteConfig();
    virtual void LoadFirebaseRemoteConfigValue();
    /// Answers of the device's plug-ins, by method name.
    void OnPluginMessage(const std::string& method, const std::string& text);
    /// The full app version ("1.2.3").
    static std::string versionFull();

  protected:
    // Engine hooks: creation, start, the frame, pause, focus and quit.
    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    /// The engine's focus callback: losing focus on API levels above 30 saves, under the one-second
    /// rule. Overrides call the base first.
    void OnFocus(bool hasFocus) override;
    void OnQuit() override;
    void OnDestroyed() override;

    /// One engine frame with the engine's frame delta (tests call it with their own).
    void RunFrame(float frameDelta);

    KivoIStorageReader* defaultStorageReader = nullptr;
};
