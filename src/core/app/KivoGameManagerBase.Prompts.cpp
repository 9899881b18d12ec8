/*
 * Leads the player from the loading screen through the start-up prompts. DismissLoadingScreen
 * takes effect once and leads to the tracking popup, then the system notification prompt, then
 * ShowStartupPrompts, a priority list that stops at the first prompt reporting that it was shown.
 * The steps are joined by callbacks, so where a popup is not shown the code must call the next
 * step itself or the chain would stall. HandleAdParamsReady sets flags that later checks read, so
 * its timing affects which prompts are offered. The remaining methods are small gates for resume
 * prompts, the app rater, the survey and the daily challenge introduction.
 */
#include "core/app/KivoGameManagerBase.h"

#include <array>
#include <string_view>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/dlc/KivoDynamicContentManager.h"
#include "core/app/KivoDailyChallengesIntroPrompter.h"
#include "core/prompts/KivoAppRater.h"
#include "core/prompts/KivoDarkModePrompt.h"
#include "core/prompts/KivoTapMovePrompt.h"
#include "core/prompts/KivoTermsOfServiceUpdatePrompt.h"
#include "core/prompts/KivoThemeEvents.h"
#include "core/prompts/KivoUpdateAppPrompt.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/prompts/KivoUserTrackingPopup.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/campaign/KivoDailyChallengeCampaign.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/prompts/KivoDailyChallengeInGameReminder.h"
#include "daily/challenges/prompts/KivoDailyChallengeMonthExpirationNotification.h"
#include "engine/host/PreferenceStore.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "liveops/prompts/KivoSurveyPrompter.h"
#include "liveops/sponsorship/KivoSponsorshipManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

// ---- the loading screen

bool KivoGameManagerBase::ShouldWaitForAdParamsToDismissLoadingScreen() {
    // True until the start-up delay for the tracking prompt has been performed once; after that
    // the loading screen need not wait for ad parameters.
    return !hasEverPerformedATTPromptStartupDelay;
}

// Can be called from several triggers, such as a timeout and the arrival of data, because later
// calls return at once.
void KivoGameManagerBase::DismissLoadingScreen() {
    if (_dismissLoadingScreen) return;
    // Set before the handler runs, so that a call made from inside the handler is also stopped by
    // the test above.
    _dismissLoadingScreen = true;
    HandleLoadingScreenDismissed();
}

void KivoGameManagerBase::HandleLoadingScreenDismissed() {
    // Without an ad manager no parameters can have come.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // The condition groups as (ads && received), so a missing ad manager is reported as "False".
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "LoadingScreenDismissed",
                                   "adParamsReceivedBeforeTimeOut", ads && ads->adParamsReceived() ? "True" : "False");
    // The start-up prompts are passed as a continuation because the popups before them finish at a
    // time of the player's choosing.
    ShowBeforeStartupPrompts({this, &KivoGameManagerBase::AttemptToShowStartupPrompts});
}

void KivoGameManagerBase::OnLoadingScreenDismissed() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->TryToShowPlayfieldBannerAd();
}

// Runs two optional steps in a fixed order, tracking popup and then notification prompt, and
// finally calls onPromptsDismissed. With neither to show, the delegate is invoked before this
// method returns, so callers must be ready for an immediate call.
void KivoGameManagerBase::ShowBeforeStartupPrompts(Delegate<void()> onPromptsDismissed) {
    // Holds its own copy of the delegate, since it may run long after this method has returned.
    auto next = [this, onPromptsDismissed] {
        if (ShouldShowOSNotificationPromptStartup()) {
            ShowOSNotificationPromptStartup(onPromptsDismissed);
        } else {
            DelegateExtensions::InvokeNullCheck(onPromptsDismissed);
        }
    };
    // A popup that is not shown leaves the next step to us.
    std::function<void()> onTrackingDismissed = [next, life = lifeToken()] {
        // The popup may close after this manager is gone. The shared token outlives the manager,
        // so it is asked before next touches any member.
        if (life->alive) next();
    };
    // next has two routes: the popup calls it on dismissal if AttemptToShow returned true, and
    // this line calls it if there is no popup or it returned false. A popup that returned false
    // and still ran its callback would start the next step twice.
    if (!userTrackingPopup || !userTrackingPopup->AttemptToShow(onTrackingDismissed, false)) next();
}

// The system prompt is for a fresh install where the player has not yet answered: notifications
// that are already enabled or already denied rule it out. The notification manager's first-launch
// setting must be on as well.
bool KivoGameManagerBase::ShouldShowOSNotificationPromptStartup() {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    return notifications && !notifications->localNotificationsEnabled() && !notifications->localNotificationsDenied() &&
           isFreshInstall && notifications->showOSNotificationPromptAtFirstLaunch;
}

void KivoGameManagerBase::ShowOSNotificationPromptStartup(Delegate<void()> onPromptDismissed) {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    // Without a manager there is no prompt that could report back, so the continuation is called
    // here to keep the start-up moving.
    if (!notifications) return DelegateExtensions::InvokeNullCheck(onPromptDismissed);
    // The answer chooses the analytics event and nothing more; start-up goes on after either one.
    // The lambda captures the delegate but not this, so it needs no life token.
    notifications->RegisterForLocalNotifications([onPromptDismissed](bool enabled) {
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, enabled
                                                                           ? "ClickedAllowOSNotificationPrompt"
                                                                           : "ClickedDontAllowOSNotificationPrompt");
        DelegateExtensions::InvokeNullCheck(onPromptDismissed);
    });
}

// Promises its caller that onPopupDismissed is invoked whether or not a popup appears: through the
// popup if it was shown, directly if it was not. A null delegate is allowed.
void KivoGameManagerBase::AttemptToShowUserTrackingPopup(Delegate<void()> onPopupDismissed, bool shouldShowPrePopup) {
    std::function<void()> dismissed = [onPopupDismissed] { DelegateExtensions::InvokeNullCheck(onPopupDismissed); };
    if (!userTrackingPopup || !userTrackingPopup->AttemptToShow(dismissed, shouldShowPrePopup))
        DelegateExtensions::InvokeNullCheck(onPopupDismissed);
}

void KivoGameManagerBase::HandleAdParamsReady() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    std::string hints = ads ? ads->GetAdParamString("Hints", "") : std::string();
    // Written even without an ad manager, in which case an empty string replaces the hints stored
    // earlier.
    PreferenceStore::instance().SetString("Hints", hints);
    // The terms prompt is told before the null test on ads, so it gets the signal even when there
    // is no ad manager.
    if (termsOfServicePrompt) termsOfServicePrompt->OnAdParamsReady();
    if (!ads) return;
    // ShowStartupPrompts reads this flag by way of AttemptToShowDarkModePopup, so a value that
    // arrives after that check has no effect on it.
    showDarkModePromptToNewUsers = ads->GetAdParamBool("ShowDarkModePromptToNewUsers", false);
    playfieldBannerAdEnabledByAdParams = ads->GetAdParamBool("PlayfieldBannerAdEnabled", true);
    // The fallback is the current value, so a missing parameter leaves the setting as it was. The
    // two flags above fall back to fixed values instead, false and true.
    enabledQNESAnalyticsForSession = ads->GetAdParamBool("QNESAnalyticsTrafficEnabled", enabledQNESAnalyticsForSession);
}

// ---- the start-up prompts

void KivoGameManagerBase::AttemptToShowStartupPrompts() {
    // If initialisation is not finished, the prompts are put off by one frame instead of being
    // dropped.
    if (_isInitialized) {
        ShowStartupPrompts();
    } else {
        KivoTimerManager::instance()->StartFrameTimer(1, {this, [this](KivoTimerBase&) { ShowStartupPrompts(); }});
    }
}

// Shows at most one prompt from the list and returns true if it did. The order is the priority: a
// prompt placed higher keeps those below it waiting for a later call. A new prompt should return
// true only when it is really on screen, otherwise it blocks the rest for nothing.
bool KivoGameManagerBase::ShowStartupPrompts() {
    // Scheduled before the first return, so a waiting link is handled on the next frame whichever
    // way this method ends, including on a fresh install.
    KivoTimerManager::instance()->StartFrameTimer(
        1, {this, [](KivoTimerBase&) {
                if (Ref<KivoLinkManager> links = KivoLinkManager::instance())
                    links->AttemptHandleLink(HandlingContext::AfterStartupPrompts);
            }});
    // New players see none of the prompts below, nor the play menu from this path.
    if (isFreshInstall) return false;
    // The result is ignored on purpose of the flow: the menu does not count as a prompt, and the
    // list goes on after it has opened.
    TryShowPlayMenuOnStartUp();
    if (termsOfServicePrompt && termsOfServicePrompt->AttemptToShow()) return true;
    if (ShouldShowPrivacyPolicyPrompt()) {
        // Closing the privacy box continues with the new features popups alone, not with the whole
        // list. The box can outlive the manager, hence the token.
        privacyPolicyPrompt->ShowPrivacyPolicyMessageBox([this, life = lifeToken()] {
            if (life->alive) AttemptToShowNewFeaturesPopups();
        });
        return true;
    }
    // A link that may interrupt start-up comes before the remaining prompts, and taking it ends
    // this pass.
    if (Ref<KivoLinkManager> links = KivoLinkManager::instance();
        links && links->AttemptHandleLink(HandlingContext::InterruptStartupPrompts))
        return true;
    // When the streak hub is done it starts the list again from the top after 0.2 seconds, so the
    // prompts below get their turn. Those above are asked again too and must decline if they have
    // been dealt with.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->AttemptShowDailyStreakHubStartup([this] {
            KivoTimerManager::instance()->StartCountdownTimer(0.2f,
                                                              {this, [this](KivoTimerBase&) { ShowStartupPrompts(); }});
        }))
        return true;
    if (AttemptToShowOrientationLockSettingRemovedPopup()) return true;
    if (AttemptToShowNewFeaturesPopups()) return true;
    if (AttemptToShowRevertedCustomizationPopup()) return true;
    if (AttemptToShowDarkModePopup()) return true;
    if (AttemptToShowDisableDarkModePopup()) return true;
    if (AttemptToShowGetXPopup()) return true;
    if (Ref<KivoSponsorshipManager> sponsorship = KivoSponsorshipManager::instance();
        sponsorship && sponsorship->AttemptToShowSponsorshipPrompt())
        return true;
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance();
        library && library->ShowStartupPrompts())
        return true;
    // For the event managers the availability test stands first because instance() is dereferenced
    // directly after it. Swapping the two halves would lose that protection.
    if (KivoHolidayEventsManager::IsFeatureAvailable() &&
        KivoHolidayEventsManager::instance()->AttemptToShowEventExpiredPrompt())
        return true;
    if (KivoTravelEventsManager::IsFeatureAvailable() &&
        KivoTravelEventsManager::instance()->AttemptToShowEventExpiredPrompt())
        return true;
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->AttemptToShowEventExpiredPrompt())
        return true;
    // The weekly events manager is asked twice: its end-of-event prompt comes before the events
    // hub, and its start-up prompt after it.
    if (KivoWeeklyEventsManager::IsFeatureAvailable() &&
        KivoWeeklyEventsManager::instance()->AttemptToShowEndEventPrompt())
        return true;
    if (KivoEventsHubManager::IsFeatureAvailable() && KivoEventsHubManager::instance()->AttemptToShowStartupPrompt())
        return true;
    if (KivoWeeklyEventsManager::IsFeatureAvailable() &&
        KivoWeeklyEventsManager::instance()->AttemptToShowStartupPrompt())
        return true;
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
        daily && daily->dailyChallengeCampaign && daily->dailyChallengeCampaign->ShouldShowCampaignMessage()) {
        daily->dailyChallengeCampaign->ShowCampaignMessage();
        return true;
    }
    // This manager and its event object are pointers that may be null, so both are tested before
    // the question is put.
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
        progression && progression->progressionEvent && progression->progressionEvent->ShouldShowEventMessage()) {
        progression->progressionEvent->ShowEventMessage();
        return true;
    }
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
        daily && daily->inGameReminder) {
        KivoGameLogic* logic = gameLogicBase();
        // While a game is in progress the reminder is not even asked. The list then goes on to the
        // next prompt instead of ending.
        if (!(logic && logic->IsGameInProgress()) && daily->inGameReminder->AttemptToShow()) return true;
    }
    if (AttemptDisplayDailyChallengeMonthExpirationPopup()) return true;
    if (updateAppPrompt && updateAppPrompt->AttemptToShow()) return true;
    if (AttemptToShowCardBackRewardPopup()) return true;
    // Both the specifications and the prompts object must exist; either one alone is not enough to
    // show a theme event.
    if (themeEventSpecifications && themeEventPrompts && themeEventPrompts->AttemptToShowThemeEventMessageBox())
        return true;
    // Last in the list, so the promotion's own answer becomes the result.
    if (Ref<KivoDynamicContentManager> dlc = KivoDynamicContentManager::instance()) return dlc->AttemptToShowDlcPromo();
    return false;
}

// Opens the play menu if the setting allows it and no game is in progress, so a saved game is not
// covered. Without a game logic that cannot be known, so the menu stays closed.
bool KivoGameManagerBase::TryShowPlayMenuOnStartUp() {
    if (!canShowPlayMenuOnStartUpWhenNoDealInProgress) return false;
    KivoGameLogic* logic = gameLogicBase();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!logic || !ui || logic->IsGameInProgress()) return false;
    ui->ShowPlayMenu();
    return true;
}

bool KivoGameManagerBase::ShouldShowPrivacyPolicyPrompt() {
    return privacyPolicyPrompt && privacyPolicyPrompt->ShouldShowPrivacyPolicyMessageBox();
}

bool KivoGameManagerBase::AttemptToShowOrientationLockSettingRemovedPopup() {
    if (!orientationLockSettingWasReset) return false;
    // Cleared at once, so that when the list is run again, for example after the streak hub, this
    // popup gives way to the next one.
    orientationLockSettingWasReset = false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowOrientationLockSettingRemovedPopup();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "OrientationSettingRemovedPopupShown");
    return true;
}

// Used by the list and also by the callback of the privacy box, so it must work on its own,
// without relying on earlier steps of the list.
bool KivoGameManagerBase::AttemptToShowNewFeaturesPopups() {
    return KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
           KivoTravelSouvenirEventsManager::instance()->AttemptToShowSouvenirNewFeaturePopup();
}

bool KivoGameManagerBase::AttemptToShowRevertedCustomizationPopup() {
    // The customise picker's kinds of option.
    constexpr int32_t kCardBack = 1, kBackgrounds = 2;
    KivoGameLogic* logic = gameLogicBase();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!logic || !ui) return false;
    // One reset is reported per call, the background first. If both were reverted,
    // ShowCustomizationOptionsReset receives 2 and the card back is not mentioned in this pass.
    if (logic->revertedBgToDefault()) {
        ui->ShowCustomizationOptionsReset(kBackgrounds);
        return true;
    }
    if (logic->revertedCardBackToDefault()) {
        ui->ShowCustomizationOptionsReset(kCardBack);
        return true;
    }
    return false;
}

bool KivoGameManagerBase::AttemptToShowDarkModePopup() {
    // Without a game logic there is no dark mode to offer.
    const bool darkModeAvailable = gameLogicBase() && gameLogicBase()->darkModeAvailable();
    // Existing users qualify directly. New users qualify once HandleAdParamsReady has read a true
    // ShowDarkModePromptToNewUsers.
    return darkModePrompt && darkModePrompt->AttemptToShowDarkModeMessageBox(
                                 darkModeAvailable, isExistingUser || showDarkModePromptToNewUsers);
}

bool KivoGameManagerBase::AttemptToShowDisableDarkModePopup() {
    // Without a game logic there is no dark mode to offer.
    const bool darkModeAvailable = gameLogicBase() && gameLogicBase()->darkModeAvailable();
    const KivoUserSettings* settings = baseSettings();
    // Both prompt objects are needed, because the offer to switch off depends on whether the first
    // prompt was ever shown. Missing settings count as dark mode being off.
    return disableDarkModePrompt && darkModePrompt &&
           disableDarkModePrompt->AttemptShowDisableDarkModeMessageBox(
               darkModeAvailable, darkModePrompt->hasShownDarkModePrompt, settings && settings->isDarkModeEnabled);
}

bool KivoGameManagerBase::AttemptToShowGetXPopup() {
    // Leaves the first day free of this promotion. The test is "less than", so 23 hours after the
    // install it is refused and at exactly 24 hours it is allowed.
    if (KivoDateTime::Now() - freshInstallDateTime < TimeSpan::FromHours(24)) return false;
    Ref<KivoCrossPromoManager> crossPromo = KivoCrossPromoManager::instance();
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    if (!crossPromo || !time || !crossPromo->cpxBurstConfigured) return false;
    // The install age above uses KivoDateTime, but the promotion's date comes from the server time
    // manager, so that manager must exist as well.
    return crossPromo->DisplayGetXPromotionForDate(time->currentTime());
}

bool KivoGameManagerBase::AttemptDisplayDailyChallengeMonthExpirationPopup() {
    if (!KivoDailyChallengesManager::instance()) return false;
    // Created on the first call that finds a daily challenges manager and then kept, so later
    // calls ask the same object and whatever state it holds carries over.
    if (!dailyChallengeMonthExpirationNotification)
        dailyChallengeMonthExpirationNotification = std::make_unique<KivoDailyChallengeMonthExpirationNotification>();
    return dailyChallengeMonthExpirationNotification->AttemptToShow();
}

namespace {

// Ties an installed app to the reward it unlocks. The views do not own their text, so entries need
// strings that live as long as the table, such as literals.
struct CardBackRewardApp {
    std::string_view packageId;
    std::string_view rewardKey;
};
// Sibling apps that grant a card back when installed; none ships beside this desktop game.
constexpr std::array<CardBackRewardApp, 0> CARD_BACK_REWARD_APPS{};

}  // namespace

// Tries the apps in table order and stops at the first that is installed and unlocks a reward.
// With an empty table the loop has no turns and the answer is false.
bool KivoGameManagerBase::AttemptToShowCardBackRewardPopup() {
    if (isFreshInstall || cardBackPrompted) return false;
    if (!visualCustomizationUnlockableRewards) return false;
    for (const CardBackRewardApp& app : CARD_BACK_REWARD_APPS)
        if (KivoUtil::ApplicationInstalled(app.packageId) &&
            visualCustomizationUnlockableRewards->AttemptToUnlockCardBackReward(std::string(app.rewardKey), true)) {
            // Set after a successful unlock, so failed attempts leave later calls free to try
            // again, while a success ends them for this manager.
            cardBackPrompted = true;
            return true;
        }
    return false;
}

bool KivoGameManagerBase::CanShowResumePrompts() {
    // Without the UI manager and the game logic nothing can be shown.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoGameLogic* logic = gameLogicBase();
    if (!ui || !logic) return false;
    // An open view or the loading background would lie over or under a prompt, so either one rules
    // it out.
    if (ui->IsViewDisplayed() || ui->IsLoadingScreenBackgroundDummyVisible()) return false;
    // The table must be at rest: a win sequence, a replay or a running auto-complete would be
    // disturbed by a popup.
    return logic->gameState() == KivoGameLogic::State::Normal && !logic->IsDoingWinningSequence() &&
           !logic->IsGameBeingReplayed() && !logic->isAutoCompleteRunning;
}

// Does not call CanShowResumePrompts itself, so a caller that wants that check has to make it
// first.
void KivoGameManagerBase::ShowResumePrompts() { AttemptToShowCardBackRewardPopup(); }

// ---- app rater, survey and introductions

void KivoGameManagerBase::SetupAppRaterPromptSchedule() {
    if (!appRater) return;
    // Migrated players get the later schedule, with days 7, 14 and 30; others get 3, 7 and 14. In
    // both calls the first argument equals the first day of the list, so change them together.
    if (isMigratedNativeUser)
        appRater->SetupWithListOfPromptDays(7, 365, {7, 14, 30});
    else
        appRater->SetupWithListOfPromptDays(3, 365, {3, 7, 14});
}

void KivoGameManagerBase::PrepareAppRater() {
    // Uses the same gate as AttemptToShowAppRater, so nothing is prepared at a moment when the
    // rater could not be shown.
    if (appRater && CanShowAppRaterNow()) appRater->PrepareRaterIfNeeded();
}

// The tests run from left to right, so Show is reached only with a rater present and the moment
// allowed. Its result tells the caller whether the rater appeared.
bool KivoGameManagerBase::AttemptToShowAppRater() { return appRater && CanShowAppRaterNow() && appRater->Show(); }

bool KivoGameManagerBase::AttemptToShowSurvey() {
    // A missing prompter counts as "not shown", so callers can go on to their next choice without
    // a null test. The introduction prompt below follows the same rule.
    return surveyPrompter && surveyPrompter->AttemptToShowSurveyPrompt();
}

bool KivoGameManagerBase::AttemptToShowDailyChallengeIntroPrompt() {
    return dailyChallengesIntroPrompter && dailyChallengesIntroPrompter->AttemptToShowDailyChallengeIntroPrompt();
}
