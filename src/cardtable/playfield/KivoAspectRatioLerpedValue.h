#pragma once
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Reflect.h"

/// One value for one aspect ratio (the longer side over the shorter).
class KivoAspectRatioValue {
    CORVANE_STRUCT(KivoAspectRatioValue)
  public:
    float aspectRatio = 0;
    float value = 0;
    bool operator<(const KivoAspectRatioValue& o) const { return aspectRatio < o.aspectRatio; }
};

/// A number chosen by the screen's aspect ratio, interpolated between the nearest entries.
class KivoAspectRatioLerpedValue {
    CORVANE_STRUCT(KivoAspectRatioLerpedValue)
  public:
    std::vector<KivoAspectRatioValue> entries{KivoAspectRatioValue{}};

    /// By the rect's aspect ratio (0 when a side is 0).
    float GetValue(const Rect& rect) const;
    float GetValue(float aspectRatio) const;
};
