#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
ENUM_NAMES(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, Expand, Shrink };
ENUM_NAMES(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

/// Chooses the scale factor of the root canvas on its node from the screen size. With
/// ScaleWithScreenSize, the canvas is `referenceResolution` units across, matching the width
/// (0), the height (1) or a logarithmic blend between, so layouts keep their proportions on
/// every screen.
class CanvasScaler : public Behaviour {
    CORVANE_OBJECT(CanvasScaler, Behaviour)
  public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{2048, 2048};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    /// ConstantPixelSize: the factor itself.
    float scaleFactor = 1;
    /// ConstantPhysicalSize: units are points of this DPI.
    float defaultSpriteDPI = 96;
    float fallbackScreenDPI = 96;
    float referencePixelsPerUnit = 100;

    /// The factor for a screen of that size (pixels) and DPI.
    float ComputeScaleFactor(Vector2 screen, float dpi) const;
    /// Sets the canvas's factor for the current screen.
    void Apply();

  protected:
    void OnEnabled() override;
};
