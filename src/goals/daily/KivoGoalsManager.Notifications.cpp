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
    auto life = lifeToken();
    auto handler = [this, life, callback = std::move(callback)](bool allowed) {
        if (!life->alive) return;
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
                DoSetGoalNotificationsEnabled(true);
                KivoUtil::OpenAppNotificationsPage();
            },
            KivoMessageBoxController::ButtonColor::Green);
    ui->ShowMessageBox(box);
}

void KivoGoalsManager::VerifyNotificationsEligibility() {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    if (!notifications || notifications->localNotificationsEnabled() || !_goalNotificationsEnabled) return;
    _goalNotificationsEnabled = false;
    UpdateSettingsMenu();
}
