#pragma once
#include "engine/base/Math.h"

class Camera;
class KivoPlayfield;

/// Fits the table to the screen: keeps the visible world area (camera rect) and the size of one
/// card, and turns the UI's header, side panels and bottom bar into playfield margins. World units
/// are screen pixels; y points up.
class KivoPlayfieldPositioner {
  public:
    static constexpr float CARD_WIDTH_HEIGHT_RATIO = 0.6666667f;
    static constexpr float CARD_SHADOW_HEIGHT_PHONE = 1.109375f;
    static constexpr float CARD_SHADOW_HEIGHT_TABLET = 1.1022279f;
    static constexpr float CARD_SHADOW_WIDTH_HEIGHT_RATIO = 0.6806033f;
    static constexpr float MORE_SQUARE_CUTOFF = 1.6f;
    static constexpr float LANDSCAPE_QUICK_WINNING_ANIM_Y_OFFSET = 200.0f;
    /// The pixel-aligned rounding goes up from a screen whose smaller side is this wide.
    static constexpr float PIXEL_ALIGN_ROUND_UP_MIN_SIDE = 650.0f;

    KivoPlayfield* playfield = nullptr;
    Rect cameraRect;
    Rect cardRect;
    float cardScale = 0;
    /// The UI manager's bottom-bar height (canvas units) when the stacks were last laid out; -1 before.
    float laidOutBottomBarHeight = -1;

    explicit KivoPlayfieldPositioner(KivoPlayfield* owner) : playfield(owner) {}
    virtual ~KivoPlayfieldPositioner() = default;

    virtual Vector2 GetFloatingButtonOffset() { return Vector2{0, 0}; }
    virtual int GetFloatingButtonPivot() { return 1; }
    virtual void InitializeLayout() {}
    virtual void LayoutCardStacks() = 0;
    /// Asked every frame: the layout rests on something that has changed since it was made.
    virtual bool WantsLayoutAgain() { return false; }
    virtual Vector3 GetDealStartingPosition();
    virtual float GetToolbarToggleWorldYPosition();
    virtual float GetPlayfieldTopOffset();
    virtual float GetPlayfieldLeftOffset();
    virtual float GetPlayfieldRightOffset();
    virtual float GetPlayfieldBottomOffset();
    virtual Rect GetPlayfieldRect();
    virtual Vector2 GetCardPixelSizeForOrientation(Camera& camera, const Rect& forCameraRect);
    /// The card width in world units for a camera rect.
    virtual float CalculateCardWidth(const Rect& forCameraRect) = 0;
    virtual Rect ModifyPlayfieldRectForQuickWinningAnimation(Rect rect);

    bool IsPortrait() const { return cameraRect.width < cameraRect.height; }
    bool IsScreenMoreSquare() const;
    float GetHeaderButtonWidth();
    float GetCameraScaleFactor() const { return std::min(cameraRect.width, cameraRect.height) / 2048.0f; }
    Rect CalcCameraRect(const Camera& camera) const;
    void UpdateCameraOrthographicSize(Camera& camera);
    void SetCameraOrthographicSize(Camera& camera, float size);
    void CalculateCardRectAndScalerForPlayfield(const Rect& forCameraRect, float& scale, Rect& outCardRect);

    static float GetPixelAlignedCoord(float coord);
    static Vector3 GetPixelAlignedVector(Vector3 v);
    static Vector2 ConvertPlayfieldPointToScreenSpace(Vector2 p) { return {p.x, -p.y}; }
    float ConvertCanvasSpaceScalarToPlayfieldSpace(float s);
    float ConvertPlayfieldSpaceScalarToCanvasSpace(float s);

  protected:
    /// The UI manager's canvas height for the camera rect's orientation (the screen height without one).
    float CanvasHeightForOrientation();
};
