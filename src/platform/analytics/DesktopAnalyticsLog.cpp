#include "platform/analytics/DesktopAnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Guid.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "engine/net/MainThread.h"
#include "platform/JavaBridge.h"
#include "platform/analytics/DesktopTrackingUploader.h"

namespace {
bool& Capturing() {
    static bool capture = false;
    return capture;
}
std::string& Captured() {
    static std::string text;
    return text;
}

constexpr const char* UUID_PREFERENCE = "analytics_event_data_uuid";
// The envelope keys every event-data event carries; the rest are its parameters and columns.
constexpr std::string_view ENVELOPE_KEYS[] = {"td_session_event", "qnes_session_event", "td_qnes_sync_id",
                                              "DataSource_Name"};

// Room kept free for the saves and the preference store, which are written whole each time.
constexpr uint64_t kReserveBytes = 2u << 20;

// The room above the reserve is looked at again once the lines appended since the last look could
// have taken half of what it showed, or a second later, rather than at every line: the logs write
// a line at nearly every event and the room hardly moves between two. Whatever another program
// takes meanwhile, the logs write at most a few lines between looks, far less than the reserve.
constexpr uint64_t kUnlookedBytes = 64u << 10;
constexpr auto kLookStands = std::chrono::seconds(1);

struct RoomLook {
    std::string folder;
    std::chrono::steady_clock::time_point at;
    uint64_t room = 0;      // above the reserve, as last seen
    uint64_t appended = 0;  // since
};
std::optional<RoomLook>& LastLook() {
    static std::optional<RoomLook> look;
    return look;
}
const StaticReset::Registration resetLook([] { LastLook().reset(); });

bool LeavesReserve(const std::string& folder, uint64_t bytes) {
    auto& look = LastLook();
    const auto now = std::chrono::steady_clock::now();
    if (look && look->folder == folder && now - look->at < kLookStands &&
        look->appended + bytes <= std::min(look->room / 2, kUnlookedBytes)) {
        look->appended += bytes;
        return true;
    }
    look.reset();
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) return true;
    const uint64_t available = uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
    if (available < kReserveBytes || available - kReserveBytes < bytes) return false;
    look = RoomLook{folder, now, available - kReserveBytes, bytes};
    return true;
}

bool IsEnvelopeKey(std::string_view key) {
    for (auto k : ENVELOPE_KEYS)
        if (k == key) return true;
    return false;
}

// A log's file stays open from one line to the next while its path still names that file, so that
// a line costs one write instead of an open, a write and a close. Whether it still does comes from
// the look at the path that each line takes for the file's size anyway.
class OpenLog {
  public:
    bool Names(const std::string& path, const struct stat& at) const {
        return fd_ >= 0 && path_ == path && at.st_dev == dev_ && at.st_ino == ino_;
    }

    bool Open(const std::string& path) {
        Close();
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            Fail("Cannot open " + path + ": " + std::strerror(errno));
            return false;
        }
        path_ = path;
        struct stat at {};
        if (::fstat(fd_, &at) == 0) {
            dev_ = at.st_dev;
            ino_ = at.st_ino;
        } else {
            // Unknown: the next line opens the path again.
            dev_ = 0;
            ino_ = 0;
            path_.clear();
        }
        return true;
    }

    bool Write(std::string_view data) {
        const char* p = data.data();
        size_t left = data.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Fail("Cannot append to " + path_ + ": " + std::strerror(errno));
                // A disk that filled up in the middle of the line took part of it: that part goes, or
                // the next line would run on from it and neither would read.
                if (const size_t written = data.size() - left; written > 0) {
                    struct stat at {};
                    if (::fstat(fd_, &at) == 0 && at.st_size >= static_cast<off_t>(written) &&
                        ::ftruncate(fd_, at.st_size - static_cast<off_t>(written)) != 0)
                        Log::Warning("Cannot take back a line cut short in " + path_);
                }
                Close();
                return false;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        failing_ = false;
        return true;
    }

    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        path_.clear();
    }

  private:
    // A folder that cannot be written (read-only, its place taken) fails every line, and the logs
    // write one at nearly every event: the failure is said once, until a line is written again.
    void Fail(const std::string& why) {
        if (!failing_) Log::Error(why);
        failing_ = true;
    }

    std::string path_;
    int fd_ = -1;
    bool failing_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

std::vector<std::pair<std::string, OpenLog>>& OpenLogs() {
    static std::vector<std::pair<std::string, OpenLog>> logs;
    return logs;
}
const StaticReset::Registration resetOpenLogs([] {
    for (auto& [name, log] : OpenLogs()) log.Close();
    OpenLogs().clear();
});

OpenLog& OpenLogOf(std::string_view file) {
    auto& logs = OpenLogs();
    for (auto& [name, log] : logs)
        if (name == file) return log;
    return logs.emplace_back(std::string(file), OpenLog()).second;
}

bool AppendText(std::string_view file, std::string text) {
    text += '\n';
    if (Capturing()) {
        Captured() += text;
        return true;
    }
    Files* files = Files::current();
    if (!files) return false;
    const std::string path = files->PathOf(file);
    struct stat at {};
    const bool regular = ::stat(path.c_str(), &at) == 0 && S_ISREG(at.st_mode);
    const int64_t size = regular ? static_cast<int64_t>(at.st_size) : -1;
    const bool rotate = size + static_cast<int64_t>(text.size()) > DesktopAnalyticsLog::MAX_FILE_BYTES;
    // The logs never take the space the saves need: below a reserve they stop growing.
    if (!LeavesReserve(files->root(), text.size())) return false;
    OpenLog& log = OpenLogOf(file);
    if (rotate) {
        log.Close();
        // The full file becomes the older one by its name alone, over the one before: nothing of
        // it is read or copied, however large it is.
        const std::string older = std::string(file) + ".1";
        std::error_code ec;
        std::filesystem::rename(files->PathOf(file), files->PathOf(older), ec);
        if (ec) {
            // Something that is no file stands in the way: it goes, and the full file after it
            // when even then it cannot be set aside.
            files->Delete(older);
            std::filesystem::rename(files->PathOf(file), files->PathOf(older), ec);
            if (ec) files->Delete(file);
        }
    } else if (regular && log.Names(path, at)) {
        return log.Write(text);
    }
    return log.Open(path) && log.Write(text);
}

// The members of an object as its text has them, without the braces.
std::string_view Inner(const std::string& objectText) {
    return std::string_view(objectText).substr(1, objectText.size() - 2);
}

// One events-file record from texts already written: {"time", "service", "event", the head
// members, then "envelope" and "parameters"}, as the same record would be written whole.
bool AppendRecord(std::string_view service, std::string_view eventName, JsonValue::Object head,
                  std::string_view envelope, std::string_view parameters) {
    JsonValue::Object start;
    start.reserve(3 + head.size());
    start.emplace_back("time", DateTime::UtcNow().ToIsoString());
    start.emplace_back("service", std::string(service));
    start.emplace_back("event", std::string(eventName));
    for (auto& member : head) start.push_back(std::move(member));
    std::string text = JsonValue(std::move(start)).Dump();
    text.pop_back();
    text.reserve(text.size() + envelope.size() + parameters.size() + 32);
    text += ",\"envelope\":";
    text += envelope;
    text += ",\"parameters\":";
    text += parameters;
    text += '}';
    return AppendText(DesktopAnalyticsLog::EVENTS_FILE, std::move(text));
}

// Exactly the same value, down to the sign of a zero and the kind of a number: where two are,
// their texts are the same.
bool Same(const JsonValue& a, const JsonValue& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case JsonValue::Type::Null:
            return true;
        case JsonValue::Type::Bool:
            return a.AsBool() == b.AsBool();
        case JsonValue::Type::Int:
            return a.AsLong() == b.AsLong();
        case JsonValue::Type::UInt:
            return a.AsULong() == b.AsULong();
        case JsonValue::Type::Double:
            return std::bit_cast<uint64_t>(a.AsDouble()) == std::bit_cast<uint64_t>(b.AsDouble());
        case JsonValue::Type::String:
            return a.StringView() == b.StringView();
        case JsonValue::Type::Array: {
            const auto &x = a.array(), &y = b.array();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!Same(x[i], y[i])) return false;
            return true;
        }
        case JsonValue::Type::Object:
            break;
    }
    const auto &x = a.object(), &y = b.object();
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].first != y[i].first || !Same(x[i].second, y[i].second)) return false;
    return true;
}

// Each event goes to both services with the same envelope and, before the event-data client's
// own columns, the same columns: the tracking service's record takes the texts the event-data
// upload wrote just before, when its event is found there unchanged, instead of writing them again.
struct WrittenEvent {
    JsonValue envelope, columns;
    std::string envelopeText, columnsText;
};
std::unordered_map<std::string, WrittenEvent>& WrittenEvents() {
    static std::unordered_map<std::string, WrittenEvent> written;
    return written;
}
const StaticReset::Registration resetWritten([] { WrittenEvents().clear(); });
constexpr const char* SYNC_KEY = "td_qnes_sync_id";

std::string SyncIdOf(const JsonValue::Object& envelope) {
    for (auto& [key, value] : envelope)
        if (key == SYNC_KEY && value.isString()) return std::string(value.StringView());
    return {};
}
}  // namespace

bool DesktopAnalyticsLog::Append(std::string_view file, const JsonValue& line) { return AppendText(file, line.Dump()); }

bool DesktopAnalyticsLog::AppendEvent(std::string_view service, std::string_view eventName, const JsonValue& body) {
    return AppendEvent(service, eventName, JsonValue(body));
}

bool DesktopAnalyticsLog::AppendEvent(std::string_view service, std::string_view eventName, JsonValue&& body) {
    JsonValue::Object line;
    line.reserve(3 + (body.isObject() ? body.object().size() : 0));
    line.emplace_back("time", DateTime::UtcNow().ToIsoString());
    line.emplace_back("service", std::string(service));
    line.emplace_back("event", std::string(eventName));
    if (body.isObject())
        for (auto& member : body.object()) line.push_back(std::move(member));
    return Append(EVENTS_FILE, JsonValue(std::move(line)));
}

void DesktopAnalyticsLog::CaptureForTests(bool capture) {
    Capturing() = capture;
    Captured().clear();
}

const std::string& DesktopAnalyticsLog::captured() { return Captured(); }

// ---- event-data client

struct DesktopEventDataClient::Impl {
    struct Queued {
        std::string database, table;
        JsonValue record;
        // The members the event came with; the client's own follow them.
        size_t own = 0;
        std::function<void()> onSuccess;
        std::function<void(const std::string&, const std::string&)> onError;
    };
    std::deque<Queued> queue;
    std::string uuid;
    int sessionCounter = 0;
};

namespace {
DesktopEventDataClient*& SharedClient() {
    static DesktopEventDataClient* client = nullptr;
    return client;
}
const StaticReset::Registration resetClient([] { DesktopEventDataClient::Reset(); });
}  // namespace

DesktopEventDataClient::DesktopEventDataClient() : impl_(new Impl) {}
DesktopEventDataClient::~DesktopEventDataClient() { delete impl_; }

DesktopEventDataClient& DesktopEventDataClient::shared() {
    auto& c = SharedClient();
    if (!c) c = new DesktopEventDataClient();
    return *c;
}

void DesktopEventDataClient::Reset() {
    delete SharedClient();
    SharedClient() = nullptr;
}

void DesktopEventDataClient::InitializeWithApiKey(std::string_view) { initialized_ = true; }

std::string DesktopEventDataClient::GetUUID() {
    if (impl_->uuid.empty()) {
        auto& prefs = PreferenceStore::instance();
        impl_->uuid = prefs.GetString(UUID_PREFERENCE, "");
        if (impl_->uuid.empty()) {
            impl_->uuid = Guid::NewGuid().ToString();
            prefs.SetString(UUID_PREFERENCE, impl_->uuid);
        }
    }
    return impl_->uuid;
}

void DesktopEventDataClient::StartSession(std::string_view) {
    sessionId_ = Guid::NewGuid().ToString();
    ++impl_->sessionCounter;
}

void DesktopEventDataClient::EndSession(std::string_view) { sessionId_.clear(); }

void DesktopEventDataClient::AddEvent(std::string_view database, std::string_view table, JsonValue record,
                                      std::function<void()> onSuccess,
                                      std::function<void(const std::string&, const std::string&)> onError) {
    const size_t own = record.isObject() ? record.object().size() : 0;
    if (appendRecordUUID_) record.object().emplace_back("record_uuid", Guid::NewGuid().ToString());
    if (appendUniqId_) record.object().emplace_back("td_uuid", GetUUID());
    if (appendAppInfo_) record.object().emplace_back("td_app_ver", "desktop");
    if (appendModel_) record.object().emplace_back("td_model", "desktop");
    if (appendLocale_) record.object().emplace_back("td_locale", "en");
    impl_->queue.push_back(
        {std::string(database), std::string(table), std::move(record), own, std::move(onSuccess), std::move(onError)});
}

int DesktopEventDataClient::UploadEvents() {
    // Only this upload's events wait for the tracking service's: the ones before are done.
    auto& written = WrittenEvents();
    written.clear();
    int count = 0;
    while (!impl_->queue.empty()) {
        auto item = std::move(impl_->queue.front());
        impl_->queue.pop_front();
        JsonValue::Object envelope, columns, added;
        envelope.reserve(std::size(ENVELOPE_KEYS));
        columns.reserve(std::min(item.own, item.record.object().size()));
        std::string name;
        size_t at = 0;
        for (auto& [key, value] : item.record.object()) {
            if (key == "td_session_event") name = value.AsString();
            (IsEnvelopeKey(key) ? envelope
             : at < item.own    ? columns
                                : added)
                .emplace_back(std::move(key), std::move(value));
            ++at;
        }
        if (!uploadTimeColumn_.empty()) added.emplace_back(uploadTimeColumn_, DateTime::UtcNow().ToIsoString());
        WrittenEvent event{JsonValue(std::move(envelope)), JsonValue(std::move(columns))};
        event.envelopeText = event.envelope.Dump();
        event.columnsText = event.columns.Dump();
        // The parameters are the event's columns, then the client's own.
        std::string parameters;
        if (added.empty()) {
            parameters = event.columnsText;
        } else {
            const std::string addedText = JsonValue(std::move(added)).Dump();
            if (event.columns.object().empty()) {
                parameters = addedText;
            } else {
                parameters.reserve(event.columnsText.size() + addedText.size());
                parameters += event.columnsText;
                parameters.back() = ',';
                parameters += Inner(addedText);
                parameters += '}';
            }
        }
        JsonValue::Object head;
        head.reserve(2);
        head.emplace_back("database", item.database);
        head.emplace_back("table", item.table);
        bool ok = AppendRecord("treasuredata", name, std::move(head), event.envelopeText, parameters);
        std::string syncId = SyncIdOf(event.envelope.object());
        if (!syncId.empty()) written.insert_or_assign(std::move(syncId), std::move(event));
        // Without a data folder there is nowhere to write: that is no failure of the event.
        if (ok || !Files::current()) {
            if (item.onSuccess) item.onSuccess();
        } else if (item.onError) {
            item.onError("write_failed", "The event could not be written to the analytics log");
        }
        ++count;
    }
    return count;
}

size_t DesktopEventDataClient::queuedCount() const { return impl_->queue.size(); }

// ---- bridge plug-ins

namespace {
Shared<JavaClass> ClassOrNew(std::string_view name) {
    if (JavaBridge::HasClass(name)) return JavaBridge::FindClass(name);
    auto c = MakeShared<JavaClass>(std::string(name));
    JavaBridge::RegisterClass(c);
    return c;
}

// A boxed Java value: the class name says its type, the field "value" holds it.
Shared<JavaObject> MakeBox(const char* name, JavaValue value) {
    auto o = MakeShared<JavaObject>(name);
    o->SetField("value", std::move(value));
    return o;
}

constexpr const char* TEXT_BOX = "java.lang.String";

// A text box is never changed once made, and an event's keys and most of its texts are the same
// from one event to the next: a box comes back from this small cache by its text instead of
// being built and dropped again for every column, and a map reads a cached box's text here
// rather than copying it out of the box's fields twice.
class TextBoxes {
  public:
    Shared<JavaObject> Box(std::string_view text) {
        if (slots_.empty()) {
            slots_.resize(kSlots);
            byBox_.resize(kSlots);
        }
        const size_t hash = std::hash<std::string_view>{}(text);
        // Two places a text may stand, so that two texts often used together do not keep
        // putting each other out; the one used longer ago makes way.
        const size_t first = hash & (kSlots - 1);
        ++uses_;
        for (size_t at : {first, first ^ 1}) {
            Slot& slot = slots_[at];
            if (slot.box && slot.hash == hash && slot.text == text) {
                slot.lastUse = uses_;
                return slot.box;
            }
        }
        const size_t at = slots_[first ^ 1].lastUse < slots_[first].lastUse ? first ^ 1 : first;
        Slot& slot = slots_[at];
        // The box that leaves the slot may live on in a map: it is read from its fields again.
        slot.text = std::string(text);
        slot.hash = hash;
        slot.lastUse = uses_;
        slot.box = MakeBox(TEXT_BOX, JavaValue(slot.text));
        const size_t place = IndexOf(slot.box.get());
        byBox_[Held(byBox_[place]) ? place ^ 1 : place] = {slot.box.get(), static_cast<uint32_t>(at)};
        return slot.box;
    }

    /// The text of a box this cache holds, and its hash; null for any other object.
    const std::string* TextOf(const JavaObject* box, size_t* hash = nullptr) const {
        if (byBox_.empty() || !box) return nullptr;
        const size_t place = IndexOf(box);
        for (size_t i : {place, place ^ 1}) {
            const Index& index = byBox_[i];
            if (index.box != box || !Held(index)) continue;
            if (hash) *hash = slots_[index.slot].hash;
            return &slots_[index.slot].text;
        }
        return nullptr;
    }

    void Clear() {
        slots_.clear();
        byBox_.clear();
        uses_ = 0;
    }

  private:
    static constexpr size_t kSlots = 2048;
    struct Slot {
        std::string text;
        size_t hash = 0;
        uint64_t lastUse = 0;
        Shared<JavaObject> box;
    };
    struct Index {
        const JavaObject* box = nullptr;
        uint32_t slot = 0;
    };
    std::vector<Slot> slots_;
    // Where each cached box stands, in one of two places by its address; a box whose places others
    // took is not found.
    std::vector<Index> byBox_;
    uint64_t uses_ = 0;

    // Whether the entry still tells a box the cache holds.
    bool Held(const Index& index) const { return index.box && slots_[index.slot].box.get() == index.box; }

    static size_t IndexOf(const JavaObject* box) {
        const auto bits = reinterpret_cast<uintptr_t>(box);
        return (bits >> 4 ^ bits >> 15) & (kSlots - 1);
    }
};

TextBoxes& CachedTextBoxes() {
    static TextBoxes boxes;
    return boxes;
}
const StaticReset::Registration resetTextBoxes([] { CachedTextBoxes().Clear(); });

void DefineBox(const char* name) {
    if (JavaBridge::HasClass(name)) return;
    auto c = MakeShared<JavaClass>(name);
    const std::string_view type = name;
    if (type == "java.lang.Integer" || type == "java.lang.Boolean") {
        // Counts and switches repeat as texts do: their boxes come back from a small cache too.
        constexpr size_t kSlots = 256;
        auto slots = std::make_shared<std::vector<std::pair<int32_t, Shared<JavaObject>>>>();
        const bool flag = type == "java.lang.Boolean";
        c->DefineConstructor([name, slots, flag](const JavaArgs& a) {
            if (a.empty()) return MakeBox(name, JavaValue());
            int32_t value = 0;
            try {
                value = flag ? int32_t{a[0].AsBool()} : a[0].AsInt();
            } catch (const JavaException&) {
                return MakeBox(name, a[0]);
            }
            if (slots->empty()) slots->resize(kSlots);
            auto& [held, box] = (*slots)[static_cast<uint32_t>(value) & (kSlots - 1)];
            if (!box || held != value) {
                box = MakeBox(name, a[0]);
                held = value;
            }
            return box;
        });
    } else if (type != TEXT_BOX) {
        c->DefineConstructor([name](const JavaArgs& a) { return MakeBox(name, a.empty() ? JavaValue() : a[0]); });
    } else {
        c->DefineConstructor([](const JavaArgs& a) {
            if (a.empty() || a[0].isNull()) return MakeBox(TEXT_BOX, JavaValue());
            const std::string* text = a[0].IfString();
            // Not a text: kept as it came, for the reader to refuse.
            if (!text) return MakeBox(TEXT_BOX, a[0]);
            return CachedTextBoxes().Box(*text);
        });
    }
    JavaBridge::RegisterClass(c);
}

JsonValue Unbox(const Shared<JavaObject>& box) {
    if (!box) return JsonValue();
    if (const std::string* text = CachedTextBoxes().TextOf(box.get())) return JsonValue(*text);
    JavaValue v = box->Get("value");
    const std::string& type = box->className();
    if (type == "java.lang.String") return JsonValue(v.AsString());
    if (type == "java.lang.Boolean") return JsonValue(v.AsBool());
    if (type == "java.lang.Integer") return JsonValue(v.AsInt());
    if (type == "java.lang.Long") return JsonValue(static_cast<long long>(v.AsLong()));
    return JsonValue(v.AsDouble());
}

// The text of a box the cache held when it was put in a map: from the cache while it holds it
// still, else from the box's own field (such a box always holds a text).
std::string_view TextOfHeld(const Shared<JavaObject>& box, std::string& scratch) {
    if (const std::string* text = CachedTextBoxes().TextOf(box.get())) return *text;
    scratch = box->Get("value").AsString();
    return scratch;
}

// One entry of a map. A key or a text value in a cached box keeps the box instead of a copy of
// its text: text boxes are never changed, and an event's two hundred columns are mostly read
// only to be compared with the same event's record written just before.
struct MapMember {
    Shared<JavaObject> keyBox;  // else `key`
    std::string key;
    Shared<JavaObject> textBox;  // else `value`
    JsonValue value;

    std::string_view Key(std::string& scratch) const { return keyBox ? TextOfHeld(keyBox, scratch) : key; }
    JsonValue Value() const {
        if (!textBox) return value;
        std::string scratch;
        return JsonValue(std::string(TextOfHeld(textBox, scratch)));
    }
    // Whether its value is exactly `other`.
    bool ValueIs(const JsonValue& other) const {
        if (!textBox) return Same(other, value);
        std::string scratch;
        return other.isString() && other.StringView() == TextOfHeld(textBox, scratch);
    }
};

// A map's entries in insertion order, with an open-addressed index of where each key stands:
// an event of two hundred columns is neither searched once a column nor given a node and a
// copy of its key for each.
class MapEntries {
  public:
    std::vector<MapMember> members;

    /// The member of a key, `fresh` and empty when the key was not there. `hash` is the key's
    /// text's, by std::hash.
    MapMember& Find(std::string_view key, size_t hash, bool& fresh) {
        if ((members.size() + 1) * 2 > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        std::string scratch;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const uint32_t slot = slots_[i];
            if (slot == 0) {
                slots_[i] = static_cast<uint32_t>(members.size() + 1);
                hashes_.push_back(hash);
                fresh = true;
                return members.emplace_back();
            }
            MapMember& held = members[slot - 1];
            if (hashes_[slot - 1] == hash && held.Key(scratch) == key) {
                fresh = false;
                return held;
            }
        }
    }

    JsonValue::Object ToObject() const {
        JsonValue::Object out;
        out.reserve(members.size());
        std::string scratch;
        for (const MapMember& m : members) out.emplace_back(std::string(m.Key(scratch)), m.Value());
        return out;
    }

  private:
    // Slots hold a member's place plus one (zero is free); never more than half are taken.
    std::vector<uint32_t> slots_;
    std::vector<size_t> hashes_;

    void Grow() {
        // Room for an ordinary event at once: most maps are filled without growing.
        const size_t size = slots_.empty() ? 512 : slots_.size() * 2;
        slots_ = std::vector<uint32_t>(size);
        members.reserve(size / 2);
        hashes_.reserve(size / 2);
        const size_t mask = size - 1;
        for (size_t n = 0; n < hashes_.size(); ++n) {
            size_t i = hashes_[n] & mask;
            while (slots_[i] != 0) i = (i + 1) & mask;
            slots_[i] = static_cast<uint32_t>(n + 1);
        }
    }
};

// The entries of the map whose "shareEntries" ran last: the tracking controller takes an event
// as it stands instead of writing it out as text and reading that back.
std::shared_ptr<const MapEntries>& SharedEntries() {
    static std::shared_ptr<const MapEntries> entries;
    return entries;
}
constexpr const char* SHARE_ENTRIES_METHOD = "shareEntries";

// An object argument by its handle, without a copy of it; the empty handle for null, and a
// JavaException for a value of another kind.
const Shared<JavaObject>& ObjectArgument(const JavaValue& v) {
    static const Shared<JavaObject> none;
    if (const Shared<JavaObject>* object = v.IfObject()) return *object;
    if (!v.isNull()) (void)v.AsObject();
    return none;
}

void DefineHashMap() {
    if (JavaBridge::HasClass("java.util.HashMap")) return;
    auto c = MakeShared<JavaClass>("java.util.HashMap");
    c->DefineConstructor([](const JavaArgs&) {
        auto o = MakeShared<JavaObject>("java.util.HashMap");
        // Shared entries are never written: a tracked event keeps them as they stood when it was
        // added, and a map written to after that writes to a copy of its own.
        auto entries = std::make_shared<std::shared_ptr<MapEntries>>(std::make_shared<MapEntries>());
        o->Define("put", [entries](const JavaArgs& a) {
            if (a.size() < 2) throw JavaException("java.lang.IllegalArgumentException: put takes two arguments");
            // A text key is read straight from its box, without a JSON value between.
            const Shared<JavaObject>& keyBox = ObjectArgument(a[0]);
            size_t hash = 0;
            const std::string* cached = keyBox ? CachedTextBoxes().TextOf(keyBox.get(), &hash) : nullptr;
            std::string key;
            if (!cached) {
                key = keyBox && keyBox->className() == "java.lang.String" ? keyBox->Get("value").AsString()
                                                                          : Unbox(keyBox).AsString();
                hash = std::hash<std::string_view>{}(key);
            }
            const Shared<JavaObject>& valueBox = ObjectArgument(a[1]);
            const bool text = valueBox && CachedTextBoxes().TextOf(valueBox.get());
            JsonValue value = text ? JsonValue() : Unbox(valueBox);
            if (entries->use_count() > 1) *entries = std::make_shared<MapEntries>(**entries);
            bool fresh = false;
            MapMember& member =
                (*entries)->Find(cached ? std::string_view(*cached) : std::string_view(key), hash, fresh);
            if (fresh && cached) member.keyBox = keyBox;
            if (fresh && !cached) member.key = std::move(key);
            member.textBox = text ? valueBox : Shared<JavaObject>();
            member.value = std::move(value);
            return JavaValue();
        });
        o->Define("size",
                  [entries](const JavaArgs&) { return JavaValue(static_cast<int32_t>((*entries)->members.size())); });
        // Desktop only: the entries in insertion order, as a JSON object text.
        o->Define("toJson", [entries](const JavaArgs&) { return JavaValue(JsonValue((*entries)->ToObject()).Dump()); });
        o->Define(SHARE_ENTRIES_METHOD, [entries](const JavaArgs&) {
            SharedEntries() = *entries;
            return JavaValue();
        });
        return o;
    });
    JavaBridge::RegisterClass(c);
}

// The tracking service's sender: it posts to the endpoint when one is configured.
std::unique_ptr<DesktopTrackingUploader>& Uploader() {
    static std::unique_ptr<DesktopTrackingUploader> uploader;
    if (!uploader) uploader = std::make_unique<DesktopTrackingUploader>();
    return uploader;
}
const StaticReset::Registration resetUploader([] { Uploader().reset(); });

// One tracked event as the log writes it: its envelope apart from the rest of its columns. An
// event from a map made here keeps that map's entries as they stood, and is split only when it is
// not found as the event-data upload wrote it.
struct TrackedEvent {
    std::string table, name;
    std::shared_ptr<const MapEntries> entries;
    JsonValue::Object envelope, rest;

    void Take(std::string key, JsonValue value) {
        if (key == "qnes_session_event") name = value.AsString();
        (IsEnvelopeKey(key) ? envelope : rest).emplace_back(std::move(key), std::move(value));
    }

    void Split() {
        if (!entries) return;
        envelope.reserve(std::size(ENVELOPE_KEYS));
        rest.reserve(entries->members.size());
        std::string scratch;
        for (const MapMember& m : entries->members) {
            const std::string_view key = m.Key(scratch);
            (IsEnvelopeKey(key) ? envelope : rest).emplace_back(std::string(key), m.Value());
        }
        entries = nullptr;
    }

    std::string SyncId() const {
        if (!entries) return SyncIdOf(envelope);
        std::string scratch;
        for (const MapMember& m : entries->members)
            if (m.Key(scratch) == SYNC_KEY) {
                // A map's keys are unique.
                JsonValue value = m.Value();
                return value.isString() ? std::string(value.StringView()) : std::string();
            }
        return {};
    }

    // Whether its envelope's members and the rest's are exactly those of `writtenEnvelope` and
    // `writtenColumns`, in the same order.
    bool Matches(const JsonValue& writtenEnvelope, const JsonValue& writtenColumns) const {
        if (!entries) return Same(writtenEnvelope, JsonValue(envelope)) && Same(writtenColumns, JsonValue(rest));
        if (!writtenEnvelope.isObject() || !writtenColumns.isObject()) return false;
        const auto &wantEnvelope = writtenEnvelope.object(), &wantColumns = writtenColumns.object();
        size_t inEnvelope = 0, inColumns = 0;
        std::string scratch;
        for (const MapMember& m : entries->members) {
            const std::string_view key = m.Key(scratch);
            const bool ofEnvelope = IsEnvelopeKey(key);
            const auto& want = ofEnvelope ? wantEnvelope : wantColumns;
            size_t& at = ofEnvelope ? inEnvelope : inColumns;
            if (at == want.size() || want[at].first != key || !m.ValueIs(want[at].second)) return false;
            ++at;
        }
        return inEnvelope == wantEnvelope.size() && inColumns == wantColumns.size();
    }
};

// A map's entries, taken as they stand from a map made here, or read from the text of one that
// another plug-in made.
TrackedEvent Track(std::string table, const Shared<JavaObject>& map) {
    TrackedEvent event{std::move(table)};
    if (map->Has(SHARE_ENTRIES_METHOD)) {
        map->Call(SHARE_ENTRIES_METHOD);
        std::shared_ptr<const MapEntries> entries = std::move(SharedEntries());
        SharedEntries() = nullptr;
        if (entries) {
            if (Uploader()->active()) Uploader()->Add(JsonValue(entries->ToObject()));
            // A map's keys are unique.
            std::string scratch;
            for (const MapMember& m : entries->members)
                if (m.Key(scratch) == "qnes_session_event") {
                    event.name = m.Value().AsString();
                    break;
                }
            event.entries = std::move(entries);
            return event;
        }
    }
    JsonValue parameters = JsonValue::Parse(map->Call("toJson").AsString());
    if (Uploader()->active()) Uploader()->Add(parameters);
    for (auto& [key, value] : parameters.object()) event.Take(std::move(key), std::move(value));
    return event;
}

Shared<JavaObject> MakeTrackingController() {
    auto controller = MakeShared<JavaObject>(DesktopAnalyticsPlugins::QNES_CLASS);
    auto queue = MakeShared<std::vector<TrackedEvent>>();
    controller->Define("addEvent", [queue](const JavaArgs& a) {
        if (a.size() < 2) throw JavaException("java.lang.IllegalArgumentException: addEvent takes two arguments");
        queue->push_back(Track(a[0].AsString(), a[1].AsObject()));
        return JavaValue();
    });
    controller->Define("uploadEvents", [queue](const JavaArgs&) {
        // The queue is emptied below: its events are taken apart, not copied.
        auto& written = WrittenEvents();
        for (auto& event : *queue) {
            JsonValue::Object head;
            head.emplace_back("table", std::move(event.table));
            auto found = written.find(event.SyncId());
            if (found != written.end() && event.Matches(found->second.envelope, found->second.columns)) {
                AppendRecord("qnes", event.name, std::move(head), found->second.envelopeText,
                             found->second.columnsText);
            } else {
                event.Split();
                AppendRecord("qnes", event.name, std::move(head), JsonValue(std::move(event.envelope)).Dump(),
                             JsonValue(std::move(event.rest)).Dump());
            }
            if (found != written.end()) written.erase(found);
        }
        queue->clear();
        Uploader()->Upload();
        return JavaValue();
    });
    controller->Define("startSession", [](const JavaArgs&) { return JavaValue(); });
    controller->Define("endSession", [](const JavaArgs&) { return JavaValue(); });
    controller->Define("getQNID", [](const JavaArgs&) { return JavaValue(std::string()); });
    return controller;
}
}  // namespace

void DesktopAnalyticsLog::DeleteLogs() {
    for (auto& [name, log] : OpenLogs()) log.Close();
    // Events the tracking endpoint has not had yet are the user's data as well.
    Uploader()->Clear();
    Files* files = Files::current();
    if (!files) return;
    for (const char* file : {EVENTS_FILE, CRASHES_FILE}) {
        files->Delete(file);
        files->Delete(std::string(file) + ".1");
    }
}

JsonValue DesktopAnalyticsLog::ReadLog(std::string_view file) {
    JsonValue records = JsonValue::MakeArray();
    Files* files = Files::current();
    if (!files) return records;
    for (const std::string& name : {std::string(file) + ".1", std::string(file)}) {
        const std::optional<std::string> text = files->Read(name);
        if (!text) continue;
        std::string_view rest = *text;
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (auto record = JsonValue::TryParse(line); record && record->isObject()) records.Push(std::move(*record));
        }
    }
    return records;
}

void DesktopAnalyticsPlugins::Install() {
    DefineHashMap();
    for (const char* box : {"java.lang.String", "java.lang.Integer", "java.lang.Long", "java.lang.Float",
                            "java.lang.Double", "java.lang.Boolean"})
        DefineBox(box);

    // The desktop has no advertising id: the answer is empty and comes on a later frame, as on a phone.
    auto utils = ClassOrNew(UTILS_CLASS);
    utils->DefineStatic("RequestDeviceAdvertisingId", [](const JavaArgs&) {
        JavaBridge::SendMessage(ADVERTISING_ID_RECEIVER, ADVERTISING_ID_METHOD, "");
        return JavaValue();
    });
    utils->DefineStatic("IsLimitAdTrackingEnabled", [](const JavaArgs&) { return JavaValue(true); });

    if (!JavaBridge::HasClass(QNES_CLASS)) {
        auto qnes = MakeShared<JavaClass>(QNES_CLASS);
        auto sessionId = MakeShared<std::string>(Guid::NewGuid().ToString());
        qnes->DefineStatic("setQNESVersion", [](const JavaArgs&) { return JavaValue(); });
        qnes->DefineStatic("setEndpoint", [](const JavaArgs& a) {
            Uploader()->SetEndpoint(a.empty() ? std::string() : a[0].AsString());
            return JavaValue();
        });
        qnes->DefineStatic("setLogging", [](const JavaArgs&) { return JavaValue(); });
        qnes->DefineStatic("enableAutoUploadEvents", [](const JavaArgs&) { return JavaValue(); });
        qnes->DefineStatic("isAutoUploadEventsEnabled", [](const JavaArgs&) { return JavaValue(false); });
        qnes->DefineStatic("initQNES", [](const JavaArgs& a) {
            if (a.size() >= 3) Uploader()->SetDatabase(a[1].AsString(), a[2].AsString());
            return JavaValue(MakeTrackingController());
        });
        qnes->DefineStatic("getSessionID", [sessionId](const JavaArgs&) { return JavaValue(*sessionId); });
        qnes->DefineStatic("getCountryISOCode", [](const JavaArgs&) { return JavaValue(std::string()); });
        JavaBridge::RegisterClass(qnes);
    }
}
