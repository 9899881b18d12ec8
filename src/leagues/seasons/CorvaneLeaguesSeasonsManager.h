#pragma once
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"

/// The game's seasons: off unless the remote configuration turns them on.
class CorvaneLeaguesSeasonsManager : public TavoLeaguesSeasonsManager {
  public:
    bool defaultInAppSeasonsValue() const override { return false; }
};
