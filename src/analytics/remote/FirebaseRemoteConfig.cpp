/*
 * Answers typed reads of remote settings with the caller's default as the fallback, and drives the
 * remote client through start-up, fetching and activation. Start-up is a chain of callbacks:
 * settings, then the installation id, then a first fetch and activation, and last the initialized
 * listeners. Fetching and activating go straight to their failure callback until that chain has
 * set isInitialized_. The typed reads share one template, Get, which chooses between default,
 * remote value and cached value and turns an exception into the default. Callbacks handed to the
 * client carry a lifetime token and test it first, since they may arrive after this object is
 * gone.
 */
#include "analytics/remote/FirebaseRemoteConfig.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Utf8.h"
#include "platform/analytics/DesktopRemoteConfig.h"
#include "util/core/KivoUtil.h"

namespace {
// The standard conversions of a cached value, always in the invariant culture: a cache written
// with "0.5" must read 0.5 whatever the device's language.
std::string CacheText(const AnalyticsValue& v) { return AnalyticsValueToText(v); }

// An empty cached value reads as 0, not as the caller's default. Text is trimmed and parsed, so "
// 0.5 " gives 0.5; text that is no number throws, and Get answers that with the default.
double CacheDouble(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0.0;
            else if constexpr (std::is_same_v<T, std::string>) {
                if (auto d = ParseDouble(Str::Trim(v))) return *d;
                throw FormatException("\"" + v + "\" is not a number");
            } else
                return static_cast<double>(v);
        },
        value);
}

// The caller passes the limits, so one conversion serves both the 64-bit and the 32-bit reads. A
// value outside them throws instead of wrapping: 3000000000 read with the 32-bit limits ends as
// the caller's default, through the catch in Get.
int64_t CacheLong(const AnalyticsValue& value, int64_t minimum, int64_t maximum) {
    return std::visit(
        [&](const auto& v) -> int64_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, std::string>) {
                auto n = ParseLong(Str::Trim(v));
                if (!n) throw FormatException("\"" + v + "\" is not an integer");
                if (*n < minimum || *n > maximum) throw OverflowException("\"" + v + "\" is out of range");
                return *n;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, where a plain
                // cast would cut both down.
                double r = std::nearbyint(static_cast<double>(v));  // half to even
                // NaN compares false with both limits, so without its own test it would reach the
                // integer cast, which is undefined for it.
                if (std::isnan(r) || r < static_cast<double>(minimum) || r > static_cast<double>(maximum))
                    throw OverflowException("The value is out of range");
                return static_cast<int64_t>(r);
            } else {
                auto n = static_cast<int64_t>(v);
                if (n < minimum || n > maximum) throw OverflowException("The value is out of range");
                return n;
            }
        },
        value);
}

// Empty reads as false and a number as true unless it is zero. Text goes to ParseBool untrimmed,
// unlike the numeric conversions above, and throws if it is not recognised.
bool CacheBool(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return false;
            else if constexpr (std::is_same_v<T, std::string>) {
                if (auto b = ParseBool(v)) return *b;
                throw FormatException("\"" + v + "\" is not a boolean");
            } else
                return v != 0;
        },
        value);
}
}  // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig() = default;
FirebaseRemoteConfig::FirebaseRemoteConfig(uint64_t fetchTimeoutMs, uint64_t minimumFetchIntervalMs)
    : fetchTimeoutInMs(fetchTimeoutMs), minimumFetchIntervalInMs(minimumFetchIntervalMs) {}
FirebaseRemoteConfig::~FirebaseRemoteConfig() = default;

bool FirebaseRemoteConfig::HasNetworkConnection() const { return KivoUtil::IsInternetAvailable(); }

// ---- start-up

void FirebaseRemoteConfig::Initialize(const KivoRemoteServiceApp* app, bool enabled, bool localDefaults) {
    // Stored before any early return, so reads follow the choice even when the start fails.
    useLocalDefaults = localDefaults;
    // When the service is switched off instance_ is not assigned. On a first call it is therefore
    // still null, and the second check below reports the failure.
    if (enabled) {
        appKept_ = app != nullptr;
        instance_ = app ? &DesktopRemoteConfigClient::GetInstance() : nullptr;
    }
    if (!app) {
        OnFirebaseRemoteConfigInitFailed("[Firebase] Firebase app is not yet initialized.");
        return;
    }
    if (!instance_) {
        OnFirebaseRemoteConfigInitFailed("[Firebase] Failed to obtain Firebase Remote Config instance.");
        return;
    }
    // The callbacks capture a bare this, which keeps nothing alive. The token copied beside it is
    // what tells them whether the object still exists, so it must be tested before any member is
    // touched.
    auto life = lifeToken();
    instance_->SetConfigSettingsAsync(
        fetchTimeoutInMs, minimumFetchIntervalInMs, [this, life](bool ok, const std::string& error) {
            if (!life->alive) return;
            if (!ok) {
                OnFirebaseRemoteConfigInitFailed(
                    Format("[Firebase] Could not configure remote configuration settings: {0}", error));
                return;
            }
            // Kept as a named step because it has two ways in: directly when the id is already
            // known, or as the client's answer to the id request.
            auto installed = [this, life](bool gotId, const std::string& idOrError) {
                if (!life->alive) return;
                if (!gotId) {
                    OnFirebaseRemoteConfigInitFailed(
                        Format("[Firebase] Could not obtain firebase installation id: {0}", idOrError));
                    return;
                }
                firebaseInstallationId_ = idOrError;
                // Must be set before the fetch below: Fetch and ActivateValues both refuse to work
                // while it is false.
                isInitialized_ = true;
                // The initialized listeners are reached whether or not the fetch works. If it
                // fails, for instance with no network, the inner step still activates what the
                // client already holds, and both of its outcomes call the listeners. A successful
                // fetch whose activation fails takes the same failure path, so activation is then
                // tried a second time.
                FetchAndActivateValues({this, &FirebaseRemoteConfig::CallInitializedListeners},
                                       {this,
                                        [this] {
                                            ActivateValues({this, &FirebaseRemoteConfig::CallInitializedListeners},
                                                           {this, &FirebaseRemoteConfig::CallInitializedListeners},
                                                           "Initialization Failed");
                                        }},
                                       "Initialization");
                // Nothing waits for the token. A failed request leaves firebaseAuthToken_ as it
                // was and is not reported.
                if (instance_)
                    instance_->GetTokenAsync(true, [this, life](bool gotToken, const std::string& token) {
                        if (life->alive && gotToken) firebaseAuthToken_ = token;
                    });
            };
            // An id kept from an earlier Initialize skips the request, and the rest of the start
            // then runs inside the settings callback.
            if (!firebaseInstallationId_.empty())
                installed(true, firebaseInstallationId_);
            else if (appKept_ && instance_)
                instance_->GetInstallationIdAsync(installed);
        });
}

// Leaves early when nobody listens, which spares collecting all the values.
void FirebaseRemoteConfig::CallInitializedListeners() {
    if (onInitialized.empty()) return;
    onInitialized(AllValues());
}

// Gives an empty set while there is no client, so listeners can be called without checking for
// one.
RemoteConfigValues FirebaseRemoteConfig::AllValues() const {
    return instance_ ? instance_->AllValues() : RemoteConfigValues{};
}

// ---- listeners

void FirebaseRemoteConfig::SetOnRemoteConfigManagerInitialized(ValuesListener listener) {
    // A late listener is called at once. Because isInitialized_ turns true before the first fetch
    // has finished, a listener added in that window is called now with the present values and
    // again when start-up ends.
    onInitialized.Add(listener);
    if (isInitialized_ && listener) listener(AllValues());
}

void FirebaseRemoteConfig::SetOnRemoteConfigManagerValuesActivated(ValuesListener listener) {
    // A listener added after start-up gets the current values straight away instead of waiting for
    // the next activation, so it must cope with values it may have seen already.
    onValuesActivated.Add(listener);
    if (isInitialized_ && listener) listener(AllValues());
}

void FirebaseRemoteConfig::RemoveOnRemoteConfigManagerValuesActivated(const ValuesListener& listener) {
    onValuesActivated.Remove(listener);
}

// The flag lets one action tell its first run from a refresh: the run here passes true, and each
// later activation passes false. An unset action is neither run nor registered.
void FirebaseRemoteConfig::RunImmediateAndOnValuesActivated(Delegate<void(bool)> action) {
    if (!action.isSet()) return;
    action(true);
    onValuesActivated.Add({this, [action](const RemoteConfigValues&) { action(false); }});
}

// Drops the source and forwards to the overload that calls the listeners. A subclass that
// overrides this one to learn the source must call the base, or the activation listeners are not
// told.
void FirebaseRemoteConfig::OnFirebaseRemoteConfigValuesActivated(const RemoteConfigValues& values, const std::string&) {
    OnFirebaseRemoteConfigValuesActivated(values);
}

void FirebaseRemoteConfig::OnFirebaseRemoteConfigValuesActivated(const RemoteConfigValues& values) {
    onValuesActivated(values);
}

// ---- fetch and activate

void FirebaseRemoteConfig::FetchAndActivateValues(Callback onComplete, Callback onFail, const std::string& source) {
    Fetch(false, std::move(onComplete), std::move(onFail), source);
}

void FirebaseRemoteConfig::FetchAndActivateValuesImmediately(Callback onComplete, Callback onFail,
                                                             const std::string& source) {
    Fetch(true, std::move(onComplete), std::move(onFail), source);
}

void FirebaseRemoteConfig::Fetch(bool immediately, Callback onComplete, Callback onFail, const std::string& source) {
    // When a precondition fails onFail runs before this method returns, and neither
    // OnFetchRequested nor OnFetchResult is called.
    if (!isInitialized_ || !instance_ || !HasNetworkConnection()) {
        onFail();
        return;
    }
    auto life = lifeToken();
    // The callbacks and the source are captured by value because the answer may come after Fetch
    // has returned. OnFetchResult is told first, before onFail or the activation can start further
    // work.
    auto done = [this, life, immediately, onComplete, onFail, source](bool ok, const std::string&) {
        if (!life->alive) return;
        OnFetchResult(ok);
        if (!ok) {
            onFail();
            return;
        }
        // After an immediate fetch a failed activation calls nothing.
        ActivateValues(onComplete, immediately ? Callback() : onFail, source);
    };
    if (immediately)
        instance_->FetchAsync(0, done);
    else
        instance_->FetchAsync(done);
    // Runs after the request is handed over, so if the client answered within the call,
    // OnFetchResult would come first.
    OnFetchRequested();
}

// Makes fetched values current, then reports them. Some callers pass empty callbacks for outcomes
// they ignore, and these are called here without a test, so this relies on an unset Delegate being
// callable without effect.
void FirebaseRemoteConfig::ActivateValues(Callback onComplete, Callback onFail, const std::string& source) {
    if (!isInitialized_ || !instance_) {
        onFail();
        return;
    }
    auto life = lifeToken();
    instance_->ActivateAsync([this, life, onComplete, onFail, source](bool ok, const std::string&) {
        if (!life->alive) return;
        if (!ok) {
            onFail();
            return;
        }
        // The activation listeners are told before onComplete. During start-up they therefore see
        // the new values ahead of the initialized listeners, which are called through onComplete.
        OnFirebaseRemoteConfigValuesActivated(AllValues(), source);
        onComplete();
    });
}

void FirebaseRemoteConfig::StartRealTimeUpdateListener() {
    // Without a network nothing is registered and nothing is reported; the caller has to call
    // again later to get live updates.
    if (!isInitialized_ || !instance_ || !HasNetworkConnection()) return;
    auto life = lifeToken();
    instance_->AddOnConfigUpdateListener([this, life](const std::string& error) {
        if (!life->alive) return;
        if (!error.empty()) OnRealTimeUpdateError(error);
        ActivateValues({}, {}, "Real Time Update");
    });
}

// ---- typed reads

template <class T, class Read, class FromCache>
T FirebaseRemoteConfig::Get(const std::string& key, T defaultValue, Read read, FromCache fromCache) {
    // The order of the tests sets the precedence. Local defaults beat everything. With a client,
    // only a value whose source is Remote counts, and any other gives the caller's default without
    // looking in fallbackCache. The cache is asked only while there is no client. The try block
    // covers the conversions too: a cached "abc" read as an integer throws, reaches the hook and
    // returns the default.
    try {
        if (useLocalDefaults) return defaultValue;
        if (instance_) {
            RemoteConfigValue value = instance_->GetValue(key);
            return value.source == RemoteConfigValueSource::Remote ? read(value) : defaultValue;
        }
        // A key that is present but holds an empty value still goes to the conversion, so a
        // numeric read gives 0 here; only a missing key gives the default.
        if (const AnalyticsValue* cached = fallbackCache.TryGet(key)) return fromCache(*cached);
        return defaultValue;
    } catch (const std::exception& e) {
        OnGetValueExceptionsCaught(key, e);
        return defaultValue;
    }
}

std::string FirebaseRemoteConfig::GetRemoteConfigValueString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(
        key, defaultValue, [](const RemoteConfigValue& v) { return v.StringValue(); }, CacheText);
}

bool FirebaseRemoteConfig::GetRemoteConfigValueBool(const std::string& key, bool defaultValue) {
    return Get<bool>(
        key, defaultValue, [](const RemoteConfigValue& v) { return v.BooleanValue(); }, CacheBool);
}

// The full 64-bit limits are passed, so a cached whole number is not narrowed.
int64_t FirebaseRemoteConfig::GetRemoteConfigValueLong(const std::string& key, int64_t defaultValue) {
    return Get<int64_t>(
        key, defaultValue, [](const RemoteConfigValue& v) { return v.LongValue(); },
        [](const AnalyticsValue& v) {
            return CacheLong(v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        });
}

double FirebaseRemoteConfig::GetRemoteConfigValueDouble(const std::string& key, double defaultValue) {
    return Get<double>(
        key, defaultValue, [](const RemoteConfigValue& v) { return v.DoubleValue(); }, CacheDouble);
}

int FirebaseRemoteConfig::GetRemoteConfigValueInt(const std::string& key, int defaultValue) {
    return Get<int>(
        key, defaultValue,
        // The service's integers are 64-bit; the low 32 bits are kept.
        [](const RemoteConfigValue& v) {
            // Going through unsigned types makes the cut a plain wrap: 4294967301 gives 5, and
            // 3000000000 gives -1294967296.
            return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v.LongValue()))));
        },
        [](const AnalyticsValue& v) {
            // The cached path differs from the remote one: a number beyond 32 bits throws here and
            // so becomes the default instead of wrapping.
            return static_cast<int>(
                CacheLong(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        });
}

// ---- clamped and length-limited reads

namespace {
std::string RangeMessage(const std::string& key, const std::string& raw, const std::string& minimum,
                         const std::string& maximum) {
    return Format(
        "Firebase: Remote Config parameter \"{0} : {1}\" is outside the valid range [{2}, {3}] for this "
        "parameter.",
        key, raw, minimum, maximum);
}
}  // namespace

// The default passes through the same limits as a remote value: with a default of 50 and a range
// of 0 to 10, a missing setting returns 10 and is reported as out of range.
int FirebaseRemoteConfig::GetRemoteConfigValueIntClamped(const std::string& key, int defaultValue, int minimum,
                                                         int maximum) {
    int raw = GetRemoteConfigValueInt(key, defaultValue);
    int clamped = raw < minimum ? minimum : raw > maximum ? maximum : raw;
    if (clamped != raw)
        OnGetValueClampedExceptionsCaught(ArgumentOutOfRangeException(
            RangeMessage(key, Format("{0}", raw), Format("{0}", minimum), Format("{0}", maximum))));
    return clamped;
}

int64_t FirebaseRemoteConfig::GetRemoteConfigValueLongClamped(const std::string& key, int64_t defaultValue,
                                                              int64_t minimum, int64_t maximum) {
    // std::clamp is undefined when the limits are crossed, so they are rejected before the read.
    // This exception reaches the caller, as it is thrown outside the try block in Get.
    if (minimum > maximum) throw ArgumentException(Format("{0} cannot be greater than {1}.", minimum, maximum));
    int64_t raw = GetRemoteConfigValueLong(key, defaultValue);
    int64_t clamped = std::clamp(raw, minimum, maximum);
    if (clamped != raw)
        OnGetValueClampedExceptionsCaught(ArgumentOutOfRangeException(
            RangeMessage(key, Format("{0}", raw), Format("{0}", minimum), Format("{0}", maximum))));
    return clamped;
}

double FirebaseRemoteConfig::GetRemoteConfigValueDoubleClamped(const std::string& key, double defaultValue,
                                                               double minimum, double maximum) {
    if (minimum > maximum) throw ArgumentException(Format("{0} cannot be greater than {1}.", minimum, maximum));
    double raw = GetRemoteConfigValueDouble(key, defaultValue);
    double clamped = std::clamp(raw, minimum, maximum);
    // Exact comparison is right here because std::clamp returns an in-range number unchanged.
    if (clamped != raw)
        OnGetValueClampedExceptionsCaught(ArgumentOutOfRangeException(
            RangeMessage(key, Format("{0}", raw), Format("{0}", minimum), Format("{0}", maximum))));
    return clamped;
}

// Text that is too long is not shortened: the whole default replaces it. With a maximum of 5,
// "abcdef" is reported and the default returned, and the default's own length does not prevent
// that.
std::string FirebaseRemoteConfig::GetRemoteConfigValueStringWithMaxLength(const std::string& key,
                                                                          const std::string& defaultValue,
                                                                          int maximumLength) {
    std::string text = GetRemoteConfigValueString(key, defaultValue);
    size_t length = Utf8::Length(text);
    // Compared as signed 64-bit numbers, so a negative maximum stays negative and refuses even
    // empty text; an unsigned comparison would turn it into a huge limit.
    if (static_cast<int64_t>(length) <= maximumLength) return text;
    OnGetValueClampedExceptionsCaught(ArgumentOutOfRangeException(
        Format("Firebase: The string \"{0}\" has a length of {1}, but must have a length less than or equal to {2}.",
               text, length, maximumLength)));
    return defaultValue;
}

// ---- generic A/B buckets

namespace {
// The generic bucket settings' names and the columns they go to. Every analytics event asks for
// them, so they are named once.
struct GenericBucketKey {
    std::string setting, column;
};
const std::vector<GenericBucketKey>& GenericBucketKeys() {
    // Built on the first call and kept, so later events do not format the names again.
    static const std::vector<GenericBucketKey> keys = [] {
        std::vector<GenericBucketKey> out;
        // Runs from 0 to 5 and gives six entries for five columns. Entry 0 reads "abtest_bucket"
        // but writes to "abtest1_bucket", the column that entry 1 also uses, and entry 1 comes
        // after it in the list.
        for (int n = 0; n <= FirebaseRemoteConfig::NUM_GENERIC_TEST_BUCKETS; ++n)
            out.push_back(
                {n == 0 ? std::string("abtest_bucket") : Format(FirebaseRemoteConfig::GENERIC_ABTESTX_BUCKET_KEY, n),
                 Format(FirebaseRemoteConfig::GENERIC_ABTESTX_BUCKET_KEY, n == 0 ? 1 : n)});
        return out;
    }();
    return keys;
}
}  // namespace

// Empty settings are skipped, so an absent bucket adds no column. This also lets the value from
// "abtest_bucket" stand in the first column when "abtest1_bucket" has none.
void FirebaseRemoteConfig::TryAddGenericTestBucketToParams(AnalyticsEvent& parameters) {
    for (const GenericBucketKey& key : GenericBucketKeys()) {
        std::string value = GetRemoteConfigValueString(key.setting, "");
        if (!value.empty()) parameters.Set(key.column, value);
    }
}

// Starts at 1, so the unnumbered setting is not consulted, and keeps empty values so that the
// result has an entry for each numbered bucket.
OrderedMap<std::string, std::string> FirebaseRemoteConfig::GetFirebaseABTests() {
    OrderedMap<std::string, std::string> out;
    for (int n = 1; n <= NUM_GENERIC_TEST_BUCKETS; ++n) {
        std::string key = Format(GENERIC_ABTESTX_BUCKET_KEY, n);
        out.Set(key, GetRemoteConfigValueString(key, ""));
    }
    return out;
}
