/*
 * Writes a snapshot of the daily streak into a JSON object: the counts, this week day by day, the
 * freezes and the reminders scheduled for it. The streak manager must exist; the notification
 * manager may be missing, which only leaves the reminders empty.
 */
#include "DriveStreak.h"

#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/Culture.h"
#include "services/notifications/KivoNotificationManager.h"

bool DriveStreak::Read(nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance();
    if (!streak) {
        error = "the app has no daily streak";
        return false;
    }
    out["available"] = KivoDailyStreakManager::IsFeatureAvailable();
    out["today"] = KivoDateTime::Today().ToString("yyyy-MM-dd", Culture::Invariant());
    out["current"] = streak->GetCurrentStreak();
    out["highest"] = streak->highestWinStreak;
    // Asks about the current moment, while the week below asks about dates the manager works out
    // for each weekday.
    out["todayWon"] = streak->IsActivityLogged(KivoDateTime::Now());
    // Sunday first: "won", "frozen" or "" for each day of this week.
    auto week = nlohmann::ordered_json::array();
    for (int32_t i = 0; i < 7; ++i) {
        const DateTime day = streak->GetDateOfCurrentWeekDay(i);
        // The win is tested first, so a day that is both won and frozen shows as "won".
        week.push_back(streak->IsActivityLogged(day) ? "won" : streak->IsDateFrozen(day) ? "frozen" : "");
    }
    out["week"] = std::move(week);
    out["days"] = streak->activityDates.size();
    out["frozenDays"] = nlohmann::ordered_json(streak->freezeDates);
    out["freezes"] = streak->GetFreezesAvailable();
    // Without a freeze inventory the capacity is reported as 0.
    out["capacity"] = streak->streakFreezeInventory ? streak->streakFreezeInventory->GetMaximumFreezes() : 0;
    out["pendingFreezeAward"] = streak->pendingFreezeAward;
    out["trackerBadge"] = streak->showUiTrackerBadge;
    out["seenPrompts"] = streak->seenStreakPopUps;
    out["seenGenericPrompt"] = streak->seenGenericDailyStreakNotification;
    // The streak's reminders in the schedule the notification manager last handed to the device.
    auto reminders = nlohmann::ordered_json::array();
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        for (const KivoNotification& n : notifications->previouslyScheduledNotifications) {
            const std::string code = KivoNotificationManager::RequestCodeName(n.requestCode);
            // The schedule holds the app's other notifications as well, so the streak's own are
            // picked by the start of their code name. A new streak reminder shows up here only if
            // its name keeps that prefix.
            if (!code.starts_with("DailyStreak")) continue;
            reminders.push_back({{"code", code},
                                 {"fire", n.fireDate.ToString("yyyy-MM-ddTHH:mm", Culture::Invariant())},
                                 {"body", n.body},
                                 {"icon", n.largeIconName}});
        }
    out["reminders"] = std::move(reminders);
    return true;
}
