/*
 * Serves remote-configuration values from local data in two stages. Source picks the test values
 * or the settings, FetchAsync copies them into fetched_, and ActivateAsync copies fetched_ into
 * active_. AllValues and GetValue read active_ alone, so a fetched value stays unseen until it is
 * activated. State changes at the moment of the call; only the `done` callbacks wait for the
 * main-thread queue.
 */
#include "platform/analytics/DesktopRemoteConfig.h"

#include "engine/base/Clock.h"
#include "engine/base/Exception.h"
#include "engine/base/Guid.h"
#include "engine/base/Json.h"
#include "engine/base/Parse.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/net/MainThread.h"
#include "platform/PlatformSettings.h"

namespace {
// The pointer lives inside the function so that it is built on first use, whatever order the
// static objects of the program start in.
std::unique_ptr<DesktopRemoteConfigClient>& Slot() {
    static std::unique_ptr<DesktopRemoteConfigClient> client;
    return client;
}
const StaticReset::Registration reset([] { DesktopRemoteConfigClient::Reset(); });

// Every answer comes on a later frame, as the phone client's continuations do.
void Later(std::function<void()> job) { MainThread::Post(std::move(job)); }

// Strings come out without their JSON quotes and null as an empty text; other values keep their
// JSON form, so true becomes "true", which BooleanValue can read back.
std::string AsText(const JsonValue& value) {
    if (value.isString()) return value.AsString();
    if (value.isNull()) return {};
    return value.Dump();
}
}  // namespace

// Case does not matter, but spaces are not trimmed as they are for numbers: "On" is true, " on"
// throws. An empty text is false, so a key GetValue does not find reads as false.
bool RemoteConfigValue::BooleanValue() const {
    std::string lower = Str::ToLowerInvariant(data);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (lower == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (lower == no) return false;
    throw FormatException("The remote value \"" + data + "\" is not a boolean");
}

int64_t RemoteConfigValue::LongValue() const {
    if (auto v = ParseLong(Str::Trim(data))) return *v;
    throw FormatException("The remote value \"" + data + "\" is not an integer");
}

double RemoteConfigValue::DoubleValue() const {
    if (auto v = ParseDouble(Str::Trim(data))) return *v;
    throw FormatException("The remote value \"" + data + "\" is not a number");
}

DesktopRemoteConfigClient& DesktopRemoteConfigClient::GetInstance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!Slot()) Slot().reset(new DesktopRemoteConfigClient());
    return *Slot();
}

void DesktopRemoteConfigClient::Reset() { Slot().reset(); }

OrderedMap<std::string, std::string> DesktopRemoteConfigClient::Source() const {
    // The flag decides, not the map's size, so a test can stand in an empty configuration.
    if (testValuesSet_) return testValues_;
    OrderedMap<std::string, std::string> out;
    const JsonValue& values = PlatformSettings::current().remoteConfig();
    if (values.isObject())
        for (auto& [key, value] : values.object()) out.Set(key, AsText(value));
    return out;
}

void DesktopRemoteConfigClient::SetConfigSettingsAsync(uint64_t, uint64_t minimumFetchIntervalMs, Done done) {
    // The flag is read now and captured, so changing it before the answer arrives does not alter
    // this call. A refusal keeps the earlier interval.
    bool fail = failSettings;
    if (!fail) {
        minimumFetchIntervalMs_ = minimumFetchIntervalMs;
        settingsApplied_ = true;
    }
    Later([fail, done = std::move(done)] {
        if (done) done(!fail, fail ? "the settings were refused" : "");
    });
}

void DesktopRemoteConfigClient::GetInstallationIdAsync(Done done) {
    // The id is made once and kept until Reset; a failing call makes none.
    if (installationId_.empty() && !failInstallationId) installationId_ = Guid::NewGuid().ToString();
    bool fail = failInstallationId;
    std::string id = installationId_;
    Later([fail, id, done = std::move(done)] {
        if (done) done(!fail, fail ? std::string("no installation id") : id);
    });
}

// Each call makes a new token, whatever the refresh argument says, and hands it over in the
// callback's text.
void DesktopRemoteConfigClient::GetTokenAsync(bool, Done done) {
    // A token for this run only: the desktop service checks none.
    std::string token = Guid::NewGuid().ToString();
    Later([token, done = std::move(done)] {
        if (done) done(true, token);
    });
}

void DesktopRemoteConfigClient::FetchAsync(Done done) { FetchAsync(minimumFetchIntervalMs_, std::move(done)); }

void DesktopRemoteConfigClient::FetchAsync(uint64_t cacheExpirationMs, Done done) {
    bool fail = failFetch;
    if (!fail) {
        double now = Clock::current().RealtimeSeconds();
        // Seconds become milliseconds here: 2.5 s after a fetch is 2500, fresh for an expiration
        // of 3000 but not for 2000. A fresh copy still answers ok, without raising fetchCount_.
        bool fresh = hasFetched_ && (now - lastFetchSeconds_) * 1000.0 < static_cast<double>(cacheExpirationMs);
        if (!fresh) {
            fetched_ = Source();
            hasFetched_ = true;
            lastFetchSeconds_ = now;
            ++fetchCount_;
        }
    }
    Later([fail, done = std::move(done)] {
        if (done) done(!fail, fail ? "the fetch failed" : "");
    });
}

void DesktopRemoteConfigClient::ActivateAsync(Done done) {
    bool changed = false;
    if (hasFetched_) {
        // The size shows removed keys and the loop shows new or altered ones. Going from {a, b} to
        // {a} is caught only by the size.
        changed = fetched_.size() != active_.size();
        for (auto& [key, value] : fetched_) {
            const std::string* old = active_.TryGet(key);
            if (!old || *old != value) changed = true;
        }
        // Copied, not moved: a second activation without a new fetch then compares equal and
        // answers "false".
        active_ = fetched_;
    }
    Later([changed, done = std::move(done)] {
        if (done) done(true, changed ? "true" : "false");
    });
}

RemoteConfigValues DesktopRemoteConfigClient::AllValues() const {
    RemoteConfigValues out;
    for (auto& [key, value] : active_) out.Set(key, RemoteConfigValue{value, RemoteConfigValueSource::Remote});
    return out;
}

RemoteConfigValue DesktopRemoteConfigClient::GetValue(const std::string& key) const {
    if (const std::string* v = active_.TryGet(key)) return {*v, RemoteConfigValueSource::Remote};
    return {};
}

void DesktopRemoteConfigClient::AddOnConfigUpdateListener(std::function<void(const std::string&)> listener) {
    // Empty functions are kept out because the push below calls each listener unchecked.
    if (listener) updateListeners_.push_back(std::move(listener));
}

// Readers see these values only after a fetch or a push, followed by an activation.
void DesktopRemoteConfigClient::SetRemoteValuesForTests(const OrderedMap<std::string, std::string>& values) {
    testValues_ = values;
    testValuesSet_ = true;
}

// An empty error means new values: they are staged as by a fetch but still need ActivateAsync.
// Listeners run at once, not on a later frame.
void DesktopRemoteConfigClient::PushRealTimeUpdateForTests(const std::string& error) {
    if (error.empty()) {
        fetched_ = Source();
        hasFetched_ = true;
    }
    // Iterating over a copy lets a listener register another one without invalidating the loop.
    auto listeners = updateListeners_;
    for (auto& l : listeners) l(error);
}
