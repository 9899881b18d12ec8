/*
 * Turns a list of per-layout ranges into one size for the current screen. The overload without
 * arguments reads the layout and the screen size, then leaves the choice of entry and the blending
 * to the other one.
 */
#include "events/framework/hub/spacing/KivoPlayfieldSpacingValues.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "ui/views/KivoUIManagerBase.h"

REFLECT_STRUCT(PlayfieldSpacingValue) {
    r.Field("targetLayout", &PlayfieldSpacingValue::targetLayout);
    r.Field("minValue", &PlayfieldSpacingValue::minValue);
    r.Field("maxValue", &PlayfieldSpacingValue::maxValue);
}

REFLECT(KivoPlayfieldSpacingValues) {
    r.Field("playfieldHorizontalSize", &KivoPlayfieldSpacingValues::playfieldHorizontalSize);
}

float KivoPlayfieldSpacingValues::GetPlayfieldHorizontalSize() const {
    return GetPlayfieldHorizontalSize(KivoUIManagerBase::currentLayout(), static_cast<float>(Camera::screenWidth()),
                                      static_cast<float>(Camera::screenHeight()));
}

float KivoPlayfieldSpacingValues::GetPlayfieldHorizontalSize(const KivoLayout& currentLayout, float screenWidth,
                                                             float screenHeight) const {
    if (playfieldHorizontalSize.empty()) return 0;
    // Starting from the last entry makes it the fallback when the loop finds no match.
    const PlayfieldSpacingValue* entry = &playfieldHorizontalSize.back();
    for (const PlayfieldSpacingValue& candidate : playfieldHorizontalSize) {
        if (KivoLayout::IsMatch(candidate.targetLayout, currentLayout)) {
            entry = &candidate;
            break;
        }
    }
    // Equal ends need no blending, so the screen's proportions don't matter.
    if (entry->minValue == entry->maxValue) return entry->minValue;
    constexpr float FOUR_THREE = 1.3333334f;
    constexpr float SIXTEEN_NINE = 1.7777778f;
    constexpr float SPAN = 0.44444442f;
    const float aspect = screenHeight > 0 ? screenWidth / screenHeight : 0;
    float t = 0;
    // At an aspect of 1.5, t is (1.5 - 1.3333) / 0.4444 = 0.375, so a range of 10 to 18 gives 13.
    // A screen height of 0 leaves t at 0 and yields minValue.
    if (aspect >= FOUR_THREE) t = std::clamp((std::min(aspect, SIXTEEN_NINE) - FOUR_THREE) / SPAN, 0.0f, 1.0f);
    return entry->minValue + (entry->maxValue - entry->minValue) * t;
}
