/*
 * Turns screen and UI measurements into world geometry for the table. The camera's orthographic
 * size gives the visible rect, the UI's panels are scaled into that rect and cut off its edges,
 * and the card width supplied by a derived class is rounded to a pixel-friendly size. Nearly
 * everything here reads cameraRect, so the caller has to store a fresh one after each change of
 * camera or screen size.
 */
#include "cardtable/playfield/KivoPlayfieldPositioner.h"

#include <algorithm>
#include <cmath>

#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Camera.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "util/ui/KivoScreen.h"

namespace {
// Looks at the current screen on each call. A 640 x 1136 screen rounds down, a 750 x 1334 screen
// rounds up, and exactly 650 rounds up too.
bool RoundsDown() { return float(std::min(KivoScreen::width(), KivoScreen::height())) < 650.0f; }
KivoHeaderController* Header() {
    auto ui = KivoUIManager::instance();
    return ui ? ui->inGameHeader.get() : nullptr;
}
}  // namespace

// Centred horizontally, three quarters of a card below the visible area. For a card 300 high,
// centred on this point, the middle is 225 below the edge and the top still 75 below it, so the
// card starts out of sight.
Vector3 KivoPlayfieldPositioner::GetDealStartingPosition() {
    return {cameraRect.x + cameraRect.width / 2, cameraRect.y - 0.75f * cardRect.height, 0};
}

float KivoPlayfieldPositioner::GetToolbarToggleWorldYPosition() {
    const Rect r = GetPlayfieldRect();
    return r.y + r.height / 2;
}

// Asks for the canvas in the camera rect's orientation, which may differ from the screen's while a
// card is measured for the other one. A height of zero falls back to the screen.
float KivoPlayfieldPositioner::CanvasHeightForOrientation() {
    if (auto ui = KivoUIManager::instance()) {
        const float h = ui->GetCanvasSizeForOrientation(IsPortrait()).y;
        if (h > 0) return h;
    }
    return float(KivoScreen::height());
}

// Scales by the ratio of heights: with a camera rect 1920 high and a canvas 1280 high, 100 canvas
// units become 150 world units.
float KivoPlayfieldPositioner::ConvertCanvasSpaceScalarToPlayfieldSpace(float s) {
    const float canvasHeight = CanvasHeightForOrientation();
    return canvasHeight > 0 ? s * cameraRect.height / canvasHeight : 0.0f;
}

// Uses the current canvas size, not the one for the camera rect's orientation, so it reverses the
// conversion above only while both canvas heights agree.
float KivoPlayfieldPositioner::ConvertPlayfieldSpaceScalarToCanvasSpace(float s) {
    float canvasHeight = float(KivoScreen::height());
    if (auto ui = KivoUIManager::instance()) canvasHeight = ui->GetCanvasSize().y;
    return cameraRect.height > 0 ? s * canvasHeight / cameraRect.height : 0.0f;
}

float KivoPlayfieldPositioner::GetHeaderButtonWidth() {
    auto* header = Header();
    auto ui = KivoUIManager::instance();
    if (!header || !ui) return 0;
    const float canvasWidth = ui->GetCanvasSize().x;
    return canvasWidth > 0 ? header->GetHeaderButtonWidth() * cameraRect.width / canvasWidth : 0.0f;
}

float KivoPlayfieldPositioner::GetPlayfieldTopOffset() {
    auto* header = Header();
    return header ? ConvertCanvasSpaceScalarToPlayfieldSpace(header->GetTopPanelSize()) : 0.0f;
}

float KivoPlayfieldPositioner::GetPlayfieldLeftOffset() {
    auto* header = Header();
    return header ? ConvertCanvasSpaceScalarToPlayfieldSpace(header->GetLeftPanelSize()) : 0.0f;
}

float KivoPlayfieldPositioner::GetPlayfieldRightOffset() {
    auto* header = Header();
    return header ? ConvertCanvasSpaceScalarToPlayfieldSpace(header->GetRightPanelSize()) : 0.0f;
}

float KivoPlayfieldPositioner::GetPlayfieldBottomOffset() {
    auto ui = KivoUIManager::instance();
    return ui ? ConvertCanvasSpaceScalarToPlayfieldSpace(ui->GetBottomBarHeight()) : 0.0f;
}

// Cuts the four margins off the camera rect. With a rect from (-540, -960) sized 1080 x 1920, top
// 150, bottom 100 and no side panels, y becomes -860 and the height 810 + 860 = 1670.
Rect KivoPlayfieldPositioner::GetPlayfieldRect() {
    const float left = GetPlayfieldLeftOffset(), right = GetPlayfieldRightOffset();
    const float top = GetPlayfieldTopOffset(), bottom = GetPlayfieldBottomOffset();
    const float xMin = cameraRect.x + left, yMin = cameraRect.y + bottom;
    const float xMax = cameraRect.x + cameraRect.width - right, yMax = cameraRect.y + cameraRect.height - top;
    return Rect{xMin, yMin, xMax - xMin, yMax - yMin};
}

// Projects two points and subtracts them, which cancels the camera's position and leaves the size
// alone. The results go to locals, so cardRect and cardScale keep their values.
Vector2 KivoPlayfieldPositioner::GetCardPixelSizeForOrientation(Camera& camera, const Rect& forCameraRect) {
    float scale = 0;
    Rect card;
    CalculateCardRectAndScalerForPlayfield(forCameraRect, scale, card);
    const Vector3 far = camera.WorldToScreenPoint({card.width, card.height, 1});
    const Vector3 near = camera.WorldToScreenPoint({0, 0, 1});
    return {far.x - near.x, far.y - near.y};
}

// Only landscape is lowered, and the size stays. With a smaller side of 1024 the scale factor is
// 0.5 and the shift 100.
Rect KivoPlayfieldPositioner::ModifyPlayfieldRectForQuickWinningAnimation(Rect rect) {
    if (!IsPortrait()) rect.y -= LANDSCAPE_QUICK_WINNING_ANIM_Y_OFFSET * GetCameraScaleFactor();
    return rect;
}

// A 4:3 screen (1.33) counts as more square, 16:9 (1.78) doesn't. An empty rect gives false, and
// the check on the shorter side also avoids a division by zero.
bool KivoPlayfieldPositioner::IsScreenMoreSquare() const {
    const float longer = std::max(cameraRect.width, cameraRect.height);
    const float shorter = std::min(cameraRect.width, cameraRect.height);
    return shorter > 0 && longer / shorter < MORE_SQUARE_CUTOFF;
}

// The orthographic size is half the visible height. A size of 960 on a 1080 x 1920 screen gives a
// 1080 x 1920 rect centred on the origin.
Rect KivoPlayfieldPositioner::CalcCameraRect(const Camera& camera) const {
    const float h = 2 * camera.orthographicSize;
    const float screenH = float(KivoScreen::height());
    const float w = screenH > 0 ? h * float(KivoScreen::width()) / screenH : 0.0f;
    return Rect{-w / 2, -h / 2, w, h};
}

void KivoPlayfieldPositioner::UpdateCameraOrthographicSize(Camera& camera) {
    // Half the screen height makes one world unit equal one pixel, which the pixel rounding below
    // relies on. The manager is told only after the new size is in place.
    SetCameraOrthographicSize(camera, float(KivoScreen::height()) / 2);
    if (auto manager = KivoGameManagerBase::instance()) manager->HandleSupportGameCameras();
}

void KivoPlayfieldPositioner::SetCameraOrthographicSize(Camera& camera, float size) { camera.orthographicSize = size; }

// The scale is half the card height, rounded to a whole number, so the height is always an even
// whole number. A width of 250 gives 187.5: rounded up to 188, the card is 376 high and about
// 250.67 wide; rounded down to 187, it is 374 high and about 249.33 wide.
void KivoPlayfieldPositioner::CalculateCardRectAndScalerForPlayfield(const Rect& forCameraRect, float& scale,
                                                                     Rect& outCardRect) {
    const float w = CalculateCardWidth(forCameraRect);
    const float raw = w / 1.3333334f;
    scale = RoundsDown() ? std::floor(raw) : std::ceil(raw);
    const float width = 1.3333334f * scale, height = 2 * scale;
    outCardRect = Rect{-width / 2, -height / 2, width, height};
}

// Rounds towards one side, not towards zero: -10.5 becomes -11 on small screens and -10 on the
// others.
float KivoPlayfieldPositioner::GetPixelAlignedCoord(float coord) {
    return RoundsDown() ? std::floor(coord) : std::ceil(coord);
}

Vector3 KivoPlayfieldPositioner::GetPixelAlignedVector(Vector3 v) {
    return {GetPixelAlignedCoord(v.x), GetPixelAlignedCoord(v.y), v.z};
}
