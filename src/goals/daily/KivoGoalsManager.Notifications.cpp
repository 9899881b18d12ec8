/*
 * Manages the player's goal reminder setting and builds the reminders to schedule. Turning the
 * setting on goes through the system permission request, and a refusal leads to a prompt that can
 * open the system settings page. Turning it off takes effect at once. A change made through
 * DoSetGoalNotificationsEnabled refreshes the scheduled notifications, and the list built here is
 * empty unless the setting is on and goals are available. _goalNotificationsEnabled is the state
 * these steps share.
 */
#include "goals/daily/KivoGoalsManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Kivo OS_PROMPT_TITLE = LocKey::KivoKey("GOALS_NOTIFICATIONS_OFF_TITLE");
constexpr LocKey::Kivo OS_PROMPT_TEXT = LocKey::KivoKey("GOALS_NOTIFICATIONS_OFF_TEXT");
constexpr LocKey::Kivo OS_PROMPT_KEEP_OFF = LocKey::KivoKey("GOALS_NOTIFICATIONS_OFF_KEEP");
constexpr LocKey::Kivo OS_PROMPT_SETTINGS = LocKey::KivoKey("GOALS_NOTIFICATIONS_OFF_SETTINGS");
constexpr LocKey::Kivo REMINDER_TITLE = LocKey::KivoKey("GOALS_REMINDER_TITLE");
constexpr LocKey::Kivo REMINDER_ACTION = LocKey::KivoKey("GOALS_REMINDER_ACTION");
constexpr const char* REMINDER_CHANNEL = "NewGoalsNotificationChannelID";

void UpdateSettingsMenu() {
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->UpdateSettingsMenu();
}
}  // namespace

void KivoGoalsManager::SetGoalNotificationsEnabled(bool enabled) {
    if (enabled)
        EnableDailyGoalNotifications({}, true);
    else
        DoSetGoalNotificationsEnabled(false);
}

void KivoGoalsManager::EnableDailyGoalNotifications(std::function<void(bool)> callback,
                                                    bool onlyEnableIfPermissionGranted) {
    // The permission answer can arrive after the manager has gone, so the handler checks the token
    // before it reads a member. In that case the callback is not called either.
    auto life = lifeToken();
    auto handler = [this, life, callback = std::move(callback)](bool allowed) {
        if (!life->alive) return;
        // When the setting is already on, the answer changes nothing and goes only to the
        // callback. After a refusal the callback gets false at once, without waiting for the
        // player's choice in the prompt.
        if (!_goalNotificationsEnabled) {
            if (allowed)
                DoSetGoalNotificationsEnabled(true);
            else
                ShowOpenOSNotificationPagePrompt();
        }
        if (callback) callback(allowed);
    };
    // Without a notification manager nothing refuses, so the handler runs at once.
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    if (onlyEnableIfPermissionGranted && notifications) return notifications->RegisterForLocalNotifications(handler);
    handler(true);
}

void KivoGoalsManager::DoSetGoalNotificationsEnabled(bool enabled) {
    // Must be set before the refresh below, since GetLocalNotificationsToSchedule reads it to
    // decide whether there are reminders at all.
    _goalNotificationsEnabled = enabled;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                   enabled ? "SettingGoalsNotificationOn" : "SettingGoalsNotificationOff");
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RefreshLocalNotifications();
}

void KivoGoalsManager::ShowOpenOSNotificationPagePrompt() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    auto life = lifeToken();
    box->SetTitle(KivoLocalization::Get(OS_PROMPT_TITLE))
        .SetMainText(KivoLocalization::Get(OS_PROMPT_TEXT))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetButton1(
            KivoLocalization::Get(OS_PROMPT_KEEP_OFF), [] { UpdateSettingsMenu(); },
            KivoMessageBoxController::ButtonColor::Red)
        .SetButton2(
            KivoLocalization::Get(OS_PROMPT_SETTINGS),
            [this, life] {
                if (!life->alive) return;
                // The setting is turned on before the player has allowed anything on the system
                // page. OnAppResume then runs VerifyNotificationsEligibility, which turns it off
                // again if notifications are still disabled.
                DoSetGoalNotificationsEnabled(true);
                KivoUtil::OpenAppNotificationsPage();
            },
            KivoMessageBoxController::ButtonColor::Green);
    ui->ShowMessageBox(box);
}

// Works in one direction only: it turns the setting off when the system no longer allows
// notifications, and never on. It writes the field directly, so no setting event is logged.
void KivoGoalsManager::VerifyNotificationsEligibility() {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    if (!notifications || notifications->localNotificationsEnabled() || !_goalNotificationsEnabled) return;
    _goalNotificationsEnabled = false;
    UpdateSettingsMenu();
}

std::vector<KivoNotification> KivoGoalsManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> notifications;
    if (_goalNotificationsEnabled && IsGoalsEnabled() && AreDailyGoalsAvailable())
        AddDailyGoalNotifications(notifications);
    return notifications;
}

void KivoGoalsManager::AddDailyGoalNotifications(std::vector<KivoNotification>& notifications) {
    // Past reminders are dropped by the notification manager, so every day is built from today.
    const DateTime today = GetNextRefreshDate().AddDays(-1).date().AddHours(notificationHour);
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    const std::string appTitle = game ? game->GetAppTitle() : std::string();
    const std::string title = KivoLocalization::Get(REMINDER_TITLE);
    const std::string action = KivoLocalization::Get(REMINDER_ACTION);
    // The icons are the manager's; it is the one that asks for this list.
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    const std::string smallIcon = manager ? manager->GetDefaultSmallNotificationIconName() : std::string();
    const std::string largeIcon = manager ? manager->GetDefaultNotificationIcon() : std::string();
    // One index runs through the day offsets, the request codes and the text keys, so the three
    // arrays must keep the same length and order.
    for (size_t i = 0; i < NOTIFICATION_DAYS.size(); ++i) {
        const int32_t code = KivoNotificationManager::newGoalsRequestCodes[i];
        const int days = NOTIFICATION_DAYS[i];
        KivoNotificationUserInfo info;
        // The same flag is registered as a link in OnCreated, which is how a reminder leads to
        // AttemptHandleLink and the goals screen.
        info[NOTIFICATION_FLAG] = true;
        info["parameter_notification_id"] = code;
        info["parameter_notification_time_interval"] = int32_t(days);
        notifications.emplace_back(code, -1, REMINDER_CHANNEL, title,
                                   KivoLocalization::Get(NOTIFICATION_DAY_BODY_KEYS[i], appTitle), today.AddDays(days),
                                   smallIcon, largeIcon, action, 1, KivoNotification::RepeatInterval::NoRepeat,
                                   std::move(info));
    }
}
