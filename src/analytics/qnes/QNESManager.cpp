#include "analytics/qnes/QNESManager.h"

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"

namespace {
constexpr size_t NONE = SIZE_MAX;

// The boxes last made for a column: a Java string or number never changes, and an event's keys,
// and most of its values, are those of the event before, so they serve again.
struct HeldColumn {
    std::string key;
    // The column that followed it in the last event that had it.
    size_t after = NONE;
    Shared<JavaObject> keyBox;
    AnalyticsValue value;
    Shared<JavaObject> valueBox;
};

// The columns with where each stands. Events set their columns in much the same order, so the
// column that followed the one found last is nearly always the next: it is compared by its key,
// and only a column out of that order is looked up.
struct HeldColumns {
    std::vector<HeldColumn> list;
    std::unordered_map<std::string, size_t> at;
    // The first column of the last event.
    size_t first = NONE;

    /// `last` is the column found before it in the same event, NONE for an event's first.
    HeldColumn& Find(const std::string& key, size_t& last) {
        size_t i = last == NONE ? first : list[last].after;
        if (i >= list.size() || list[i].key != key) {
            auto [found, fresh] = at.try_emplace(key, list.size());
            if (fresh) list.emplace_back().key = key;
            i = found->second;
            (last == NONE ? first : list[last].after) = i;
        }
        last = i;
        return list[i];
    }
};

struct AndroidStatics {
    Shared<JavaClass> pluginClass;
    Shared<JavaObject> controller;
    Shared<JavaObject> activity;
    bool bound = false;
    HeldColumns columns;
};

// Exactly the same value: of the same kind, and a float of the same bits, so that a negative zero
// never takes the box of a zero.
bool SameValue(const AnalyticsValue& a, const AnalyticsValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*x) == std::bit_cast<uint32_t>(std::get<float>(b));
    if (const double* x = std::get_if<double>(&a))
        return std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(std::get<double>(b));
    return a == b;
}
AndroidStatics& Statics() {
    static AndroidStatics s;
    return s;
}

QNESControl*& LastControl() {
    static QNESControl* last = nullptr;
    return last;
}

std::unique_ptr<QNESManager>& Slot() {
    static std::unique_ptr<QNESManager> manager;
    return manager;
}

const StaticReset::Registration reset([] {
    QNESManager::Reset();
    QNESAndroidClient::ResetStatics();
});

// The Java wrapper class of each kind of event value, by the value's index; the null value has
// none, as the plug-in takes no null.
constexpr const char* BOX_CLASSES[] = {nullptr,           "java.lang.String", "java.lang.Integer", "java.lang.Long",
                                       "java.lang.Float", "java.lang.Double", "java.lang.Boolean"};
static_assert(std::size(BOX_CLASSES) == std::variant_size_v<AnalyticsValue>);
}  // namespace

// ---- Android client

AndroidCallbackQNES::AndroidCallbackQNES(IQNESListener* listener) : proxy(MakeShared<JavaObject>(INTERFACE)) {
    proxy->Define("onQNIDReceived", [listener](const JavaArgs& a) {
        if (listener) listener->OnQNIDReceived(a.empty() ? std::string() : a[0].AsString());
        return JavaValue();
    });
    proxy->Define("onSuccess", [](const JavaArgs&) { return JavaValue(); });
    proxy->Define("onError", [](const JavaArgs&) { return JavaValue(); });
}

QNESAndroidClient::QNESAndroidClient() {
    auto& s = Statics();
    if (s.bound) return;
    s.bound = true;
    try {
        s.activity = JavaBridge::currentActivity();
    } catch (const JavaException&) {
        s.activity = {};
    }
    if (JavaBridge::HasClass(PLUGIN_CLASS)) s.pluginClass = JavaBridge::FindClass(PLUGIN_CLASS);
}

void QNESAndroidClient::ResetStatics() { Statics() = {}; }

void QNESAndroidClient::SetQNESVersion(const std::string& version) {
    if (auto& c = Statics().pluginClass) c->CallStatic("setQNESVersion", {version});
}
void QNESAndroidClient::SetEndpoint(const std::string& endpoint) {
    if (auto& c = Statics().pluginClass) c->CallStatic("setEndpoint", {endpoint});
}
void QNESAndroidClient::SetLogging(bool enabled) {
    if (auto& c = Statics().pluginClass) c->CallStatic("setLogging", {enabled});
}
void QNESAndroidClient::EnableAutoUploadEvents(int maxCacheSize) {
    if (auto& c = Statics().pluginClass) c->CallStatic("enableAutoUploadEvents", {static_cast<int32_t>(maxCacheSize)});
}
bool QNESAndroidClient::IsAutoUploadEventsEnabled() {
    auto& c = Statics().pluginClass;
    return c ? c->CallStatic("isAutoUploadEventsEnabled").AsBool() : false;
}

void QNESAndroidClient::InitQNES(const std::string& database, const std::string& table,
                                 const std::string& applicationName, IQNESListener* listener) {
    if (!listener || applicationName.empty()) throw ArgumentException("listener");
    Shared<JavaObject> proxy = AndroidCallbackQNES(listener).proxy;
    auto& s = Statics();
    if (s.pluginClass)
        s.controller =
            s.pluginClass->CallStatic("initQNES", {s.activity, database, table, applicationName, proxy}).AsObject();
    if (!s.controller) Log::Error("QNES: InitQNES() FAILED");
}

std::string QNESAndroidClient::GetSessionID() {
    auto& c = Statics().pluginClass;
    return c ? c->CallStatic("getSessionID").AsString() : std::string();
}
std::string QNESAndroidClient::GetQNID() {
    auto& c = Statics().controller;
    return c ? c->Call("getQNID").AsString() : std::string();
}
std::string QNESAndroidClient::GetCountryISOCode() {
    auto& s = Statics();
    return s.pluginClass ? s.pluginClass->CallStatic("getCountryISOCode", {s.activity}).AsString() : std::string();
}

void QNESAndroidClient::AddEvent(const AnalyticsEvent& event, const std::string& table) {
    auto& controller = Statics().controller;
    if (!controller) return;
    // One value the plug-in cannot take fails the event before it is added: the map is dropped.
    // The few wrapper classes are looked up once an event, not once a value.
    Shared<JavaClass> classes[std::size(BOX_CLASSES)];
    auto classOf = [&](size_t kind) -> JavaClass& {
        if (!classes[kind]) classes[kind] = JavaBridge::FindClass(BOX_CLASSES[kind]);
        return *classes[kind];
    };
    constexpr size_t TEXT = 1;
    // The argument lists are made once and refilled: a text is copied into the room of the last.
    JavaArgs text(1), number(1);
    auto boxText = [&](std::string_view s) {
        text[0].SetString(s);
        return classOf(TEXT).New(text);
    };
    auto map = JavaBridge::New("java.util.HashMap");
    // Found once for the whole event, as a method id would be.
    const JavaObject::Method& put = map->MethodOf("put");
    JavaArgs two(2);
    auto& held = Statics().columns;
    size_t last = NONE;
    for (auto& [key, value] : event) {
        if (!BOX_CLASSES[value.index()]) throw KeyNotFoundException("The event-tracking service takes no null value");
        HeldColumn& column = held.Find(key, last);
        if (!column.keyBox) column.keyBox = boxText(key);
        two[0].SetObject(column.keyBox);
        if (column.valueBox && SameValue(column.value, value)) {
            two[1].SetObject(column.valueBox);
            put(two);
            continue;
        }
        Shared<JavaObject> box = std::visit(
            [&](const auto& v) -> Shared<JavaObject> {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return {};
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return boxText(v);
                } else {
                    if constexpr (std::is_same_v<T, float>)
                        number[0] = JavaValue(static_cast<double>(v));
                    else
                        number[0] = JavaValue(v);
                    return classOf(value.index()).New(number);
                }
            },
            value);
        two[1].SetObject(box);
        // Kept only once made: a value that fails to box leaves the column as it was.
        column.value = value;
        column.valueBox = std::move(box);
        put(two);
    }
    controller->Call("addEvent", {table, map});
}

void QNESAndroidClient::StartSession(const std::string& table) {
    if (auto& c = Statics().controller) c->Call("startSession", {Str::ToLowerInvariant(table)});
}
void QNESAndroidClient::EndSession(const std::string& table) {
    if (auto& c = Statics().controller) c->Call("endSession", {Str::ToLowerInvariant(table)});
}
void QNESAndroidClient::UploadEvents() {
    if (auto& c = Statics().controller) c->Call("uploadEvents");
}

// ---- control

QNESControl::QNESControl() : ctrl(std::make_unique<QNESAndroidClient>()) {
    LastControl() = this;
    ctrl->SetQNESVersion(VERSION);
}

QNESControl* QNESControl::GetInstance() { return LastControl(); }

// ---- manager

std::string QNESManager::endpointHost;

QNESManager& QNESManager::instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<QNESManager>();
    return *slot;
}

void QNESManager::Reset() {
    Slot().reset();
    LastControl() = nullptr;
    endpointHost.clear();
}

void QNESManager::Initialize(const std::string& applicationName, bool analyticsTrafficEnabled) {
    if (control) return;
    control = std::make_unique<QNESControl>();
    if (endpointHost.empty()) endpointHost = PlatformSettings::current().service("tracking");
    control->SetEndpoint(endpointHost + ENDPOINT_PATH);
    control->InitQNES(DATABASE, TABLE, applicationName, this);
    isInitialized_ = true;
    analyticsEnabled = analyticsTrafficEnabled;
}

void QNESManager::AddEvent(const AnalyticsEvent& event) {
    if (isInitialized_ && analyticsEnabled) control->AddEvent(event, TABLE);
}

void QNESManager::UploadEvents() {
    if (isInitialized_ && analyticsEnabled) control->UploadEvents();
}

std::string QNESManager::GetCountryISOCode() {
    return isInitialized_ && control ? control->GetCountryISOCode() : std::string();
}

std::string QNESManager::GetQNESSessionID() { return control ? control->GetSessionID() : std::string(); }
