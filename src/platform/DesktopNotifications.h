#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "engine/base/Json.h"

/// Whether the app may post notifications, as the phone's settings would answer.
enum class NotificationPermissionStatus : int {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5
};
ENUM_NAMES(NotificationPermissionStatus, NotRequested, Allowed, Denied, DeniedDontAskAgain, RequestPending,
           NotificationsBlockedForApp)

/// The desktop's notification settings: one file in the data folder holds the app's channels,
/// its scheduled notifications and its permission to post, as the phone's system would keep
/// them for it.
class DesktopNotifications {
  public:
    static constexpr const char* FILE_NAME = "notifications.json";

    /// The file's contents, always with "channels" (an object) and "scheduled" (an array); an
    /// unreadable or damaged file reads as empty.
    static JsonValue Load();
    /// Whether a scheduled notification falls due at or before `nowMs` (Unix milliseconds): looked
    /// up in the state as it is kept, without copying it, as the schedule is looked at every second.
    static bool AnyDue(int64_t nowMs);
    static void Store(const JsonValue& state);

    static NotificationPermissionStatus permissionStatus();

    /// A request to post notifications; its status can be polled. A desktop has no system
    /// dialog to wait for: asking is the user's yes, so the request ends at once, Allowed.
    class PermissionRequest {
      public:
        NotificationPermissionStatus status() const { return status_; }

      private:
        friend class DesktopNotifications;
        NotificationPermissionStatus status_ = NotificationPermissionStatus::RequestPending;
    };
    static std::shared_ptr<PermissionRequest> RequestPermission();

    /// A channel the app created: an empty id when there is no such channel.
    struct Channel {
        std::string id;
        bool enabled = false;
    };
    static Channel GetChannel(std::string_view id);
};
