#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

/// A named points scheme: points per finishing place (index 0 = first; entries may be negative),
/// optionally one table per league tier.
class TavoLeaguesPointsDefinition : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesPointsDefinition, DataAsset)
  public:
    class InternalPointsDefinition : public DataAsset {
        CORVANE_OBJECT(InternalPointsDefinition, DataAsset)
      public:
        std::vector<int> pointsForGamePlacement;
    };

    std::string definitionId;
    std::vector<int> pointsForGamePlacement;
    std::vector<Shared<InternalPointsDefinition>> leaguesTierAlternatePointsForGamePlacement;

    /// The tier's own table; none past the list or for an empty entry.
    std::optional<std::vector<int>> GetAlternatePointsForLeaguesTier(int tier) const;
};
