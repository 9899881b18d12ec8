/*
 * Carries the data of one weekly map from whoever builds it to whoever shows it, with no logic
 * beyond storing it. The base class keeps the size, badge levels and definitions, and the weekly
 * class adds the event, its pictures and the decoration levels. Lists and shared pointers are
 * taken by value and moved into place.
 */
#include "events/framework/maps/config/KivoSagaMapConfigData.h"

#include "events/framework/maps/config/KivoSagaMapDefinitions.h"

KivoSagaMapConfigData::KivoSagaMapConfigData(int totalNumLevels_, std::vector<int> badgeObtainLevels_,
                                             Shared<KivoSagaMapDefinitions> sagaMapDefinitions_)
    : totalNumLevels(totalNumLevels_),
      badgeObtainLevels(std::move(badgeObtainLevels_)),
      sagaMapDefinitions(std::move(sagaMapDefinitions_)) {}

KivoSagaMapConfigData::~KivoSagaMapConfigData() = default;

// The first three stored values go to the base constructor; the parameters moved from are empty
// afterwards and must not be read in a body added here.
KivoSagaMapWeeklyEventsConfigData::KivoSagaMapWeeklyEventsConfigData(
    int totalNumLevels_, std::vector<int> badgeObtainLevels_, std::vector<int> decorationConfigs_,
    Shared<KivoSagaMapDefinitions> sagaMapDefinitions_, Shared<KivoWeeklyEventDefinition> weeklyEventDefinition_,
    Shared<KivoWeeklyEventResources> eventResources_)
    : KivoSagaMapConfigData(totalNumLevels_, std::move(badgeObtainLevels_), std::move(sagaMapDefinitions_)),
      weeklyEventDefinition(std::move(weeklyEventDefinition_)),
      eventResources(std::move(eventResources_)),
      decorationConfigs(std::move(decorationConfigs_)) {}

// The weekly event's definition and pictures are the weekly folder's; held here without their headers.
KivoSagaMapWeeklyEventsConfigData::~KivoSagaMapWeeklyEventsConfigData() = default;
