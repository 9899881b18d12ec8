#pragma once
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"

/// A value per claimed level: the listed values first, then a steady increase past the list,
/// optionally capped.
class TavoAchievementCurve : public DataAsset {
    CORVANE_OBJECT(TavoAchievementCurve, DataAsset)
  public:
    std::vector<int> valuesPerTimesClaimed;
    int valueIncreasePerExtraClaimCount = 0;
    bool useValueCap = false;
    int valueCap = 0;

    /// 0 for a negative count. ArgumentException for an empty list: a curve needs a first value.
    int GetValue(int claimCount) const;
};
