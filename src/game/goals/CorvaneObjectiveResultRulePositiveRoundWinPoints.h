#pragma once
#include "goals/objective/TavoObjectiveResultRule.h"

/// The points the user's partnership scored in the round just finished; nothing for a round it
/// lost points in, or before any round has a result.
class CorvaneObjectiveResultRulePositiveRoundWinPoints : public TavoObjectiveResultRule {
    CORVANE_OBJECT(CorvaneObjectiveResultRulePositiveRoundWinPoints, TavoObjectiveResultRule)
  public:
    int CalculatePointsForObjectiveResult() override;
};
