#include "platform/DesktopNotifications.h"

#include <optional>

#include "engine/host/Files.h"

JsonValue DesktopNotifications::Load() {
    Files* files = Files::current();
    std::optional<std::string> text = files ? files->Read(FILE_NAME) : std::nullopt;
    std::optional<JsonValue> parsed = text ? JsonValue::TryParse(*text) : std::nullopt;
    JsonValue state = parsed && parsed->isObject() ? std::move(*parsed) : JsonValue::MakeObject();
    if (!state["channels"].isObject()) state.Set("channels", JsonValue::MakeObject());
    if (!state["scheduled"].isArray()) state.Set("scheduled", JsonValue::MakeArray());
    return state;
}

void DesktopNotifications::Store(const JsonValue& state) {
    if (Files* files = Files::current()) files->Write(FILE_NAME, state.Dump(1));
}

NotificationPermissionStatus DesktopNotifications::permissionStatus() {
    const JsonValue state = Load();
    const int value = state.GetInt("permission");
    // Only the answers a request can leave behind are kept; anything else was never asked.
    switch (value) {
        case int(NotificationPermissionStatus::Allowed):
        case int(NotificationPermissionStatus::Denied):
        case int(NotificationPermissionStatus::DeniedDontAskAgain):
        case int(NotificationPermissionStatus::NotificationsBlockedForApp):
            return NotificationPermissionStatus(value);
        default:
            return NotificationPermissionStatus::NotRequested;
    }
}

std::shared_ptr<DesktopNotifications::PermissionRequest> DesktopNotifications::RequestPermission() {
    auto request = std::make_shared<PermissionRequest>();
    NotificationPermissionStatus status = permissionStatus();
    // A user who once said no is not asked again, as a phone would not ask.
    if (status == NotificationPermissionStatus::NotRequested) {
        status = NotificationPermissionStatus::Allowed;
        JsonValue state = Load();
        state.Set("permission", int(status));
        Store(state);
    }
    request->status_ = status;
    return request;
}

DesktopNotifications::Channel DesktopNotifications::GetChannel(std::string_view id) {
    const JsonValue state = Load();
    const JsonValue* channel = state["channels"].Find(id);
    if (!channel) return {};
    // A channel is on unless the user switched it off.
    return {std::string(id), channel->GetBool("enabled", true)};
}
