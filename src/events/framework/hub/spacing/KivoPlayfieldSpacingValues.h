#pragma once
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "ui/views/KivoLayout.h"

/// One layout's value: `minValue` on a screen of 4:3 or narrower, `maxValue` at 16:9 or wider.
struct PlayfieldSpacingValue {
    CORVANE_STRUCT(PlayfieldSpacingValue)
  public:
    KivoLayout targetLayout;
    float minValue = 0;
    float maxValue = 0;
};

/// A size that follows the device layout and the screen's proportions; the level maps size their
/// cameras by the horizontal playfield size.
class KivoPlayfieldSpacingValues : public DataAsset {
    CORVANE_OBJECT(KivoPlayfieldSpacingValues, DataAsset)
  public:
    std::vector<PlayfieldSpacingValue> playfieldHorizontalSize;

    /// The first entry matching the UI manager's layout (else the last), blended by the screen's
    /// aspect between 4:3 and 16:9; 0 without entries.
    float GetPlayfieldHorizontalSize() const;
    /// The same for a given layout and screen, in pixels.
    float GetPlayfieldHorizontalSize(const KivoLayout& currentLayout, float screenWidth, float screenHeight) const;
};
