#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

/// One tier's own points table.
class TavoLeaguesInternalPointsDefinition : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesInternalPointsDefinition, DataAsset)
  public:
    std::vector<int> pointsForGamePlacement;
};

/// A named points scheme: points per finishing place (index 0 = first; entries may be negative),
/// optionally one table per league tier.
class TavoLeaguesPointsDefinition : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesPointsDefinition, DataAsset)
  public:
    using InternalPointsDefinition = TavoLeaguesInternalPointsDefinition;

    std::string definitionId;
    std::vector<int> pointsForGamePlacement;
    std::vector<Shared<InternalPointsDefinition>> leaguesTierAlternatePointsForGamePlacement;

    /// The tier's own table; none past the list or for an empty entry.
    std::optional<std::vector<int>> GetAlternatePointsForLeaguesTier(int tier) const;
};
