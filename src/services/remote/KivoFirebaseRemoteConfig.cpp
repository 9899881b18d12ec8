/*
 * Keeps the last activated remote configuration values in fallbackCache and carries that cache
 * through the save store. An activation refills the cache with text values, SaveMyData writes it
 * as one JSON object under a single key, and LoadMyData reads it back, so the cache holds saved
 * values until the next activation. The failure hooks call the base class first and then log; only
 * a failed start is also sent to analytics.
 */
#include "services/remote/KivoFirebaseRemoteConfig.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"

namespace {

// Gives the empty text for an unset value and returns a string unchanged, without passing it
// through Format.
std::string TextOf(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return Format("{0}", v);
        },
        value);
}

// An unset value becomes JSON null, which FromJson turns back into monostate, so the key itself
// survives a save and load.
JsonValue ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> JsonValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return JsonValue();
            else
                return JsonValue(v);
        },
        value);
}

// Whole numbers are tested before general numbers so that they come back as a long and not as a
// double. An array or object has no matching alternative and is kept as its JSON text.
AnalyticsValue FromJson(const JsonValue& value) {
    if (value.isString()) return value.AsString();
    if (value.isBool()) return value.AsBool();
    if (value.isInteger()) return value.AsLong();
    if (value.isNumber()) return value.AsDouble();
    if (value.isNull()) return std::monostate{};
    return value.Dump();
}

}  // namespace

// The pointer is borrowed from the game manager's firebaseRemoteConfig, so callers must not delete
// it or keep it beyond that owner.
KivoFirebaseRemoteConfig* KivoFirebaseRemoteConfig::current() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->firebaseRemoteConfig.get() : nullptr;
}

void KivoFirebaseRemoteConfig::OnFirebaseRemoteConfigValuesActivated(const RemoteConfigValues& values) {
    FirebaseRemoteConfig::OnFirebaseRemoteConfigValuesActivated(values);
    // Clearing first makes the cache mirror this activation: a key that the service no longer
    // sends does not linger from an earlier one.
    fallbackCache.Clear();
    for (const auto& [key, value] : values) fallbackCache.Set(key, value.StringValue());
}

void KivoFirebaseRemoteConfig::OnFirebaseRemoteConfigInitFailed(const std::string& reason) {
    FirebaseRemoteConfig::OnFirebaseRemoteConfigInitFailed(reason);
    KivoLogger::LogError(reason);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, INIT_FAIL_EVENT, INIT_FAIL_ERROR_PARAMETER, reason);
}

void KivoFirebaseRemoteConfig::OnGetValueExceptionsCaught(const std::string& key, const std::exception& error) {
    FirebaseRemoteConfig::OnGetValueExceptionsCaught(key, error);
    KivoLogger::LogErrorFormat("[Firebase] Remote Config Exception Caught when trying to get key: {0} {1}", key,
                               std::string(error.what()));
}

void KivoFirebaseRemoteConfig::OnGetValueClampedExceptionsCaught(const std::exception& error) {
    FirebaseRemoteConfig::OnGetValueClampedExceptionsCaught(error);
    KivoLogger::LogException(error);
}

void KivoFirebaseRemoteConfig::SaveMyData(KivoIStorageWriter& writer) {
    JsonValue cache = JsonValue::MakeObject();
    for (const auto& [key, value] : fallbackCache) cache.Set(key, ToJson(value));
    writer.SetString(FALLBACK_CACHE_KEY, cache.Dump());
}

// The cache is cleared only once the text has parsed as an object. Empty, malformed or non-object
// text leaves the present contents untouched.
void KivoFirebaseRemoteConfig::LoadMyData(KivoIStorageReader& reader) {
    std::string text = reader.GetString(FALLBACK_CACHE_KEY, "");
    if (text.empty()) return;
    auto json = JsonValue::TryParse(text);
    if (!json || !json->isObject()) return;
    fallbackCache.Clear();
    for (const std::string& key : json->Keys()) fallbackCache.Set(key, FromJson((*json)[key]));
}

std::string KivoFirebaseRemoteConfig::GetFirebaseRemoteConfigInfo() const {
    std::string info;
    if (remoteConfigInstanceAvailable()) {
        for (const auto& [key, value] : AllValues()) info += Format("({0}={1})", key, value.StringValue());
    } else {
        // Cached values are typed, hence TextOf; an unset one prints as "(key=)".
        for (const auto& [key, value] : fallbackCache) info += Format("({0}={1})", key, TextOf(value));
    }
    return info;
}
