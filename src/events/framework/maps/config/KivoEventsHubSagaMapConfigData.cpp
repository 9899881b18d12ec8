/*
 * Holds what one events-hub map needs to be drawn, and answers where the next special node lies.
 * The base class gives null for badge looks, blocker themes and props, so users must accept null,
 * and derived maps override those queries. specialNodeLocations starts empty and is filled by an
 * override of UpdateSpecialNodeLocations; until then GetNextNodeOfType finds nothing.
 */
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"

#include "engine/render/Sprite.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/config/KivoSagaMapBlockerTheme.h"

REFLECT_STRUCT(MapPathConfigData) {
    r.Field("pathBaseColor", &MapPathConfigData::pathBaseColor);
    r.Field("pathFillColor", &MapPathConfigData::pathFillColor);
}

REFLECT_STRUCT(KivoEventsHubSagaMapBadgeNodeConfigData) {
    using C = KivoEventsHubSagaMapBadgeNodeConfigData;
    r.Field("badgeSprite", &C::badgeSprite);
    r.Field("badgeFillSprite", &C::badgeFillSprite);
    r.Field("badgeLockedColor", &C::badgeLockedColor);
    r.Field("badgeUnlockedColor", &C::badgeUnlockedColor);
    r.Field("badgeLockedSprite", &C::badgeLockedSprite);
    r.Field("borderSprite", &C::borderSprite);
    r.Field("borderColor", &C::borderColor);
    r.Field("shadowSprite", &C::shadowSprite);
}

KivoEventsHubSagaMapConfigData::KivoEventsHubSagaMapConfigData(
    Ref<KivoEventsHubSagaMapWorldSpaceController> sagaMapController_,
    Shared<KivoEventsHubSagaMapDefinitions> sagaMapDefinitions_, MapPathConfigData mapPathConfigData_,
    Shared<KivoSagaMapBlockerDefinition> blockerDefinition_, int totalNumLevels_)
    : totalNumLevels(totalNumLevels_),
      sagaMapController(std::move(sagaMapController_)),
      sagaMapDefinitions(std::move(sagaMapDefinitions_)),
      mapPathConfigData(mapPathConfigData_),
      blockerDefinition(std::move(blockerDefinition_)) {}

KivoEventsHubSagaMapConfigData::~KivoEventsHubSagaMapConfigData() = default;

Shared<KivoEventsHubSagaMapBadgeNodeConfigData> KivoEventsHubSagaMapConfigData::GetBadgeNodeConfigIfAny(int) {
    return nullptr;
}
Shared<KivoSagaMapBlockerTheme> KivoEventsHubSagaMapConfigData::GetBlockerThemeIfAny() { return nullptr; }
Shared<KivoSagaMapPropsDefinitions> KivoEventsHubSagaMapConfigData::GetPropsDefinitionsIfAny() { return nullptr; }

// Goes through the whole map and keeps the smallest match, so the result does not depend on the
// map's order. With one type at 5, 10 and 15, asking from 10 gives 10 when inclusive and 15 when
// not; from 16 it gives -1. Since a negative best means nothing found yet, level numbers must not
// be negative.
int KivoEventsHubSagaMapConfigData::GetNextNodeOfType(int levelNumber, NodeType nodeType, bool inclusive) const {
    int best = -1;
    for (const auto& [level, type] : specialNodeLocations) {
        if (type != nodeType) continue;
        if (level < levelNumber || (level == levelNumber && !inclusive)) continue;
        if (best < 0 || level < best) best = level;
    }
    return best;
}
