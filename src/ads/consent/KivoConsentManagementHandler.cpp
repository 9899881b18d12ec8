/*
 * Answers a consent start at once, without reading the configuration it is given, and loads the
 * referenced assets on first request. Each loaded asset stays in a member of the handler, so later
 * requests reuse it.
 */
#include "ads/consent/KivoConsentManagementHandler.h"

#include "analytics/consent/ConsentManagementConfig.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoConsentManagementHandler) {
    r.Field("consentConfigReference", &KivoConsentManagementHandler::consentConfigReference);
    r.Field("treasureDataDatabaseSchemes", &KivoConsentManagementHandler::treasureDataDatabaseSchemes);
    r.Field("treasureDataTableSchemes", &KivoConsentManagementHandler::treasureDataTableSchemes);
}

void KivoConsentManagementHandler::Initialize(const Shared<ConsentManagementConfig>&, Action onInitialized,
                                              Action onConsentGiven) {
    // Initialization is reported before consent, and either callback may be unset.
    if (onInitialized) onInitialized();
    if (onConsentGiven) onConsentGiven();
}

Shared<ConsentManagementConfig> KivoConsentManagementHandler::GetConfig() {
    if (!consentConfig && consentConfigReference.IsSet())
        consentConfig = GetConfigFromStringBackedAsset<ConsentManagementConfig>(&consentConfigReference);
    return consentConfig;
}

std::optional<std::string> KivoConsentManagementHandler::GetPlatformSchemeString(
    const KivoStringBackedAsset& reference, Shared<KivoPlatformSchemeStrings>& cache) {
    // Each reference needs a cache of its own, because a filled cache is returned without looking
    // at the reference. A load that yields nothing leaves the cache empty, so the next call tries
    // again.
    if (!cache && reference.IsSet()) cache = reference.LoadFromResources<KivoPlatformSchemeStrings>();
    if (!cache) return std::nullopt;
    return cache->value();
}

std::optional<std::string> KivoConsentManagementHandler::GetTreasureDataDatabaseString() {
    return GetPlatformSchemeString(treasureDataDatabaseSchemes, treasureDataDatabaseConfig);
}

std::optional<std::string> KivoConsentManagementHandler::GetTreasureDataTableString() {
    return GetPlatformSchemeString(treasureDataTableSchemes, treasureDataTableConfig);
}

// The callback is taken by value, so the coroutine keeps its own copy through the wait.
Task KivoConsentManagementHandler::DelayConsentGivenCallback(Action onConsentGiven) {
    co_await Seconds(0.5f, TimeBase::Game);
    if (onConsentGiven) onConsentGiven();
}
