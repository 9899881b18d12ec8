#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"

class Sprite;

enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
ENUM_NAMES(ImageType, Simple, Sliced, Tiled, Filled)
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
/// Where a fill starts. Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial90:
/// the corner BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3. Radial180 and Radial360:
/// the edge Bottom 0, Left 1, Top 2, Right 3.
enum class FillOrigin : uint8_t { Origin0, Origin1, Origin2, Origin3 };

/// A sprite on a canvas: stretched (simple), nine-sliced with fixed borders, tiled, or partly
/// filled along a line or around a centre (bars, timers). Reports the sprite's size as its
/// preferred size.
class Image : public Graphic, public LayoutSource {
    CORVANE_OBJECT(Image, Graphic)
  public:
    const Shared<Sprite>& sprite() const { return sprite_; }
    void setSprite(Shared<Sprite> s);
    /// Shown while a button is pressed or disabled with sprite swap (the Selectable sets it).
    const Shared<Sprite>& overrideSprite() const;
    void setOverrideSprite(Shared<Sprite> s);

    ImageType type() const { return type_; }
    void setType(ImageType t);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on);
    /// Sliced and tiled: draw the centre.
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool on);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m);
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin);
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on);
    /// Scales the sprite's borders (sliced) and tiles.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void setPixelsPerUnitMultiplier(float m);
    /// Ray casts hit only where the sprite's alpha is at least this (0: the whole rectangle).
    float alphaHitTestMinimumThreshold = 0;

    /// Sizes the rectangle to the sprite's pixel size (in canvas units).
    void SetNativeSize();

    const Shared<Texture>& mainTexture() const override;
    bool Raycast(Vector2 screenPoint, const Camera* camera) const override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

  protected:
    void PopulateMesh(UIMesh& mesh) override;

  private:
    const Sprite* activeSprite() const;
    float spritePixelsPerUnit() const;
    void SimpleMesh(UIMesh& mesh, const Rect& r);
    void SlicedMesh(UIMesh& mesh, const Rect& r);
    void TiledMesh(UIMesh& mesh, const Rect& r);
    void FilledMesh(UIMesh& mesh, const Rect& r);
    Rect DrawingRect() const;

    Shared<Sprite> sprite_, overrideSprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    float pixelsPerUnitMultiplier_ = 1;
};
