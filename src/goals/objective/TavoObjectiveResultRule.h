#pragma once
#include "engine/scene/DataAsset.h"

/// Works out how many points one success of a repeatable objective is worth. The base gives one.
class TavoObjectiveResultRule : public DataAsset {
    CORVANE_OBJECT(TavoObjectiveResultRule, DataAsset)
  public:
    virtual int CalculatePointsForObjectiveResult() { return 1; }
};
