/*
 * Registers the badge looks and animation timings for reflection, then answers queries about how a
 * badge node is drawn for a given status. Every query starts with a linear search of
 * sagaMapBadgeConfigs by status. Sprite queries go through ConfigOrFirst, which substitutes
 * another look when the status has none, while colour and recolour queries use the exact match
 * alone and otherwise answer white or false. Nothing is cached, so a change to the vector shows in
 * the next call.
 */
#include "events/travel/KivoTravelEventsSagaMapBadgeNodeConfig.h"

#include "core/logging/KivoLogger.h"

REFLECT_STRUCT(TravelEventsSagaMapBadgeConfig) {
    using T = TravelEventsSagaMapBadgeConfig;
    r.Field("badgeStatus", &T::badgeStatus);
    r.Field("mapBadgeBorderSprite", &T::mapBadgeBorderSprite);
    r.Field("mapBadgePathFillSprite", &T::mapBadgePathFillSprite);
    r.Field("mapBadgeLockedSprite", &T::mapBadgeLockedSprite);
    r.Field("mapBadgeBorderShadow", &T::mapBadgeBorderShadow);
    r.Field("badgeColor", &T::badgeColor);
    r.Field("badgeRecolorMode", &T::badgeRecolorMode);
    r.Field("shouldRecolorBorder", &T::shouldRecolorBorder);
}

REFLECT(KivoTravelEventsSagaMapBadgeNodeConfig) {
    using T = KivoTravelEventsSagaMapBadgeNodeConfig;
    r.Field("sagaMapBadgeConfigs", &T::sagaMapBadgeConfigs);
    r.Field("dimmerFadeInDuration", &T::dimmerFadeInDuration);
    r.Field("badgeFadeInDuration", &T::badgeFadeInDuration);
    r.Field("badgeAppearDuration", &T::badgeAppearDuration);
    r.Field("holdDuration", &T::holdDuration);
    r.Field("moveToTabDuration", &T::moveToTabDuration);
    r.Field("badgeFadeOutDuration", &T::badgeFadeOutDuration);
    r.Field("dimmerAlpha", &T::dimmerAlpha);
    r.Field("appearTweenElasticity", &T::appearTweenElasticity);
    r.Field("minimumBadgeScale", &T::minimumBadgeScale);
}

namespace {
// Null counts as "no recolour", so a true result also proves that config can be dereferenced;
// GetBadgeColorForStatus relies on this. With RecolorLocked, locked = true gives true and locked =
// false gives false; RecolorUnlocked is the reverse.
bool Recolors(const TravelEventsSagaMapBadgeConfig* config, bool locked) {
    if (!config) return false;
    switch (config->badgeRecolorMode) {
        case BadgeRecolorMode::RecolorBoth:
            return true;
        case BadgeRecolorMode::RecolorLocked:
            return locked;
        case BadgeRecolorMode::RecolorUnlocked:
            return !locked;
        // NoRecolor ends here, as does any mode value without a case of its own.
        default:
            return false;
    }
}
}  // namespace

// The result points into sagaMapBadgeConfigs, so it must not be kept across a change that can
// reallocate or reorder the vector.
const TravelEventsSagaMapBadgeConfig* KivoTravelEventsSagaMapBadgeNodeConfig::GetBadgeConfigForBadgeStatus(
    KivoTravelEventBadgeStatus status) const {
    // Iterating by reference matters because the element's address is returned; a copy would die
    // with the loop. If two entries share a status, the later one is never reached.
    for (const TravelEventsSagaMapBadgeConfig& config : sagaMapBadgeConfigs)
        if (config.badgeStatus == status) return &config;
    if (status != KivoTravelEventBadgeStatus::NONE)
        KivoLogger::LogErrorFormat(
            "Badge Config could not be found for badge status: {0}. Did you forget to assign it in the inspector?",
            status);
    return nullptr;
}

// "First" means the entry whose status is FirstBadge, wherever it sits in the vector, not element
// 0. The result is still null when no such entry exists, so callers must check it.
const TravelEventsSagaMapBadgeConfig* KivoTravelEventsSagaMapBadgeNodeConfig::ConfigOrFirst(
    KivoTravelEventBadgeStatus status) const {
    if (const TravelEventsSagaMapBadgeConfig* config = GetBadgeConfigForBadgeStatus(status)) return config;
    // Searching directly here, rather than calling GetBadgeConfigForBadgeStatus again, avoids a
    // second error log when FirstBadge is missing too.
    for (const TravelEventsSagaMapBadgeConfig& config : sagaMapBadgeConfigs)
        if (config.badgeStatus == KivoTravelEventBadgeStatus::FirstBadge) return &config;
    return nullptr;
}

Shared<Sprite> KivoTravelEventsSagaMapBadgeNodeConfig::GetBadgePathFillOutlineForStatus(
    KivoTravelEventBadgeStatus status) const {
    const TravelEventsSagaMapBadgeConfig* config = ConfigOrFirst(status);
    // Null can mean either that no look was found or that the look found has no sprite assigned.
    return config ? config->mapBadgePathFillSprite : nullptr;
}

Shared<Sprite> KivoTravelEventsSagaMapBadgeNodeConfig::GetBadgeBorderSpriteForStatus(
    KivoTravelEventBadgeStatus status) const {
    const TravelEventsSagaMapBadgeConfig* config = ConfigOrFirst(status);
    return config ? config->mapBadgeBorderSprite : nullptr;
}

Shared<Sprite> KivoTravelEventsSagaMapBadgeNodeConfig::GetBadgeLockedImageForStatus(
    KivoTravelEventBadgeStatus status) const {
    const TravelEventsSagaMapBadgeConfig* config = ConfigOrFirst(status);
    return config ? config->mapBadgeLockedSprite : nullptr;
}

Shared<Sprite> KivoTravelEventsSagaMapBadgeNodeConfig::GetBadgeBorderShadowForStatus(
    KivoTravelEventBadgeStatus status) const {
    const TravelEventsSagaMapBadgeConfig* config = ConfigOrFirst(status);
    return config ? config->mapBadgeBorderShadow : nullptr;
}

// With only a FirstBadge entry present, another status gets that entry's sprites but white here,
// because its badgeColor is not borrowed.
Color KivoTravelEventsSagaMapBadgeNodeConfig::GetBadgeColorForStatus(KivoTravelEventBadgeStatus status,
                                                                     bool locked) const {
    const TravelEventsSagaMapBadgeConfig* config = GetBadgeConfigForBadgeStatus(status);
    return Recolors(config, locked) ? config->badgeColor : Color::white();
}

// The border depends on shouldRecolorBorder alone: neither badgeRecolorMode nor the locked state
// plays a part, though the tint is the same badgeColor the badge uses.
Color KivoTravelEventsSagaMapBadgeNodeConfig::GetBorderColorForStatus(KivoTravelEventBadgeStatus status) const {
    const TravelEventsSagaMapBadgeConfig* config = GetBadgeConfigForBadgeStatus(status);
    return config && config->shouldRecolorBorder ? config->badgeColor : Color::white();
}

// Ask this rather than comparing the colour with white, since a look may recolour with a
// badgeColor that is itself white.
bool KivoTravelEventsSagaMapBadgeNodeConfig::ShouldRecolorBadge(KivoTravelEventBadgeStatus status, bool locked) const {
    return Recolors(GetBadgeConfigForBadgeStatus(status), locked);
}

bool KivoTravelEventsSagaMapBadgeNodeConfig::ShouldRecolorBorder(KivoTravelEventBadgeStatus status) const {
    const TravelEventsSagaMapBadgeConfig* config = GetBadgeConfigForBadgeStatus(status);
    return config && config->shouldRecolorBorder;
}
