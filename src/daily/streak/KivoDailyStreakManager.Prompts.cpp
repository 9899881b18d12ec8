// The prompt after a game that invites the user to turn notifications on: which prompt, when,
// and what its buttons do.
#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/ui/KivoDailyStreakPromptController.h"
#include "engine/base/Format.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Tavo PROMPT_TITLE = LocKey::TavoKey("DAILY_STREAK_PROMPT_TITLE");
constexpr LocKey::Tavo PROMPT_GENERIC_TEXT = LocKey::TavoKey("DAILY_STREAK_PROMPT_GENERIC_TEXT");
constexpr LocKey::Tavo PROMPT_ENABLE = LocKey::TavoKey("DAILY_STREAK_PROMPT_ENABLE");
constexpr LocKey::Tavo PROMPT_CLOSE = LocKey::TavoKey("DAILY_STREAK_PROMPT_CLOSE");
// The same channel decides whether to ask at all and whether the enable button leads to the
// system's settings, so both checks have to use this constant.
constexpr const char* CHANNEL = KivoNotificationManager::NOTIFICATION_CHANNEL_ID_COME_BACK;

// Taking a member pointer lets the hooks instance be looked up at the moment of playing; when
// there is none, nothing plays.
void PlaySound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&(hooks.get()->*hook));
}

bool HasSound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    return hooks && (hooks.get()->*hook).clip();
}
}  // namespace

// The prompt for a specific streak takes precedence, and the generic one is tried only when that
// fails its rules. At most one prompt comes from a call, and the result tells the caller whether a
// rule set passed.
bool KivoDailyStreakManager::AttemptToShowDailyStreakNotification() {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    // Nothing to turn on without the notification manager, and nothing to ask once the reminders are on.
    if (!notifications || notifications->AreChannelNotificationsEnabled(CHANNEL)) return false;
    const int32_t streak = GetCurrentStreak();
    if (PassesStreakNotificationRules(streak)) {
        ShowDailyStreakNotificationPopup();
        // Two records are kept because they serve different rules: the last value blocks the
        // streak right after it, and the list stops a value from being prompted twice.
        lastPopupStreakShown = streak;
        seenStreakPopUps.push_back(streak);
        return true;
    }
    if (PassesGenericStreakNotificationRules()) {
        ShowGenericDailyStreakNotificationPopup();
        seenGenericDailyStreakNotification = true;
        return true;
    }
    return false;
}

// With a last prompt at streak 3, streak 4 is rejected even if it has a config entry, while 5
// passes if it has one and was not seen. The loaded default of -1 also rejects streak 0.
bool KivoDailyStreakManager::PassesStreakNotificationRules(int32_t currentStreak) {
    if (activityDates.empty()) return false;
    const bool seen =
        std::find(seenStreakPopUps.begin(), seenStreakPopUps.end(), currentStreak) != seenStreakPopUps.end();
    if (!GetStreakPopUpConfigDataBasedOnStreak(currentStreak) || seen) return false;
    // Prompts for neighbouring streak values never come on neighbouring days.
    return lastPopupStreakShown != currentStreak - 1;
}

// This reminder is shown once per save, and only while the current game logic reports a win. A
// missing game manager or logic counts as not won.
bool KivoDailyStreakManager::PassesGenericStreakNotificationRules() {
    if (activityDates.empty() || seenGenericDailyStreakNotification) return false;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    return logic && logic->HasGameBeenWon();
}

// The first entry with exactly this count wins and null entries are skipped. A null result is
// normal: it means that this streak has no prompt of its own.
Shared<KivoStreakPopUpConfigData> KivoDailyStreakManager::GetStreakPopUpConfigDataBasedOnStreak(int32_t streak) const {
    for (const Shared<KivoStreakPopUpConfigData>& config : dailyStreakPopupConfig)
        if (config && config->streakCount == streak) return config;
    return nullptr;
}

void KivoDailyStreakManager::ShowDailyStreakNotificationPopup() {
    const int32_t streak = GetCurrentStreak();
    Shared<KivoStreakPopUpConfigData> config = GetStreakPopUpConfigDataBasedOnStreak(streak);
    if (!config) return;
    ShowStreakPrompt(streak, false, config->popupBodyText.Get(KivoFormatArgs{int64_t(config->streakCount)}));
}

void KivoDailyStreakManager::ShowGenericDailyStreakNotificationPopup() {
    ShowStreakPrompt(GetCurrentStreak(), true, KivoLocalization::Get(PROMPT_GENERIC_TEXT));
}

// Both kinds of prompt go through here, differing only in the body text and the generic flag.
// Without a UI manager or a created prompt it returns before any event is sent.
void KivoDailyStreakManager::ShowStreakPrompt(int32_t streak, bool isGeneric, const std::string& mainText) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoDailyStreakPromptController* prompt = ui ? ui->CreateDailyStreakPrompt() : nullptr;
    if (!prompt) return;
    Ref<KivoDailyStreakPromptController> handle(prompt);
    // The button callbacks keep the streak and the flag by value, so a click is reported under the
    // same popup name as the showing, even if the streak has changed in between. They go through
    // the handle instead of the raw pointer.
    prompt->Configure(KivoLocalization::Get(PROMPT_TITLE), mainText, KivoLocalization::Get(PROMPT_ENABLE),
                      KivoLocalization::Get(PROMPT_CLOSE), streak, isGeneric,
                      {this, [this, streak, isGeneric,
                              handle] { OnNotificationPopupEnabledPressed(streak, isGeneric, handle.get()); }},
                      {this, [this, streak, isGeneric,
                              handle] { OnNotificationPopupClosedPressed(streak, isGeneric, handle.get()); }},
                      {});
    // The last argument is true only when the show hook has no clip of its own; a clip that exists
    // is played by the call two lines down.
    ui->ShowView(prompt, {}, {}, true, !HasSound(&KivoCoreAudioHooks::dailyStreakNotificationPopupShow));
    FireStreakPopUpShownEvent(streak, isGeneric);
    OnDailyStreakNotificationPopupShown();
}

// Repeated calls are harmless: a prompt that is null, no longer displayed or already on its way
// out is left alone.
void KivoDailyStreakManager::DismissPrompt(KivoDailyStreakPromptController* prompt) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !prompt || !ui->IsViewDisplayed(prompt) || ui->IsDismissing(prompt)) return;
    ui->DismissView(prompt);
}

void KivoDailyStreakManager::OnNotificationPopupEnabledPressed(int32_t currentStreak, bool isGeneric,
                                                               KivoDailyStreakPromptController* prompt) {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    if (!notifications) {
        DismissPrompt(prompt);
        return;
    }
    // Refused before, or the reminders' channel turned off: only the system's settings can turn them on.
    if (notifications->localNotificationsDenied() ||
        (notifications->localNotificationsEnabled() && !notifications->AreChannelNotificationsEnabled(CHANNEL))) {
        // This path logs its own event and returns before the "Enable" click event, so the two are
        // not both sent for one press.
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "GoToOSSettings");
        KivoUtil::OpenAppNotificationsPage();
        DismissPrompt(prompt);
        return;
    }
    FireStreakPopUpClickedEvent(currentStreak, isGeneric, "Enable");
    Ref<KivoDailyStreakPromptController> handle(prompt);
    // The answer can arrive after this manager is gone, so the life token is captured and tested
    // before any member is touched. The prompt stays up until the answer comes, and is dismissed
    // whether it was yes or no.
    notifications->RegisterForLocalNotifications([this, life = lifeToken(), handle](bool granted) {
        if (!life->alive) return;
        if (granted) {
            PlaySound(&KivoCoreAudioHooks::dailyStreakNotificationEnablePressed);
            // Notifications are rebuilt here because permission has only just been granted.
            RefreshLocalNotifications();
            KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedAllowOSNotificationPrompt");
        } else {
            KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedDontAllowOSNotificationPrompt");
        }
        DismissPrompt(handle.get());
    });
}

void KivoDailyStreakManager::OnNotificationPopupClosedPressed(int32_t currentStreak, bool isGeneric,
                                                              KivoDailyStreakPromptController* prompt) {
    PlaySound(&KivoCoreAudioHooks::dailyStreakNotificationPopupClose);
    DismissPrompt(prompt);
    FireStreakPopUpClickedEvent(currentStreak, isGeneric, "Close");
}

void KivoDailyStreakManager::OnDailyStreakNotificationPopupShown() {
    PlaySound(&KivoCoreAudioHooks::dailyStreakNotificationPopupShow);
}

// Streak 7 gives "StreakPopup7Days"; the generic prompt ignores the number. Shown and clicked
// events both take their name from here, which keeps them matched in the analytics.
std::string KivoDailyStreakManager::GetStreakPopupName(int32_t streak, bool isGeneric) {
    return isGeneric ? std::string("GenericNotificationReminder") : Format("{0}{1}Days", "StreakPopup", streak);
}

void KivoDailyStreakManager::FireStreakPopUpShownEvent(int32_t streak, bool isGeneric) {
    KivoAnalyticsManager::FirePopupShownEvent(GetStreakPopupName(streak, isGeneric));
}

void KivoDailyStreakManager::FireStreakPopUpClickedEvent(int32_t streak, bool isGeneric, const std::string& option) {
    KivoAnalyticsManager::FirePopupClickedEvent(GetStreakPopupName(streak, isGeneric), option);
}
