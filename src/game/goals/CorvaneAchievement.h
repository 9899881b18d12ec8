#pragma once
#include "goals/achievements/TavoAchievement.h"

/// The game's lifetime achievement.
class CorvaneAchievement : public TavoAchievement {
    CORVANE_OBJECT(CorvaneAchievement, TavoAchievement)
};
