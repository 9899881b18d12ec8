/*
 * Registers the points schemes and their per-tier tables with the engine's reflection, and looks
 * up a tier's own table.
 */
#include "leagues/points/TavoLeaguesPointsDefinition.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoLeaguesInternalPointsDefinition) {
    r.Field("pointsForGamePlacement", &TavoLeaguesInternalPointsDefinition::pointsForGamePlacement);
}

REFLECT(TavoLeaguesPointsDefinition) {
    r.Field("definitionId", &TavoLeaguesPointsDefinition::definitionId);
    r.Field("pointsForGamePlacement", &TavoLeaguesPointsDefinition::pointsForGamePlacement);
    r.Field("leaguesTierAlternatePointsForGamePlacement",
            &TavoLeaguesPointsDefinition::leaguesTierAlternatePointsForGamePlacement);
}

// The tier is a zero-based index: with three entries, tiers 0 to 2 may have a table and tier 3
// gets none.
std::optional<std::vector<int>> TavoLeaguesPointsDefinition::GetAlternatePointsForLeaguesTier(int tier) const {
    if (tier < 0 || tier >= static_cast<int>(leaguesTierAlternatePointsForGamePlacement.size())) return std::nullopt;
    const auto& entry = leaguesTierAlternatePointsForGamePlacement[static_cast<size_t>(tier)];
    // A null or empty entry lets a scheme skip one tier without shifting the tiers after it.
    if (!entry || entry->pointsForGamePlacement.empty()) return std::nullopt;
    return entry->pointsForGamePlacement;
}
