#pragma once
#include <cstdint>
#include <vector>

#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"

/// The souvenir map's blocker: it stands at the listed levels instead of every so many levels.
class KivoTravelSouvenirSagaMapBlockerDefinition : public KivoSagaMapBlockerDefinition {
  public:
    static constexpr const char* BLOCKED_NODES_KEY = "BlockedDeals";
    static constexpr const char* BLOCKER_NODES_DIVIDER = ",";

    std::vector<int32_t> blockedLevels;

    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Parts that are not whole numbers are dropped; order and range are left to the map.
    void LoadMyData(KivoIStorageReader& reader) override;
    /// The listed levels inside the map, each above the one kept before it.
    std::vector<int> GetBlockerLevelsForFiniteSagaMap(int totalNumLevels) override;
    /// The first listed level above `highestLevel`; -1 for none.
    int GetBlockerTargetLevel(int highestLevel) override;
    /// Rewarded videos can be shown and some level is listed.
    bool IsBlockerEnabled() override;
};
