#pragma once
#include <string>

#include "engine/scene/DataAsset.h"
#include "util/containers/KivoWeightedList.h"

enum class ChampionsBotPointsDistributionType { None = -1, General = 0, Chase = 1, Challenger = 2 };

/// The points a champions-tier computer participant gains, with its weight in the pick.
class ChampionsBotWeightedPoint : public KivoIWeightedItem {
    CORVANE_STRUCT(ChampionsBotWeightedPoint)
  public:
    int pointValue = 0;
    int _weight = 0;
    int weight() const override { return _weight; }
    bool operator==(const ChampionsBotWeightedPoint& o) const {
        return pointValue == o.pointValue && _weight == o._weight;
    }
};

/// Weighted point values for the champions tiers' computer participants.
class TavoLeaguesChampionsBotPointsDistributionConfig : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesChampionsBotPointsDistributionConfig, DataAsset)
  public:
    KivoWeightedList<ChampionsBotWeightedPoint> generalBotPointsDistributionWeights;
    KivoWeightedList<ChampionsBotWeightedPoint> challengerBotPointsDistributionWeights;

    /// General and Chase share the general list; an unknown type logs and answers an empty list.
    KivoWeightedList<ChampionsBotWeightedPoint> GetBotPointWeightsForBotType(
        ChampionsBotPointsDistributionType type) const;
};
