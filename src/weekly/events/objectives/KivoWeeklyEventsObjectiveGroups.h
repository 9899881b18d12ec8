/*
 * Declares a data asset that holds weekly goals in two levels, a list of groups with a list of
 * shared goals in each, and adds no behaviour.
 */
#pragma once
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "goals/model/KivoGoal.h"

/// Goals kept together for authoring the weekly objectives.
struct KivoWeeklyEventsObjectiveGroup {
    CORVANE_STRUCT(KivoWeeklyEventsObjectiveGroup)
  public:
    std::vector<Shared<KivoGoal>> objectives;
};

class KivoWeeklyEventsObjectiveGroups : public DataAsset {
    CORVANE_OBJECT(KivoWeeklyEventsObjectiveGroups, DataAsset)
  public:
    std::vector<KivoWeeklyEventsObjectiveGroup> objectiveGroups;
};
