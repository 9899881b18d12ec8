#pragma once
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"

class KivoEventsHubSagaMapDefinitions;
class KivoEventsHubSagaMapWorldSpaceController;
class KivoSagaMapBlockerDefinition;
class KivoSagaMapBlockerTheme;
class KivoSagaMapPropsDefinitions;
class Sprite;

/// The colours of a level map's path: unfilled beyond the current level, filled up to it.
struct MapPathConfigData {
    CORVANE_STRUCT(MapPathConfigData)
  public:
    Color pathBaseColor = Color::white();
    Color pathFillColor = Color::white();
};

/// The look of one badge node.
struct KivoEventsHubSagaMapBadgeNodeConfigData {
    CORVANE_STRUCT(KivoEventsHubSagaMapBadgeNodeConfigData)
  public:
    Shared<Sprite> badgeSprite;
    Shared<Sprite> badgeFillSprite;
    Color badgeLockedColor = Color::white();
    Color badgeUnlockedColor = Color::white();
    Shared<Sprite> badgeLockedSprite;
    Shared<Sprite> borderSprite;
    Color borderColor = Color::white();
    Shared<Sprite> shadowSprite;
};

/// One shown events-hub level map: its size, look, blocker and the levels whose node is not a
/// plain one. Built by the event manager that shows the map, which owns it; the holiday and
/// travel maps derive their own to answer badges, blocker themes and props.
class KivoEventsHubSagaMapConfigData {
  public:
    using NodeType = KivoEventsHubSagaMapNodeButtonBase::NodeType;

    KivoEventsHubSagaMapConfigData(Ref<KivoEventsHubSagaMapWorldSpaceController> sagaMapController,
                                   Shared<KivoEventsHubSagaMapDefinitions> sagaMapDefinitions,
                                   MapPathConfigData mapPathConfigData,
                                   Shared<KivoSagaMapBlockerDefinition> blockerDefinition, int totalNumLevels);
    virtual ~KivoEventsHubSagaMapConfigData();

    int totalNumLevels = 0;
    /// Read for the displayed level, the unlock transition and the scroll view.
    Ref<KivoEventsHubSagaMapWorldSpaceController> sagaMapController;
    Shared<KivoEventsHubSagaMapDefinitions> sagaMapDefinitions;
    MapPathConfigData mapPathConfigData;
    Shared<KivoSagaMapBlockerDefinition> blockerDefinition;
    /// Level number to node type, for the levels that are not `Normal`.
    OrderedMap<int, NodeType> specialNodeLocations;

    /// Names the map as the settings entry point of analytics; none here.
    virtual std::optional<std::string> GetSettingsEntryPoint() { return std::nullopt; }
    /// Fills `specialNodeLocations`.
    virtual void UpdateSpecialNodeLocations() {}
    virtual Shared<KivoEventsHubSagaMapBadgeNodeConfigData> GetBadgeNodeConfigIfAny(int displayedLevelNumber);
    virtual Shared<KivoSagaMapBlockerTheme> GetBlockerThemeIfAny();
    virtual Shared<KivoSagaMapPropsDefinitions> GetPropsDefinitionsIfAny();
    virtual int GetPropsPlacementSeed() { return 999; }

    /// The lowest level of that type above `levelNumber` (at or above it when inclusive); -1 for none.
    int GetNextNodeOfType(int levelNumber, NodeType nodeType, bool inclusive) const;
};
