#pragma once
#include "daily/streak/TavoDailyStreakManager.h"

/// Corvane's streak starts with the leagues: nothing is logged below the first league tier.
class CorvaneDailyStreakManager : public TavoDailyStreakManager {
    CORVANE_OBJECT(CorvaneDailyStreakManager, TavoDailyStreakManager)
  public:
    static constexpr int MINIMUM_LEAGUE_TIER = 1;
    bool ShouldAvoidLoggingStreakForCurrentDeal() override;
};
