#pragma once
#include <vector>

#include "goals/achievements/TavoAchievement.h"

/// Every achievement template, in the order the screen and the save list them.
class TavoAchievementsLibrary : public DataAsset {
    CORVANE_OBJECT(TavoAchievementsLibrary, DataAsset)
  public:
    std::vector<Shared<TavoAchievement>> _allAchievements;

    const std::vector<Shared<TavoAchievement>>& allAchievements() const { return _allAchievements; }

    /// A ready runtime copy of the template at that index; null out of range or when the template
    /// cannot be initialised.
    Shared<TavoAchievement> GetNewAchievementForIndex(int index) const;
    static Shared<TavoAchievement> CreateRuntimeAchievementFromTemplate(
        const Shared<TavoAchievement>& achievementTemplate);
};
