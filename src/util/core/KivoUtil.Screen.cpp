/*
 * Measures the screen in inches, describes its safe area in several coordinate systems, and
 * relates camera distance to field of view. Physical size rests on the pixel density, which comes
 * from a model override, then the host, then a default. The tablet test builds on that size and on
 * the aspect ratio. Conversions to canvas units use the UI manager when there is one and otherwise
 * treat the canvas as the screen.
 */
#include <cmath>

#include "core/app/KivoGameManagerBase.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"

namespace {

// A flag of its own is needed because -1, meaning no override, is also a valid result of the check
// and must not trigger it again.
bool _dpiOverrideChecked = false;
float _dpiOverride = -1;
StaticReset::Registration reset{[] {
    _dpiOverrideChecked = false;
    _dpiOverride = -1;
}};

constexpr float RAD_TO_DEG = 57.29578f;
constexpr float DEG_TO_RAD = 0.017453292f;

float ScreenWidth() { return static_cast<float>(Camera::screenWidth()); }
float ScreenHeight() { return static_cast<float>(Camera::screenHeight()); }

// The canvas's scale over the screen, x and y.
// Without a UI manager the canvas is the screen, one pixel a unit.
Vector2 CanvasScaleFactor() {
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) return ui->GetCanvasScaleFactor();
    return {1, 1};
}

Vector2 CanvasSize() {
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) return ui->GetCanvasSize();
    return {ScreenWidth(), ScreenHeight()};
}

}  // namespace

float KivoUtil::GetOverrideScreenDPI() {
    if (!_dpiOverrideChecked) {
        std::string model = GetEngineDeviceModel();
        if (model == "iPhone12,1")
            _dpiOverride = 326;
        else if (model == "iPhone12,3" || model == "iPhone12,5")
            _dpiOverride = 458;
        else
            _dpiOverride = -1;
        _dpiOverrideChecked = true;
    }
    return _dpiOverride;
}

// The result is always above zero, which GetScreenVectorLengthInches relies on when it divides by
// it.
float KivoUtil::GetScreenDPI() {
    float overrideDpi = GetOverrideScreenDPI();
    if (overrideDpi > 0) return overrideDpi;
    Host* host = Host::instance();
    float dpi = host ? host->dpi() : 0;
    return dpi > 0 ? dpi : 240;
}

float KivoUtil::GetScreenVectorLengthInches(float x, float y) { return std::sqrt(x * x + y * y) / GetScreenDPI(); }

float KivoUtil::GetScreenDiagonal() { return GetScreenVectorLengthInches(ScreenWidth(), ScreenHeight()); }

// Divides the longer side by the shorter, so turning the device changes nothing and the ratio is
// at least 1. A screen with no size gives 0.
float KivoUtil::GetScreenAspectRatio() {
    float w = ScreenWidth(), h = ScreenHeight();
    float shorter = std::min(w, h), longer = std::max(w, h);
    return shorter > 0 ? longer / shorter : 0;
}

bool KivoUtil::IsDeviceTablet() {
    float diagonal = GetScreenDiagonal();
    // Squarer screens count as tablets from 5 inches, longer ones from 7. A screen of 2048 by 1536
    // has the ratio 1.33 and falls under the first limit; 1920 by 1080 has 1.78 and falls under
    // the second.
    return GetScreenAspectRatio() < 1.4f ? diagonal >= 5 : diagonal >= 7;
}

Rect KivoUtil::GetSafeAreaRect() { return SafeArea::screenSafeArea(); }

Rect KivoUtil::GetSafeAreaInWorldSpace() {
    Rect safe = GetSafeAreaRect();
    Vector3 centre{safe.x + safe.width / 2, safe.y + safe.height / 2, 0};
    // Without a game manager or its camera, the centre stays in screen coordinates.
    Vector3 world = centre;
    if (KivoGameManagerBase* manager = KivoGameManagerBase::instance().get(); manager && manager->gameCamera)
        world = manager->gameCamera->ScreenToWorldPoint(centre);
    return {world.x - safe.width / 2, world.y - safe.height / 2, safe.width, safe.height};
}

Rect KivoUtil::GetSafeAreaInUISpace() {
    Rect safe = GetSafeAreaRect();
    Vector2 scale = CanvasScaleFactor();
    // Screen pixels divided by the canvas scale give canvas units: 1080 pixels at a scale of 2 are
    // 540 units.
    return {safe.x / scale.x, safe.y / scale.y, safe.width / scale.x, safe.height / scale.y};
}

// Expects anchors stretched over the full canvas, because each offset is measured from the
// matching canvas corner. With a canvas of 1000 by 2000 and a safe area of {0, 100, 1000, 1800},
// the offsets are (0, 100) and (0, -100).
void KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(RectTransform& rectTransform) {
    Rect s = GetSafeAreaInUISpace();
    Vector2 c = CanvasSize();
    rectTransform.setOffsetMin({s.x, s.y});
    rectTransform.setOffsetMax({s.x + s.width - c.x, s.y + s.height - c.y});
}

bool KivoUtil::DeviceHasSafeArea() {
    Rect s = GetSafeAreaRect();
    // Compared with a small tolerance, since the values are floats.
    bool whole = std::abs(s.x) < 0.0001f && std::abs(s.y) < 0.0001f && std::abs(s.width - ScreenWidth()) < 0.0001f &&
                 std::abs(s.height - ScreenHeight()) < 0.0001f;
    return !whole;
}

Vector2 KivoUtil::GetDisplayedSize(const Image& image) {
    Rect r = image.rectTransform()->rect();
    Vector2 size{r.width, r.height};
    // Without a preserved aspect or a sprite, the image fills its rectangle.
    if (!image.preserveAspect() || !image.sprite()) return size;
    Rect picture = image.sprite()->rect();
    if (r.width > r.height)
        size.x = picture.width * (r.height / picture.height);
    else
        size.y = picture.height * (r.width / picture.width);
    return size;
}

float KivoUtil::CalculateCameraVerticalFieldOfView(float distance, float planeHeight) {
    // Half the height over the distance is the tangent of half the angle: a height of 10 at
    // distance 5 gives 2 * atan(1), or 90 degrees.
    return 2.0f * std::atan(planeHeight / (2.0f * distance)) * RAD_TO_DEG;
}

// The inverse of CalculateCameraVerticalFieldOfView, with the angle in degrees: 90 degrees and a
// height of 10 give 10 / (2 * tan(45°)) = 5.
float KivoUtil::CalculateCameraDistance(float verticalFieldOfView, float planeHeight) {
    return planeHeight / (2.0f * std::tan(verticalFieldOfView * DEG_TO_RAD / 2.0f));
}
