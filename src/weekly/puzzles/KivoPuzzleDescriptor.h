#pragma once
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/localization/LocString.h"
#include "weekly/puzzles/KivoPuzzleShape.h"

/// One puzzle of the collection: the table background whose picture it shows (and which it
/// unlocks when done), its grid and the part of the picture it crops.
class KivoPuzzleDescriptor : public DataAsset {
    CORVANE_OBJECT(KivoPuzzleDescriptor, DataAsset)
  public:
    /// The id the save keeps.
    int32_t uniqueId = 0;
    /// The unique id of the table background that this puzzle's picture is.
    int32_t imageCustomizationId = 0;
    Shared<KivoPuzzleShape> puzzleShape;
    LocString puzzleDescription;
    /// Height of the cropped part as a fraction of the picture's height.
    float cropSize = 1.0f;
    float cropCenterPositionX = 0.5f;
    float cropCenterPositionY = 0.5f;
    /// Only the cropping tool draws it.
    Color croppingToolBorderColor{0.0f, 0.0f, 0.0f, 0.8f};

    Vector2 cropCenterPosition() const { return Vector2(cropCenterPositionX, cropCenterPositionY); }
};
