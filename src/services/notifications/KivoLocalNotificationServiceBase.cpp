/*
 * Supplies fallback answers for a platform: a channel is as enabled as the app itself, the
 * scheduled list is unknown, and a registration request is answered immediately.
 */
#include "services/notifications/KivoLocalNotificationServiceBase.h"

#include "services/notifications/KivoNotification.h"

bool KivoLocalNotificationServiceBase::AreChannelNotificationsEnabled(const std::string&) {
    return localNotificationsEnabled();
}

std::optional<std::vector<KivoNotification>> KivoLocalNotificationServiceBase::GetScheduledNotifications() {
    return std::nullopt;
}

void KivoLocalNotificationServiceBase::RegisterForLocalNotifications(NotificationRequestCallback callback) {
    if (callback) callback(localNotificationsEnabled());
}
