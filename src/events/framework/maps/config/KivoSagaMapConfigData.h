#pragma once
#include <vector>

#include "engine/base/Shared.h"

class KivoSagaMapDefinitions;
class KivoWeeklyEventDefinition;
class KivoWeeklyEventResources;

/// One shown weekly level map: its size, the levels that carry a badge and its definitions.
/// The weekly scroller element picks each node's type from the badge and decoration lists.
class KivoSagaMapConfigData {
  public:
    KivoSagaMapConfigData(int totalNumLevels, std::vector<int> badgeObtainLevels,
                          Shared<KivoSagaMapDefinitions> sagaMapDefinitions);
    virtual ~KivoSagaMapConfigData();

    int totalNumLevels = 0;
    std::vector<int> badgeObtainLevels;
    Shared<KivoSagaMapDefinitions> sagaMapDefinitions;
};

/// The weekly map of the current weekly objective event: its definition (whose map theme gives
/// the colours), its pictures and the levels that reveal a decoration card.
class KivoSagaMapWeeklyEventsConfigData : public KivoSagaMapConfigData {
  public:
    KivoSagaMapWeeklyEventsConfigData(int totalNumLevels, std::vector<int> badgeObtainLevels,
                                      std::vector<int> decorationConfigs,
                                      Shared<KivoSagaMapDefinitions> sagaMapDefinitions,
                                      Shared<KivoWeeklyEventDefinition> weeklyEventDefinition,
                                      Shared<KivoWeeklyEventResources> eventResources);
    ~KivoSagaMapWeeklyEventsConfigData() override;

    Shared<KivoWeeklyEventDefinition> weeklyEventDefinition;
    Shared<KivoWeeklyEventResources> eventResources;
    std::vector<int> decorationConfigs;
};
