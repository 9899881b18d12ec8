#pragma once
#include "leagues/rematch/TavoLeaguesRematchManager.h"

/// The game's rematch: a game lost by the user's partnership that costs league points.
class CorvaneLeaguesRematchManager : public TavoLeaguesRematchManager {
  public:
    // Set by a rematch; the table's game-start sequence clears it once it has played its greeting.
    bool needsToEmoteInDealForRematch = false;

    bool defaultInAppRematchValue() const override { return true; }
    bool IsLastGamePlayedALoss() const override;
    bool IsLastGamePlayedRematch() const override;
    bool IsCompletedGameEligibleForRematch() const override;
    void TriggerRematch(std::function<void()> completion) override;
};
