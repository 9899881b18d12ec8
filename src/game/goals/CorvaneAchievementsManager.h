#pragma once
#include "goals/achievements/TavoAchievementsManager.h"

/// The game's achievements: its toast waits for a round at the table.
class CorvaneAchievementsManager : public TavoAchievementsManager {
    CORVANE_OBJECT(CorvaneAchievementsManager, TavoAchievementsManager)
  public:
    void ShowAchievementsToast() override;
};
