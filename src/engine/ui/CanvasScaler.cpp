/*
 * Turns a screen size and DPI into a scale factor and gives it to the root canvas, along with the
 * pixels per unit. Enabling runs Apply, which gets the number from ComputeScaleFactor. The fields
 * are plain, so changing one has no effect until Apply runs again.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

REFLECT(CanvasScaler) {
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    r.Field("referenceResolution", &CanvasScaler::referenceResolution);
    r.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    r.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    r.Field("scaleFactor", &CanvasScaler::scaleFactor);
    r.Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
    r.Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI);
    r.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
    switch (uiScaleMode) {
        case CanvasScaleMode::ConstantPixelSize:
            return scaleFactor > 0 ? scaleFactor : 1.0f;
        case CanvasScaleMode::ConstantPhysicalSize: {
            // A DPI of zero or less gives way to the fallback; 192 over a sprite DPI of 96 gives
            // 2.
            float d = dpi > 0 ? dpi : fallbackScreenDPI;
            return defaultSpriteDPI > 0 ? d / defaultSpriteDPI : 1.0f;
        }
        case CanvasScaleMode::ScaleWithScreenSize:
            break;
    }
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1,
          rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    // A side of zero would make the logarithm below infinite.
    float sw = std::max(1.0f, screen.x), sh = std::max(1.0f, screen.y);
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blended in log space so that a half match gives the geometric mean.
            float w = std::log2(sw / rw), h = std::log2(sh / rh);
            // With ratios 2 and 0.5, a half match blends 1 and -1 to 0: a factor of 1, where a
            // plain average gives 1.25.
            float m = Mathf::Clamp01(matchWidthOrHeight);
            return std::exp2(w + (h - w) * m);
        }
        // For a 2000 x 1000 screen and a 1000 x 1000 reference this gives 1, so the whole
        // reference fits; Shrink gives 2.
        case ScreenMatchMode::Expand:
            return std::min(sw / rw, sh / rh);
        case ScreenMatchMode::Shrink:
            return std::max(sw / rw, sh / rh);
    }
    return 1;
}

void CanvasScaler::Apply() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) return;
    canvas->setScaleFactor(ComputeScaleFactor(Canvas::screenSize(), Canvas::screenDpi()));
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::OnEnabled() { Apply(); }
