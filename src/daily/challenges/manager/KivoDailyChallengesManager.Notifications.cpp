// The daily reminders: the user's switch, the schedule of the 1, 2, 3, 7 and 30-day reminders from
// the last refresh, and the question whether one falls on a given day.
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

namespace {

constexpr LocKey::Kivo NOTIFICATION_TITLE = LocKey::KivoKey("DAILY_CHALLENGES_NOTIFICATION_TITLE");
constexpr LocKey::Kivo NOTIFICATION_BODY = LocKey::KivoKey("DAILY_CHALLENGES_NOTIFICATION_BODY");
constexpr LocKey::Kivo NOTIFICATION_ACTION = LocKey::KivoKey("DAILY_CHALLENGES_NOTIFICATION_ACTION");

}  // namespace

// Brings the user's switch in line with the notification permission; runs on the first update and
// on each app resume. It only ever turns the switch off: a permission that comes back later does
// not turn it on again.
void KivoDailyChallengesManager::VerifyNotificationsEligibility() {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    // Without a notification manager the permission is unknown, so the switch keeps its value.
    if (!notificationsEnabled || !notifications || notifications->localNotificationsEnabled()) return;
    notificationsEnabled = false;
    // The switch has to be off before this call, because GetLocalNotificationsToSchedule reads it
    // and then returns an empty list.
    RefreshNotifications();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->IsDailyChallengesUIShowing())
        if (KivoDailyChallengesController* screen = ui->dailyChallengesMenu.get())
            screen->OnNotificationsEnabledStateChanged(false);
}

// With onlyEnableIfPermissionGranted the switch waits for the answer to the permission request.
// Without it the reminders go on at once and no permission is asked.
void KivoDailyChallengesManager::EnableNotifications(NotificationsRequestProcessed onRequestProcessed,
                                                     bool onlyEnableIfPermissionGranted) {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    if (onlyEnableIfPermissionGranted && notifications) {
        notifications->RegisterForLocalNotifications(
            [self = Ref<KivoDailyChallengesManager>(this), onRequestProcessed](bool allowed) {
                // The answer may arrive after this call has returned, so the reference is tested
                // before use.
                if (self) self->OnNotificationsRequestProcessed(allowed, onRequestProcessed);
            });
        return;
    }
    // Reached with the flag set only when there is no notification manager; the negation then
    // reports the request as refused. With the flag clear it reports it as allowed.
    OnNotificationsRequestProcessed(!onlyEnableIfPermissionGranted, onRequestProcessed);
}

void KivoDailyChallengesManager::OnNotificationsRequestProcessed(bool allowed,
                                                                 NotificationsRequestProcessed onRequestProcessed) {
    // A refusal leaves the switch as it was, and an already enabled switch is not refreshed, so
    // the reminders keep their base date. The callback hears the answer in both cases.
    if (!notificationsEnabled && allowed) {
        notificationsEnabled = true;
        RefreshNotifications();
    }
    if (onRequestProcessed) onRequestProcessed(allowed);
}

void KivoDailyChallengesManager::DisableNotifications() {
    if (!notificationsEnabled) return;
    notificationsEnabled = false;
    RefreshNotifications();
}

// Restarts the count of days from today. A refresh on 10 March puts the reminders on 11, 12, 13
// and 17 March and 9 April, whatever was planned before.
void KivoDailyChallengesManager::RefreshNotifications() {
    // Must come before the refresh below, since the list of reminders is computed from this date.
    notificationsScheduledDate = KivoDateTime::Today();
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RefreshLocalNotifications();
}

std::vector<KivoNotification> KivoDailyChallengesManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> list;
    if (!notificationsEnabled) return list;
    // The stored date is cut to its day first, so the reminder time is exactly the chosen hour and
    // minute.
    const DateTime base = notificationsScheduledDate.date().AddHours(notificationHour).AddMinutes(notificationMinute);
    const DateTime now = KivoDateTime::Now();
    const auto& codes = KivoNotificationManager::dailyChallengeRequestCodes;
    // Day counts and request codes are paired by index, and the shorter list ends the loop.
    // Reordering one list without the other would give reminders different codes.
    for (size_t i = 0; i < NOTIFICATION_DAYS.size() && i < codes.size(); ++i) {
        const DateTime fire = base.AddDays(NOTIFICATION_DAYS[i]);
        // Reminders already past are left out. With a base date of 1 March and a time of 18:00, a
        // call on 3 March at 20:00 skips those of 2 and 3 March and keeps 4, 8 and 31 March.
        if (fire < now) continue;
        list.push_back(ScheduleNotification(fire, codes[i], NOTIFICATION_DAYS[i]));
    }
    return list;
}

KivoNotification KivoDailyChallengesManager::ScheduleNotification(const DateTime& time, int32_t requestCode,
                                                                  int32_t days) {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    const std::string smallIcon =
        notifications ? notifications->GetDefaultSmallNotificationIconName() : std::string("notification_icon");
    KivoNotificationUserInfo info;
    // The same key under which OnCreated registers the link handler, so the two must stay equal.
    info.Set(NOTIFICATION_FLAG, true);
    info.Set(KivoNotificationManager::KEY_NOTIFICATION_ID, requestCode);
    info.Set(KivoNotificationManager::KEY_NOTIFICATION_TIME_INTERVAL, days);
    return KivoNotification(requestCode, -1, KivoNotificationManager::NOTIFICATION_CHANNEL_ID_DAILY_CHALLENGE,
                            KivoLocalization::Get(NOTIFICATION_TITLE), KivoLocalization::Get(NOTIFICATION_BODY), time,
                            smallIcon, LARGE_NOTIFICATION_ANDROID_ICON, KivoLocalization::Get(NOTIFICATION_ACTION), 1,
                            KivoNotification::RepeatInterval::NoRepeat, info);
}

// Compares calendar days only, so a reminder whose hour has already passed today still counts.
// With a base date of 1 March, 4 March gives true and 5 March false.
bool KivoDailyChallengesManager::IsNotificationScheduledForDate(const DateTime& date) const {
    if (!notificationsEnabled) return false;
    for (int32_t days : NOTIFICATION_DAYS)
        if (notificationsScheduledDate.date().AddDays(days) == date.date()) return true;
    return false;
}

// Gives the reminder hour on that day without asking whether a reminder is due then;
// IsNotificationScheduledForDate answers that.
DateTime KivoDailyChallengesManager::GetNotificationTimeForDate(const DateTime& date) const {
    return date.date().AddHours(notificationHour).AddMinutes(notificationMinute);
}
