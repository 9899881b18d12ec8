#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"

class KivoSagaMapPropsDefinitions;
class Sprite;

/// The tints of a travel map's plain nodes, set per event in its map theme.
struct TravelEventsBaseNodeConfigData {
    CORVANE_STRUCT(TravelEventsBaseNodeConfigData)
  public:
    Color nodeBaseLockedColor = Color::white();
    Color nodeBaseUnlockedColor = Color::white();
};

/// The souvenir map's twin of the plain nodes' tints.
struct TravelSouvenirEventsBaseNodeConfigData {
    CORVANE_STRUCT(TravelSouvenirEventsBaseNodeConfigData)
  public:
    Color nodeBaseLockedColor = Color::white();
    Color nodeBaseUnlockedColor = Color::white();
};

/// Everything one travel or souvenir occurrence's map draws: node tints, the badge nodes' looks,
/// scenery, blocker picture and background tints. The twins differ in their tints' type and in
/// the node type their badge levels take.
template <class TBaseNodeConfig, KivoEventsHubSagaMapNodeButtonBase::NodeType BadgeNodeType>
class KivoTravelMapConfigData : public KivoEventsHubSagaMapConfigData {
  public:
    using KivoEventsHubSagaMapConfigData::KivoEventsHubSagaMapConfigData;

    TBaseNodeConfig baseNodeConfigData;
    std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> badgeNodeLevelConfigData;
    Shared<KivoSagaMapPropsDefinitions> propsDefinitions;
    int32_t propsPlacementSeed = 0;
    Shared<Sprite> blockerSprite;
    Color backgroundBaseColor = Color::white();
    Color backgroundGradientColor = Color::white();

    std::optional<std::string> GetSettingsEntryPoint() override { return "TravelSagaMap"; }
    /// Every level with a badge look becomes a badge node, whatever it was before.
    void UpdateSpecialNodeLocations() override {
        for (const auto& [level, look] : badgeNodeLevelConfigData) specialNodeLocations.Set(level, BadgeNodeType);
    }
    Shared<KivoEventsHubSagaMapBadgeNodeConfigData> GetBadgeNodeConfigIfAny(int displayedLevelNumber) override {
        auto found = badgeNodeLevelConfigData.find(displayedLevelNumber);
        return found == badgeNodeLevelConfigData.end() ? nullptr : found->second;
    }
    Shared<KivoSagaMapPropsDefinitions> GetPropsDefinitionsIfAny() override { return propsDefinitions; }
    int GetPropsPlacementSeed() override { return propsPlacementSeed; }
};

class KivoTravelEventsSagaMapConfigData
    : public KivoTravelMapConfigData<TravelEventsBaseNodeConfigData,
                                     KivoEventsHubSagaMapNodeButtonBase::NodeType::Badge> {
  public:
    using KivoTravelMapConfigData::KivoTravelMapConfigData;
};

class KivoTravelSouvenirEventsSagaMapConfigData
    : public KivoTravelMapConfigData<TravelSouvenirEventsBaseNodeConfigData,
                                     KivoEventsHubSagaMapNodeButtonBase::NodeType::TravelSouvenirBadge> {
  public:
    using KivoTravelMapConfigData::KivoTravelMapConfigData;
};
