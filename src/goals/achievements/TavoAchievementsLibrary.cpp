/*
 * Turns achievement templates into runtime copies: an index picks the template, the goal library
 * copies it, and only a copy that initialises is handed out.
 */
#include "goals/achievements/TavoAchievementsLibrary.h"

#include "goals/model/KivoGoalLibrary.h"

REFLECT(TavoAchievementsLibrary) { r.Field("allAchievements", &TavoAchievementsLibrary::_allAchievements); }

Shared<TavoAchievement> TavoAchievementsLibrary::GetNewAchievementForIndex(int index) const {
    if (index < 0 || index >= int(_allAchievements.size())) return nullptr;
    Shared<TavoAchievement> achievement = CreateRuntimeAchievementFromTemplate(_allAchievements[size_t(index)]);
    return achievement && achievement->Initialize() ? achievement : nullptr;
}

Shared<TavoAchievement> TavoAchievementsLibrary::CreateRuntimeAchievementFromTemplate(
    const Shared<TavoAchievement>& achievementTemplate) {
    Shared<KivoGoalBase> goal = KivoGoalLibrary::CreateRuntimeGoalFromTemplateBase(achievementTemplate);
    // The goal library hands back the base type; a copy that is not an achievement becomes null
    // here.
    return goal && dynamic_cast<TavoAchievement*>(goal.get()) ? goal.As<TavoAchievement>() : nullptr;
}
