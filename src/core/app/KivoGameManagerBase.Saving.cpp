/*
 * Persists the game manager's own state and that of its many helper objects, restores it at
 * start-up and erases it on request. A save passes two gates, fills one writer through SaveMyData,
 * commits it to the data folder and may go on to the cloud. A load first chooses between migrating
 * older data and reading the current store; LoadMyData then sorts the run into fresh install, new
 * app version or plain restart before the helpers read their values. Saving and loading agree
 * through the key strings, so both sides have to change together.
 */
#include "core/app/KivoGameManagerBase.h"
#include "ads/referrer/KivoAndroidInstallReferrer.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/sinks/KivoAppsFlyerManager.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuManager.h"
#include "core/app/KivoDailyChallengesIntroPrompter.h"
#include "core/cloud/KivoAppleCloudSaveManager.h"
#include "core/loading/KivoLoadingCPXDataStoreAccess.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoAppRater.h"
#include "core/prompts/KivoDarkModePrompt.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoTapMovePrompt.h"
#include "core/prompts/KivoTermsOfServiceUpdatePrompt.h"
#include "core/prompts/KivoThemeEvents.h"
#include "core/prompts/KivoUpdateAppPrompt.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/prompts/KivoUserTrackingPopup.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "core/storage/KivoSaveLoadChain.h"
#include "core/storage/KivoStorageManager.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/prompts/KivoDailyChallengeMonthExpirationNotification.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/scene/Time.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "liveops/prompts/KivoSurveyPrompter.h"
#include "liveops/sponsorship/KivoSponsorshipManager.h"
#include "platform/DesktopDevice.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "services/datarights/KivoUserDataRightsManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "services/remote/KivoFirebaseHandler.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/customise/KivoImagePickerHandler.h"
#include "ui/leaderboard/KivoLeaderboardController.h"
#include "util/core/KivoUtil.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/leaderboards/KivoLocalLeaderboardsManager.h"

namespace {

// The store's directory: the app's files directory, which on this platform is the data folder.
std::string PersistentDataPath() { return KivoUtil::GetPersistentDataPath(); }

}  // namespace

std::string KivoGameManagerBase::versionFull() { return KivoUtil::versionFull(); }

// ---- saving

void KivoGameManagerBase::SavePreferences(bool ignoreMinTimeBetweenSavesRule, bool ignoreInitializedRule,
                                          bool saveCloudData, bool tesselShouldReadCloud) {
    // A caller can waive the initialization rule but not savingIsAllowed: once DeleteGameData has
    // set that to false, even a forced or cloud save stops here and cannot write the erased state
    // back.
    if ((!_isInitialized && !ignoreInitializedRule) || !savingIsAllowed) return;
    float now = static_cast<float>(Time::realtimeSinceStartup());
    // A negative timeOfLastSave means that no save has run yet, so the first one passes. After
    // that the limit is inclusive: with a minimum of 5 seconds and a save at 100, a call at 105 is
    // dropped and one at 105.5 goes through. A dropped call is not queued; its changes wait for
    // the next save that passes. Cloud saves skip the wait even without the ignore flag.
    if (!ignoreMinTimeBetweenSavesRule && !saveCloudData && timeOfLastSave >= 0 &&
        now - timeOfLastSave <= MIN_SECONDS_BETWEEN_SAVES)
        return;
    timeOfLastSave = now;
    Ref<KivoStorageManager> storage = KivoStorageManager::instance();
    std::string directory = PersistentDataPath();
    // SaveMyData fills this borrowed writer, and WriteStorageValues, called with the same
    // directory, then commits the collected values.
    KivoIStorageWriter& writer = storage->GetAndResetStorageWriter(directory);
    SaveMyData(writer);
    storage->WriteStorageValues(directory);
    OnSavePreferencesCompleted();
    // The cloud step follows the local write, so the store on disk is already up to date when the
    // cloud manager starts.
    if (saveCloudData && KivoAppleCloudSaveManager::IsFeatureAvailable()) {
        if (tesselShouldReadCloud)
            KivoAppleCloudSaveManager::instance()->LoadLatestAndSaveToCloud();
        else
            KivoAppleCloudSaveManager::instance()->SaveToCloudWithoutLoadLatest();
    }
}

// The keys written directly here are read back under the same names in LoadMyData; renaming one on
// this side alone makes the next start fall back to a default. Helpers that do not exist are
// skipped.
void KivoGameManagerBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime("FreshInstallTime", freshInstallDateTime);
    writer.SetDateTime("CurrVersionInstallTime", currVersionInstallDateTime);
    // What is stored is the boot time of the present run, not the time of this save. The next run
    // reads it into gameLastRanDateTime and so learns when the previous session began.
    writer.SetDateTime("GameLastRanTime", gameBootDateTime);
    writer.SetString("LastAppVersionRan", versionFull());
    writer.SetString("OldestAppVersionRan", oldestAppVersionRan.value_or(std::string()));
    writer.SetInt("RealDaysPlayedSinceLastUpdate", realDaysPlayedSinceLastUpdate);
    writer.SetDateTime("LastRealDayPlayed", lastRealDayPlayed);
    writer.SetBool("IsExistingUser", isExistingUser);
    writer.SetBool("MigratedNativeUser", isMigratedNativeUser);
    writer.SetInt("NumberTimesUserAuthenticationFailedAtLaunch", numberTimesUserAuthenticationFailedAtLaunch);
    writer.SetBool("HasEverWaitedForAdParams", hasEverPerformedATTPromptStartupDelay);
    writer.SetBool("EnabledQNESAnalyticsForSession", enabledQNESAnalyticsForSession);
    if (KivoAppleCloudSaveManager::IsFeatureAvailable()) KivoAppleCloudSaveManager::instance()->SaveMyData(writer);
    writer.SetBool("PlayfieldBannerAdEnabled", playfieldBannerAdEnabledByAdParams);
    writer.SetBool("ShowDarkModePromptToNewUsers", showDarkModePromptToNewUsers);
    if (isMigratedNativeUser) {
        writer.SetDateTime("MigratedDate", migratedDate);
        writer.SetString("MigratedVersion", migratedVersion);
    }
    writer.SetBool("firebaseRemoteConfig", firebaseRemoteConfigEnabled);
    writer.SetBool("firebaseRemoteConfigUseLocalDefaults", firebaseRemoteConfigUseLocalDefaults);
    if (firebaseRemoteConfig) firebaseRemoteConfig->SaveMyData(writer);
    if (KivoUserSettings* settings = baseSettings()) settings->SaveMyData(writer);
    if (surveyPrompter) surveyPrompter->SaveMyData(writer);
    if (dailyChallengesIntroPrompter) dailyChallengesIntroPrompter->SaveMyData(writer);
    if (nicknameManager) nicknameManager->SaveMyData(writer);
    if (Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance()) time->SaveMyData(writer);
    if (Ref<KivoUserDataRightsManager> dataRights = KivoUserDataRightsManager::instance())
        dataRights->SaveMyData(writer);
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->SaveMyData(writer);
    if (Ref<KivoCrossPromoManager> crossPromo = KivoCrossPromoManager::instance()) crossPromo->SaveMyData(writer);
    if (Ref<KivoSponsorshipManager> sponsorship = KivoSponsorshipManager::instance()) sponsorship->SaveMyData(writer);
    if (Ref<KivoCrossPromoPlayMenuManager> playMenuPromo = KivoCrossPromoPlayMenuManager::instance())
        playMenuPromo->SaveMyData(writer);
    // Helpers asked for through IsFeatureAvailable are used without a null test, so a true answer
    // must mean that the instance exists. Those fetched into a Ref are tested instead.
    if (KivoGoalsManager::IsGoalsEnabled()) KivoGoalsManager::instance()->SaveMyData(writer);
    if (KivoWeeklyEventsManager::IsFeatureAvailable()) KivoWeeklyEventsManager::instance()->SaveMyData(writer);
    if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->SaveMyData(writer);
    if (KivoHolidayEventsManager::IsFeatureAvailable()) KivoHolidayEventsManager::instance()->SaveMyData(writer);
    if (KivoJigsawEventsManager::IsFeatureAvailable()) KivoJigsawEventsManager::instance()->SaveMyData(writer);
    if (Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance()) travel->SaveMyData(writer);
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->SaveMyData(writer);
    if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance()) streak->SaveMyData(writer);
    if (KivoBrainTrainingEventsManager::IsFeatureAvailable())
        KivoBrainTrainingEventsManager::instance()->SaveMyData(writer);
    if (dailyChallengeMonthExpirationNotification) dailyChallengeMonthExpirationNotification->SaveMyData(writer);
    if (Ref<KivoLocalLeaderboardsManager> boards = KivoLocalLeaderboardsManager::instance()) boards->SaveMyData(writer);
    if (termsOfServicePrompt) termsOfServicePrompt->SaveMyData(writer);
    if (privacyPolicyPrompt) privacyPolicyPrompt->SaveMyData(writer);
    if (darkModePrompt) darkModePrompt->SaveMyData(writer);
    if (disableDarkModePrompt) disableDarkModePrompt->SaveMyData(writer);
    if (updateAppPrompt) updateAppPrompt->SaveMyData(writer);
    if (userTrackingPopup) userTrackingPopup->SaveMyData(writer);
    if (themeEventPrompts) themeEventPrompts->SaveMyData(writer);
    if (visualCustomizationUnlockableRewards) visualCustomizationUnlockableRewards->SaveMyData(writer);
    if (appRater) appRater->SaveMyData(writer);
    KivoLeaderboardController::SaveMyData(writer);
    if (frameRateLimiter) frameRateLimiter->SaveMyData(writer);
    if (tapMovePrompt) tapMovePrompt->SaveMyData(writer);
    if (installReferrer) installReferrer->SaveMyData(writer);
    // This answer does not go through the writer. It is handed to a separate store on each save,
    // so the decision about the next session's CPX loading view is as recent as the last save.
    KivoLoadingCPXDataStoreAccess::SetIsAllowed(ShouldAttemptToShowCPXLoadingViewNextSession());
}

// ---- loading

KivoIStorageReader& KivoGameManagerBase::GetDefaultStorageReader() {
    // The reader is loaded on the first call and then kept, so the remigration check and the load
    // in LoadUserData share one reading of the disk. The pointer does not own the reader.
    if (!defaultStorageReader)
        defaultStorageReader = &KivoStorageManager::instance()->GetAndReloadStorageReader(PersistentDataPath());
    return *defaultStorageReader;
}

// Three outcomes are possible: a plain load, a migration found necessary before the store is read,
// and a remigration found necessary by looking into it. LoadPreferences is called here only for
// the plain load.
void KivoGameManagerBase::LoadUserData() {
    if (!NeedsDataMigration()) {
        KivoIStorageReader& reader = GetDefaultStorageReader();
        if (!NeedsDataRemigration(reader)) {
            LoadPreferences(reader);
            // Forgetting the pointer makes a later GetDefaultStorageReader call reload from disk
            // instead of returning the state from before this session's saves.
            defaultStorageReader = nullptr;
            return;
        }
        MigrateUserData();
        // No LoadPreferences call follows here, so the supported orientation, which
        // GetSupportedScreenOrientation reads from the settings, is fetched on its own once the
        // migration is done.
        if (KivoUserSettings* settings = baseSettings()) settings->LoadSupportedOrientation();
        OnRemigrationComplete();
        return;
    }
    MigrateUserData();
    if (KivoUserSettings* settings = baseSettings()) settings->LoadSupportedOrientation();
}

void KivoGameManagerBase::LoadPreferences(KivoIStorageReader& reader) {
    LoadMyData(reader);
    if (KivoAppleCloudSaveManager::IsFeatureAvailable()) KivoAppleCloudSaveManager::instance()->LoadFilesFromDisk();
}

void KivoGameManagerBase::LoadMyData(KivoIStorageReader& reader) {
    // SaveMyData writes this key every time, so its presence marks an existing save. Without it
    // the version and day values are not read and the run is treated as a fresh install, even if
    // other keys are there.
    if (reader.HasKey("FreshInstallTime")) {
        freshInstallDateTime = reader.GetDateTime("FreshInstallTime", DateTime::MinValue);
        currVersionInstallDateTime = reader.GetDateTime("CurrVersionInstallTime", DateTime::MinValue);
        gameLastRanDateTime = reader.GetDateTime("GameLastRanTime", gameBootDateTime);
        lastAppVersionRan = reader.HasKey("LastAppVersionRan")
                                ? std::optional<std::string>(reader.GetString("LastAppVersionRan", ""))
                                : std::nullopt;
        // The fallbacks go step by step. A save holding LastAppVersionRan 2.1.0 but no
        // OldestAppVersionRan gives 2.1.0 as the oldest; with neither key the running version is
        // taken.
        std::string oldestDefault = lastAppVersionRan.value_or(versionFull());
        oldestAppVersionRan = reader.GetString("OldestAppVersionRan", oldestDefault);
        realDaysPlayedSinceLastUpdate = reader.GetInt("RealDaysPlayedSinceLastUpdate", 0);
        lastRealDayPlayed = reader.GetDateTime("LastRealDayPlayed", DateTime::MinValue);
        isExistingUser = reader.GetBool("IsExistingUser", false);
        isMigratedNativeUser = reader.GetBool("MigratedNativeUser", false);
        numberTimesUserAuthenticationFailedAtLaunch = reader.GetInt("NumberTimesUserAuthenticationFailedAtLaunch", 0);
        if (isMigratedNativeUser) {
            migratedDate = reader.GetDateTime("MigratedDate", DateTime::MinValue);
            migratedVersion = reader.GetString("MigratedVersion", "");
        }
        // Any difference in the text counts as a new version, including a step back to a lower
        // one. With the same version the counter grows once per day on which the game is started:
        // a count of 4 last raised on day 10 becomes 5 on day 11, stays 5 at a second start that
        // day and becomes 6 on day 16, because idle days do not count. If the clock is set back,
        // nothing changes.
        if (!lastAppVersionRan || *lastAppVersionRan != versionFull()) {
            OnNewVersion();
        } else if (DateTime today = KivoDateTime::Today(); today > lastRealDayPlayed) {
            ++realDaysPlayedSinceLastUpdate;
            lastRealDayPlayed = today;
        }
    } else {
        OnFreshInstall();
    }
    if (KivoAppleCloudSaveManager::IsFeatureAvailable()) KivoAppleCloudSaveManager::instance()->LoadMyData(reader);
    playfieldBannerAdEnabledByAdParams = reader.GetBool("PlayfieldBannerAdEnabled", true);
    showDarkModePromptToNewUsers = reader.GetBool("ShowDarkModePromptToNewUsers", false);
    enabledQNESAnalyticsForSession = reader.GetBool("EnabledQNESAnalyticsForSession", enabledQNESAnalyticsForSession);
    if (KivoUserSettings* settings = baseSettings()) settings->LoadMyData(reader);
    // This has to follow the load of the settings, because SetStatusBarState writes the flag into
    // that same object as well as switching the bar; in the other order the settings load could
    // replace it.
    SetStatusBarState(reader.GetBool("statusBar", ShouldShowStatusBarByDefault()));
    hasEverPerformedATTPromptStartupDelay = reader.GetBool("HasEverWaitedForAdParams", false);
    if (surveyPrompter) surveyPrompter->LoadMyData(reader);
    if (dailyChallengesIntroPrompter) dailyChallengesIntroPrompter->LoadMyData(reader);
    if (nicknameManager) nicknameManager->LoadMyData(reader);
    firebaseRemoteConfigEnabled = reader.GetBool("firebaseRemoteConfig", firebaseRemoteConfigEnabled);
    bool storedLocalDefaults =
        reader.GetBool("firebaseRemoteConfigUseLocalDefaults", firebaseRemoteConfigUseLocalDefaults);
    // Disabling remote configuration forces the local defaults. Stored values of enabled false and
    // local defaults false therefore end as true here, and the stored remote values are not read
    // below.
    firebaseRemoteConfigUseLocalDefaults = storedLocalDefaults || !firebaseRemoteConfigEnabled;
    if (firebaseRemoteConfig) {
        firebaseRemoteConfig->useLocalDefaults = firebaseRemoteConfigUseLocalDefaults;
        if (!firebaseRemoteConfigUseLocalDefaults && firebaseRemoteConfigEnabled)
            firebaseRemoteConfig->LoadMyData(reader);
    }
    if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance()) streak->LoadMyData(reader);
    if (Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance()) time->LoadMyData(reader);
    if (Ref<KivoUserDataRightsManager> dataRights = KivoUserDataRightsManager::instance())
        dataRights->LoadMyData(reader);
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->LoadMyData(reader);
    if (Ref<KivoCrossPromoManager> crossPromo = KivoCrossPromoManager::instance()) crossPromo->LoadMyData(reader);
    if (Ref<KivoSponsorshipManager> sponsorship = KivoSponsorshipManager::instance()) sponsorship->LoadMyData(reader);
    if (Ref<KivoCrossPromoPlayMenuManager> playMenuPromo = KivoCrossPromoPlayMenuManager::instance())
        playMenuPromo->LoadMyData(reader);
    // Loading asks only whether an instance exists, while SaveMyData asks whether the feature is
    // available. A manager whose feature is off at this moment still receives its stored values.
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) goals->LoadMyData(reader);
    if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance()) weekly->LoadMyData(reader);
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->LoadMyData(reader);
    if (Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance()) holiday->LoadMyData(reader);
    if (Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance()) jigsaw->LoadMyData(reader);
    if (Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance()) travel->LoadMyData(reader);
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->LoadMyData(reader);
    if (Ref<KivoBrainTrainingEventsManager> brain = KivoBrainTrainingEventsManager::instance())
        brain->LoadMyData(reader);
    // The notification object is made here on demand, and a second load reuses the one that
    // exists. Without a daily challenges manager it is neither created nor loaded.
    if (KivoDailyChallengesManager::instance()) {
        if (!dailyChallengeMonthExpirationNotification)
            dailyChallengeMonthExpirationNotification =
                std::make_unique<KivoDailyChallengeMonthExpirationNotification>();
        dailyChallengeMonthExpirationNotification->LoadMyData(reader);
    }
    if (Ref<KivoLocalLeaderboardsManager> boards = KivoLocalLeaderboardsManager::instance()) boards->LoadMyData(reader);
    if (termsOfServicePrompt) {
        termsOfServicePrompt->LoadMyData(reader);
        // Called after the load so that what it sets is not replaced by values from the reader.
        // The flag was set earlier in this method by OnFreshInstall.
        if (isFreshInstall) termsOfServicePrompt->OnFreshInstall();
    }
    InitializePrivacyPolicyPrompt(reader);
    if (darkModePrompt) darkModePrompt->LoadMyData(reader);
    if (disableDarkModePrompt) disableDarkModePrompt->LoadMyData(reader);
    if (updateAppPrompt) updateAppPrompt->LoadMyData(reader);
    if (userTrackingPopup) userTrackingPopup->LoadMyData(reader);
    if (themeEventPrompts) {
        themeEventPrompts->setThemeEventSpecs(themeEventSpecifications);
        themeEventPrompts->LoadMyData(reader);
    }
    if (appRater) appRater->LoadMyData(reader);
    if (visualCustomizationUnlockableRewards) visualCustomizationUnlockableRewards->LoadMyData(reader);
    KivoLeaderboardController::LoadMyData(reader);
    if (frameRateLimiter) frameRateLimiter->LoadMyData(reader);
    if (tapMovePrompt) tapMovePrompt->LoadMyData(reader);
    if (installReferrer) installReferrer->LoadMyData(reader);
}

void KivoGameManagerBase::InitializePrivacyPolicyPrompt(KivoIStorageReader& reader) {
    if (!privacyPolicyPrompt) return;
    privacyPolicyPrompt->LoadMyData(reader);
    if (isFreshInstall) privacyPolicyPrompt->OnFreshInstall();
}

// Both install times get the same value and stay equal until OnNewVersion moves the second one.
// The isFreshInstall flag set here is tested later by the two policy prompts and by
// AttemptHandleLink.
void KivoGameManagerBase::OnFreshInstall() {
    isFreshInstall = true;
    freshInstallDateTime = KivoDateTime::Now();
    currVersionInstallDateTime = freshInstallDateTime;
    gameLastRanDateTime = KivoDateTime::Now();
    oldestAppVersionRan = versionFull();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "newUserInstall");
    if (KivoAppleCloudSaveManager::IsFeatureAvailable()) KivoAppleCloudSaveManager::instance()->OnFreshInstall();
}

// Also reached when the store has a FreshInstallTime but no LastAppVersionRan. The day count
// starts at 1 because today already counts as played, and storing today keeps a restart on the
// same day from adding it again.
void KivoGameManagerBase::OnNewVersion() {
    isExistingUser = true;
    currVersionInstallDateTime = KivoDateTime::Now();
    realDaysPlayedSinceLastUpdate = 1;
    lastRealDayPlayed = KivoDateTime::Today();
}

// Fills a writer chosen by the caller and leaves the members alone. The values take effect when
// LoadMyData reads these four keys; with MigratedNativeUser true it also picks up the date and the
// version.
void KivoGameManagerBase::SetOnNativeMigrationFlags(KivoIStorageWriter& storageDict) {
    storageDict.SetBool("IsExistingUser", true);
    storageDict.SetBool("MigratedNativeUser", true);
    storageDict.SetDateTime("MigratedDate", KivoDateTime::Now());
    storageDict.SetString("MigratedVersion", versionFull());
}

// Erases what is stored, not what is in memory: the members of this object keep their values. With
// argAllowSaving true a later save can write them out again; with false SavePreferences refuses.
// The flag is set before anything is deleted, so a save triggered along the way already obeys it.
void KivoGameManagerBase::DeleteGameData(bool argAllowSaving) {
    savingIsAllowed = argAllowSaving;
    // A save file that cannot be deleted must not keep the rest from going: the preference store,
    // the images and the third parties' data, nor the revoked consent its caller records next.
    try {
        KivoPlayerPrefs::DeleteAllFilesOnDisk(PersistentDataPath());
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
    KivoPlayerPrefsSaveLoad::DeleteKnownPlayerDataFromPlayerPrefs();
    KivoFileSaveLoad::DeleteAllFilesOnDiskInKnownDirectories();
    KivoImagePickerHandler::DeleteCustomImages();
    KivoUserDataRightsFlags::DeleteNativeData();
    // Deleted data leaves no reminder behind: the shown ones go, and so do the scheduled ones.
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) {
        notifications->ClearAllLocalNotifications();
        notifications->CancelAllLocalNotifications();
    }
    DeleteThirdPartyData();
}

// Each service is handled under its own condition, so one that never started does not keep the
// others from being stopped.
void KivoGameManagerBase::DeleteThirdPartyData() {
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    if (analytics && KivoFirebaseHandler::isFirebaseInitialized()) {
        // The general analytics service collects nothing more and holds no consent.
        if (Ref<KivoFirebaseAnalyticsManager> general = analytics->firebaseAnalyticsManager) {
            // Collection and consent are switched off before the reset, so nothing new is gathered
            // under the old settings once the data has been cleared.
            general->collectionEnabled = false;
            general->consentGranted = false;
            general->ResetAnalyticsData();
        }
    }
    if (analytics) {
        Ref<KivoAppsFlyerManager> attribution = analytics->appsFlyerManager;
        if (attribution && attribution->isInitialized() && !attribution->isStopped()) attribution->Stop();
        // The event-data services and the crash reporter's breadcrumbs stop too: nothing recorded
        // after the user took the consent back may leave the app.
        analytics->StopForWithdrawnConsent();
    }
    // Runs even without an analytics manager. The log files go last, after the services have been
    // told to stop.
    KivoFirebaseCrashlyticsHandler::StopCollection();
    // On the desktop the services' records of the user are these files.
    DesktopAnalyticsLog::DeleteLogs();
}
