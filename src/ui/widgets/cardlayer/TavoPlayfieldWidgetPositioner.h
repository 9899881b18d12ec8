#pragma once
#include "cardtable/playfield/KivoAspectRatioLerpedValue.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

/// Where a floating widget sits on the playfield: a corner, offsets in card heights and a scale,
/// each chosen by the screen's aspect ratio.
class TavoPlayfieldWidgetPositionerParameters {
    CORVANE_STRUCT(TavoPlayfieldWidgetPositionerParameters)
  public:
    enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

    Corner widgetCorner = Corner::UpperLeft;
    KivoAspectRatioLerpedValue widgetAnchorX;
    KivoAspectRatioLerpedValue widgetAnchorY;
    KivoAspectRatioLerpedValue widgetScale;
};
ENUM_NAMES(TavoPlayfieldWidgetPositionerParameters::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)

/// Pins its widget to a corner of the playfield by the widget's anchors.
class TavoPlayfieldWidgetPositioner : public Behaviour {
    CORVANE_OBJECT(TavoPlayfieldWidgetPositioner, Behaviour)
  public:
    /// Rects are x, y, width, height with y upward, in world units.
    void PositionWithParameters(const TavoPlayfieldWidgetPositionerParameters& parameters, const Rect& cameraRect,
                                const Rect& playfieldRect, const Rect& cardRect);
};
