#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class KivoISaveable;
class TavoBotParametersDataAsset;

/// What a computer seat plays with: the game's parameter object behind a parameter set.
using TavoIBotParameters = KivoISaveable;

/// The bot sets of one difficulty level.
class TavoLeaguesBotParameterCollection : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesBotParameterCollection, DataAsset)
  public:
    std::vector<Shared<TavoBotParametersDataAsset>> botsParameters;
};

/// An alternative bot track: one collection per difficulty level from level 0, replacing the tiers' sets.
class TavoLeaguesBotParameterOverride : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesBotParameterOverride, DataAsset)
  public:
    std::string id;
    std::vector<Shared<TavoLeaguesBotParameterCollection>> tierOverrides;
};
