#pragma once
#include "leagues/rematch/TavoLeaguesRematchManager.h"

/// The game's rematch: a game lost by the user's partnership that costs league points.
class CorvaneLeaguesRematchManager : public TavoLeaguesRematchManager {
  public:
    bool defaultInAppRematchValue() const override { return true; }
    bool IsLastGamePlayedALoss() const override;
    bool IsLastGamePlayedRematch() const override;
    bool IsCompletedGameEligibleForRematch() const override;
};
