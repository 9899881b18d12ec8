/*
 * Keeps what the loading screen's promotion needs between runs in the preference store: a
 * permission flag and a list of bursts as one JSON text. SetCurrentBursts and GetCurrentBursts
 * mirror each other, so a key renamed in one must be renamed in the other. Dates pass through as
 * raw 64-bit numbers and become DateTime values when dateStart or dateEnd is called.
 */
#include "core/loading/KivoLoadingCPXDataStoreAccess.h"

#include "engine/base/Json.h"
#include "engine/host/PreferenceStore.h"
#include "util/core/KivoUtil.h"

namespace {
// A raw value that FromBinary rejects by throwing becomes MinValue, so one bad number in the
// stored list cannot stop the caller with an exception.
DateTime FromRaw(int64_t raw) {
    try {
        return DateTime::FromBinary(raw);
    } catch (const std::exception&) {
        return DateTime::MinValue;
    }
}
}  // namespace

DateTime KivoLoadingCPXDataStoreAccess::BurstData::dateStart() const { return FromRaw(rawStart); }
DateTime KivoLoadingCPXDataStoreAccess::BurstData::dateEnd() const { return FromRaw(rawEnd); }

// A failed lookup counts as not installed, as does an empty id, so callers need no exception
// handling of their own.
bool KivoLoadingCPXDataStoreAccess::BurstData::ApplicationInstalled(const std::string& packageId) {
    if (packageId.empty()) return false;
    try {
        return KivoUtil::ApplicationInstalled(packageId);
    } catch (const std::exception&) {
        return false;
    }
}

bool KivoLoadingCPXDataStoreAccess::GetIsAllowed() {
    return PreferenceStore::instance().GetInt(IS_ALLOWED_KEY, 0) == 1;
}

void KivoLoadingCPXDataStoreAccess::SetIsAllowed(bool allowed) {
    PreferenceStore& prefs = PreferenceStore::instance();
    // Refusing deletes the key instead of storing 0; GetIsAllowed reads a missing key as 0, so the
    // answer is no either way.
    if (allowed)
        prefs.SetInt(IS_ALLOWED_KEY, 1);
    else if (prefs.HasKey(IS_ALLOWED_KEY))
        prefs.DeleteKey(IS_ALLOWED_KEY);
}

void KivoLoadingCPXDataStoreAccess::SetCurrentBursts(const BurstContainer& container) {
    JsonValue root = JsonValue::MakeObject();
    root.Set("hostAppTitle", container.hostAppTitle);
    root.Set("rawFreshInstall", static_cast<long long>(container.rawFreshInstall));
    JsonValue bursts = JsonValue::MakeArray();
    for (const BurstData& b : container.currentBursts) {
        JsonValue o = JsonValue::MakeObject();
        o.Set("burstAppTitle", b.burstAppTitle);
        o.Set("rawStart", static_cast<long long>(b.rawStart));
        o.Set("rawEnd", static_cast<long long>(b.rawEnd));
        o.Set("iconPath", b.iconPath);
        o.Set("iOsAppUrl", b.iOsAppUrl);
        o.Set("androidBundleId", b.androidBundleId);
        bursts.Push(std::move(o));
    }
    root.Set("currentBursts", std::move(bursts));
    // The whole list goes into one entry, so each call replaces the earlier bursts. An empty list
    // is still stored and comes back as a container with no bursts, not as nullopt.
    PreferenceStore::instance().SetString(CURRENT_BURST_LIST_KEY, root.Dump());
}

std::optional<KivoLoadingCPXDataStoreAccess::BurstContainer> KivoLoadingCPXDataStoreAccess::GetCurrentBursts() {
    std::string text = PreferenceStore::instance().GetString(CURRENT_BURST_LIST_KEY, "");
    if (text.empty()) return std::nullopt;
    std::optional<JsonValue> parsed = JsonValue::TryParse(text);
    if (!parsed || !parsed->isObject()) return std::nullopt;
    const JsonValue& root = *parsed;
    BurstContainer container;
    container.hostAppTitle = root["hostAppTitle"].AsString();
    container.rawFreshInstall = root["rawFreshInstall"].AsLong();
    const JsonValue& bursts = root["currentBursts"];
    for (size_t i = 0; i < bursts.size(); ++i) {
        const JsonValue& o = bursts[i];
        BurstData b;
        b.burstAppTitle = o["burstAppTitle"].AsString();
        b.rawStart = o["rawStart"].AsLong();
        b.rawEnd = o["rawEnd"].AsLong();
        b.iconPath = o["iconPath"].AsString();
        b.iOsAppUrl = o["iOsAppUrl"].AsString();
        b.androidBundleId = o["androidBundleId"].AsString();
        container.currentBursts.push_back(std::move(b));
    }
    return container;
}
