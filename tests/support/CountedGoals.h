// A shipped objective goal whose header shows a count ("1/3") must count its progress towards its stat's
// target, not towards a single "done": checked over an event's goal templates.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/DataAsset.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderDisplay.h"

// Answers how many of the templates show a count; each of those is checked.
inline int ExpectCountedGoalsCountTowardsTheirTargets(const std::vector<Shared<KivoObjectiveGoal>>& templates) {
    auto stat = DataAsset::Load<KivoObjectiveHeaderDisplayBaseSO>("data/goals/objective/DisplayStat");
    EXPECT_TRUE(stat);
    int counted = 0;
    for (const Shared<KivoObjectiveGoal>& goalTemplate : templates) {
        EXPECT_TRUE(goalTemplate);
        if (!goalTemplate || !stat || goalTemplate->objectiveHeaderDisplaySO != stat) continue;
        ++counted;
        Shared<KivoObjectiveGoal> goal =
            Shared<KivoGoal>(KivoGoalLibrary::CreateRuntimeGoalFromTemplate(goalTemplate)).As<KivoObjectiveGoal>();
        EXPECT_TRUE(goal && !goal->stats.empty()) << goalTemplate->goalID();
        if (!goal || goal->stats.empty()) continue;
        EXPECT_EQ(goal->GetProgressMaxValue(), goal->stats[0]->GetGoalStatMaxProgress()) << goal->goalID();
    }
    return counted;
}
