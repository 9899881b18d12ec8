/*
 * Defines the contract between the notification manager and a platform, with a do-nothing
 * implementation beneath it. A platform overrides what it can really do and inherits quiet answers
 * for the rest. The base also adds questions the interface lacks, on channels, denial and status,
 * so a caller needing those must hold the base type.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

class KivoNotification;

/// Answered once with whether the app may now post notifications.
using NotificationRequestCallback = std::function<void(bool enabled)>;

/// What the notification manager asks of a platform's notifications.
class KivoILocalNotificationService {
  public:
    virtual ~KivoILocalNotificationService() = default;
    virtual int receivedLocalNotificationCount() = 0;
    virtual int scheduledLocalNotificationCount() = 0;
    virtual bool localNotificationsEnabled() = 0;
    virtual void ScheduleLocalNotification(const KivoNotification& notification) = 0;
    // The base returns nullopt, meaning the platform cannot tell, which differs from an empty
    // list, meaning nothing is scheduled.
    virtual std::optional<std::vector<KivoNotification>> GetScheduledNotifications() = 0;
    virtual void CancelAllLocalNotifications() = 0;
    virtual void ClearAllLocalNotifications() = 0;
    virtual void RegisterForLocalNotifications(NotificationRequestCallback callback) = 0;
};

/// A platform without notifications: nothing is posted and the app may not post.
class KivoLocalNotificationServiceBase : public KivoILocalNotificationService {
  public:
    int receivedLocalNotificationCount() override { return 0; }
    int scheduledLocalNotificationCount() override { return 0; }
    bool localNotificationsEnabled() override { return false; }
    virtual bool AreChannelNotificationsEnabled(const std::string& channelId);
    virtual bool localNotificationsDenied() { return false; }
    virtual std::string notificationStatus() { return "Not implemented"; }
    void ScheduleLocalNotification(const KivoNotification&) override {}
    std::optional<std::vector<KivoNotification>> GetScheduledNotifications() override;
    void CancelAllLocalNotifications() override {}
    void ClearAllLocalNotifications() override {}
    // An override may answer later than the call, as the Android one does while the dialog is
    // open.
    void RegisterForLocalNotifications(NotificationRequestCallback callback) override;
    virtual bool AreLocalNotificationsAllowedByDefault() { return false; }
};
