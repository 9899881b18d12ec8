/*
 * Turns a zero-based claim count into a value, by lookup while the list lasts and by linear growth
 * after it.
 */
#include "goals/achievements/TavoAchievementCurve.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/base/Format.h"

REFLECT(TavoAchievementCurve) {
    r.Field("valuesPerTimesClaimed", &TavoAchievementCurve::valuesPerTimesClaimed);
    r.Field("valueIncreasePerExtraClaimCount", &TavoAchievementCurve::valueIncreasePerExtraClaimCount);
    r.Field("useValueCap", &TavoAchievementCurve::useValueCap);
    r.Field("valueCap", &TavoAchievementCurve::valueCap);
}

// With values 10, 25, 50 and an increase of 20, count 1 gives 25, count 3 gives 70 and count 4
// gives 90.
int TavoAchievementCurve::GetValue(int claimCount) const {
    if (claimCount < 0) return 0;
    const int n = int(valuesPerTimesClaimed.size());
    if (claimCount < n) return valuesPerTimesClaimed[size_t(claimCount)];
    if (n == 0) throw ArgumentException(Format("The achievement curve {0} has no values", name()));
    // Wide arithmetic: a long run of claims must not wrap into a small requirement.
    long long v = (long long)valuesPerTimesClaimed.back() +
                  (long long)valueIncreasePerExtraClaimCount * (long long)(claimCount - n + 1);
    // The cap applies only past the list; listed values have already been returned uncapped.
    if (useValueCap) v = std::min<long long>(v, valueCap);
    return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
