/*
 * Turns an aspect ratio into a number by interpolating linearly between the two configured entries
 * around it. Ratios below the first entry or beyond the last take that entry's value, so nothing
 * is extrapolated.
 */
#include "cardtable/playfield/KivoAspectRatioLerpedValue.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/scene/Reflect.h"

REFLECT_STRUCT(KivoAspectRatioValue) {
    r.Field("aspectRatio", &KivoAspectRatioValue::aspectRatio);
    r.Field("value", &KivoAspectRatioValue::value);
}

REFLECT_STRUCT(KivoAspectRatioLerpedValue) { r.Field("entries", &KivoAspectRatioLerpedValue::entries); }

float KivoAspectRatioLerpedValue::GetValue(const Rect& rect) const {
    const float longer = std::max(rect.width, rect.height);
    const float shorter = std::min(rect.width, rect.height);
    // A zero side gives ratio 0 instead of a division by zero; positive sides give at least 1,
    // whatever the orientation.
    return GetValue(longer == 0 || shorter == 0 ? 0.0f : longer / shorter);
}

float KivoAspectRatioLerpedValue::GetValue(float aspectRatio) const {
    if (entries.empty()) {
        KivoLogger::LogError("KivoAspectRatioLerpedValue - Attempted to get a value without any entries");
        return 0;
    }
    // Entries may be listed in any order, and this const method leaves them so by sorting a copy.
    std::vector<KivoAspectRatioValue> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end());
    if (sorted.size() == 1 || aspectRatio < sorted.front().aspectRatio) return sorted.front().value;
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].aspectRatio <= aspectRatio) continue;
        const auto& low = sorted[i - 1];
        const auto& high = sorted[i];
        if (high.aspectRatio == low.aspectRatio) return high.value;
        // With entries (1.5, 10) and (2.0, 20), ratio 1.75 gives t = 0.5 and the result 15.
        const float t = std::clamp((aspectRatio - low.aspectRatio) / (high.aspectRatio - low.aspectRatio), 0.0f, 1.0f);
        return low.value + (high.value - low.value) * t;
    }
    return sorted.back().value;
}
