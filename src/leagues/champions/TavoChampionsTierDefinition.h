#pragma once
#include <string>

#include "leagues/config/TavoLeaguesTierDefinition.h"

/// A tier of the open-ended top of the ladder, above the base tiers. Its numeral counts down, so
/// the first champions tier carries the largest one and the last "I".
class TavoChampionsTierDefinition : public TavoLeaguesTierDefinition {
    CORVANE_OBJECT(TavoChampionsTierDefinition, TavoLeaguesTierDefinition)
  public:
    /// In the weekly mode, how many of the top ranks move up when a week ends.
    int numPromotingParticipants = 0;
    /// The place among the champions tiers, from 1.
    int tierNumber = 0;

    std::string GetChampionsTierNumeral() const;
};
