#pragma once
#include "engine/base/Shared.h"
#include "engine/ui/Graphic.h"

/// A whole texture (a photo, a render target) on a canvas, with the part shown set by a UV
/// rectangle (which may scroll or repeat).
class RawImage : public Graphic {
    CORVANE_OBJECT(RawImage, Graphic)
  public:
    const Shared<Texture>& texture() const { return texture_; }
    void setTexture(Shared<Texture> t);
    const Rect& uvRect() const { return uvRect_; }
    void setUvRect(const Rect& r);
    /// Sizes the rectangle to the texture's shown pixels.
    void SetNativeSize();

    const Shared<Texture>& mainTexture() const override;

  protected:
    void PopulateMesh(UIMesh& mesh) override;

  private:
    Shared<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};
