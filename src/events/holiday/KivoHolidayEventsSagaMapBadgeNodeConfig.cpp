/*
 * Registers the fields of the two config structs with reflection, each under its member name, and
 * finds the look that belongs to a badge status. The lookup scans the reflected list from front to
 * back, so the list's order decides which of two entries with the same status wins.
 */
#include "events/holiday/KivoHolidayEventsSagaMapBadgeNodeConfig.h"

#include "core/logging/KivoLogger.h"

REFLECT_STRUCT(HolidayEventsSagaMapBadgeConfig) {
    using T = HolidayEventsSagaMapBadgeConfig;
    r.Field("badgeStatus", &T::badgeStatus);
    r.Field("mapBadgeBorderSprite", &T::mapBadgeBorderSprite);
    r.Field("mapBadgePathFillSprite", &T::mapBadgePathFillSprite);
    r.Field("mapBadgeLockedSprite", &T::mapBadgeLockedSprite);
    r.Field("mapBadgeBorderShadow", &T::mapBadgeBorderShadow);
    r.Field("badgeColor", &T::badgeColor);
    r.Field("badgeRecolorMode", &T::badgeRecolorMode);
    r.Field("shouldRecolorBorder", &T::shouldRecolorBorder);
}

REFLECT_STRUCT(HolidayEventsSagaMapBadgeNodeConfig) {
    using T = HolidayEventsSagaMapBadgeNodeConfig;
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

// The result points into sagaMapBadgeConfigs, so it is valid only while this config lives and the
// vector is not changed.
const HolidayEventsSagaMapBadgeConfig* HolidayEventsSagaMapBadgeNodeConfig::GetBadgeConfigForBadgeStatus(
    KivoHolidayEventBadgeStatus status) const {
    // NONE is searched for like any other status. An entry whose badgeStatus was left at its
    // default matches FirstBadge.
    for (const HolidayEventsSagaMapBadgeConfig& config : sagaMapBadgeConfigs)
        if (config.badgeStatus == status) return &config;
    // A miss for NONE is an expected answer, so it returns null without an error.
    if (status != KivoHolidayEventBadgeStatus::NONE)
        KivoLogger::LogErrorFormat(
            "Badge Config could not be found for badge status: {0}. Did you forget to assign it in the inspector?",
            status);
    return nullptr;
}
