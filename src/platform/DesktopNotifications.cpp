#include "platform/DesktopNotifications.h"

#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <utility>

#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"

namespace {

// What tells one state of the file from another without reading it: a write puts a new file in
// place (a new inode), and any change moves its times.
struct FileMark {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileMark& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileMark MarkOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The state last read or written, kept while the file is as it was then: the schedule is
// looked at every second and the permission with every analytics event.
struct Kept {
    std::mutex mutex;
    std::string path;
    FileMark mark;
    std::optional<JsonValue> state;
};
Kept& TheKept() {
    static Kept kept;
    return kept;
}
StaticReset::Registration resetKept{[] {
    std::lock_guard lock(TheKept().mutex);
    TheKept().state.reset();
    TheKept().path.clear();
}};

JsonValue StateOf(const std::optional<std::string>& text) {
    std::optional<JsonValue> parsed = text ? JsonValue::TryParse(*text) : std::nullopt;
    JsonValue state = parsed && parsed->isObject() ? std::move(*parsed) : JsonValue::MakeObject();
    if (!state["channels"].isObject()) state.Set("channels", JsonValue::MakeObject());
    if (!state["scheduled"].isArray()) state.Set("scheduled", JsonValue::MakeArray());
    return state;
}

}  // namespace

namespace {
// Runs `look` on the state as the file holds it now, under the lock: read once, and again only
// when the file changed. Asking for the permission or a channel copies nothing.
template <class Look>
auto WithState(Look&& look) {
    Files* files = Files::current();
    if (!files) return look(StateOf(std::nullopt));
    const std::string path = files->PathOf(DesktopNotifications::FILE_NAME);
    Kept& kept = TheKept();
    std::lock_guard lock(kept.mutex);
    // Marked before the read: a change while reading leaves a mark that differs next time.
    const FileMark mark = MarkOf(path);
    if (!kept.state || kept.path != path || !(kept.mark == mark)) {
        kept.state = StateOf(mark.exists ? files->Read(DesktopNotifications::FILE_NAME) : std::nullopt);
        kept.path = path;
        kept.mark = mark;
    }
    return look(std::as_const(*kept.state));
}
}  // namespace

JsonValue DesktopNotifications::Load() {
    return WithState([](const JsonValue& state) { return JsonValue(state); });
}

bool DesktopNotifications::AnyDue(int64_t nowMs) {
    return WithState([nowMs](const JsonValue& state) {
        for (const JsonValue& n : state["scheduled"].array())
            if (n.GetLong("fireMs") <= nowMs) return true;
        return false;
    });
}

void DesktopNotifications::Store(const JsonValue& state) {
    Files* files = Files::current();
    if (!files) return;
    const std::string text = state.Dump(1);
    Kept& kept = TheKept();
    std::lock_guard lock(kept.mutex);
    kept.state.reset();
    const bool written = files->Write(FILE_NAME, text);
    // What a read of the file would give now, without reading it. A state the folder could not take
    // stands in for the file until the file changes: read back from the file, a reminder already
    // shown would come due again at every look, and a new one would be gone. The next change
    // writes it with the rest.
    kept.path = files->PathOf(FILE_NAME);
    kept.mark = MarkOf(kept.path);
    if (kept.mark.exists || !written) kept.state = StateOf(text);
}

NotificationPermissionStatus DesktopNotifications::permissionStatus() {
    const int value = WithState([](const JsonValue& state) { return state.GetInt("permission"); });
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
    return WithState([id](const JsonValue& state) -> Channel {
        const JsonValue* channel = state["channels"].Find(id);
        if (!channel) return {};
        // A channel is on unless the user switched it off.
        return {std::string(id), channel->GetBool("enabled", true)};
    });
}
