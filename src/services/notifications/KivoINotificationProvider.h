#pragma once
#include <vector>

#include "services/notifications/KivoNotification.h"

/// A feature that wants local notifications on the device: asked at every refresh for the whole
/// list it wants now (empty when its reminders are off).
class KivoINotificationProvider {
  public:
    virtual ~KivoINotificationProvider() = default;
    virtual std::vector<KivoNotification> GetLocalNotificationsToSchedule() = 0;
};
