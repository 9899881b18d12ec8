/*
 * Exposes two weighted point lists to the reflection system and picks one of them by bot type.
 * Reflection reads and writes the plain vector inside each weighted list, so the stored data holds
 * just the entries.
 */
#include "leagues/difficulty/TavoLeaguesChampionsBotPointsDistributionConfig.h"

#include "core/logging/KivoLogger.h"
#include "engine/scene/Reflect.h"

REFLECT_STRUCT(ChampionsBotWeightedPoint) {
    r.Field("pointValue", &ChampionsBotWeightedPoint::pointValue);
    r.Field("_weight", &ChampionsBotWeightedPoint::_weight);
}

REFLECT(TavoLeaguesChampionsBotPointsDistributionConfig) {
    using C = TavoLeaguesChampionsBotPointsDistributionConfig;
    using Points = std::vector<ChampionsBotWeightedPoint>;
    r.Property(
        "generalBotPointsDistributionWeights", [](const C& c) { return c.generalBotPointsDistributionWeights.list; },
        [](C& c, Points v) { c.generalBotPointsDistributionWeights.list = std::move(v); });
    r.Property(
        "challengerBotPointsDistributionWeights",
        [](const C& c) { return c.challengerBotPointsDistributionWeights.list; },
        [](C& c, Points v) { c.challengerBotPointsDistributionWeights.list = std::move(v); });
}

// The list is returned by value, which lets the error path answer with an empty one. Callers must
// therefore be ready for a list with nothing to pick from.
KivoWeightedList<ChampionsBotWeightedPoint>
TavoLeaguesChampionsBotPointsDistributionConfig::GetBotPointWeightsForBotType(
    ChampionsBotPointsDistributionType type) const {
    switch (type) {
        case ChampionsBotPointsDistributionType::General:
        case ChampionsBotPointsDistributionType::Chase:
            return generalBotPointsDistributionWeights;
        case ChampionsBotPointsDistributionType::Challenger:
            return challengerBotPointsDistributionWeights;
        default:
            break;
    }
    // None (-1) has no case of its own and arrives here through the default, as does a number
    // outside the enum, such as 3, which is logged as "Unknown".
    const char* name = type == ChampionsBotPointsDistributionType::None ? "None" : "Unknown";
    KivoLogger::LogErrorFormat("Unable to find placement weight data for {0} !", name);
    return {};
}
