#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Behaviour.h"

class Material;
class Sprite;

enum class SpriteDrawMode : uint8_t {
    Simple,  // the sprite at its own size (pixels / pixels per unit)
    Sliced,  // stretched to `size`, corners kept by the sprite's border
};
ENUM_NAMES(SpriteDrawMode, Simple, Sliced)
enum class SpriteMaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };
ENUM_NAMES(SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

/// Draws a sprite in the world at its node's transform, tinted, optionally nine-sliced, and
/// optionally shown only inside (or outside) the sprite masks drawn before it.
class SpriteRenderer : public Behaviour, public DrawSource {
    CORVANE_OBJECT(SpriteRenderer, Behaviour)
  public:
    Shared<Sprite> sprite;
    Color color = Color::white();
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// World size when sliced.
    Vector2 size{1, 1};
    bool flipX = false, flipY = false;
    /// Null: "Sprites/Default".
    Shared<Material> material;
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    /// Builds the quads in local space (four vertices each: bottom-left, top-left, top-right,
    /// bottom-right); empty without a sprite.
    void BuildLocalQuads(std::vector<DrawVertex>& out) const;

    int drawLayer() const override;
    void Draw(DrawContext& context) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Marks where masked sprites show: its sprite's opaque pixels (alpha above `alphaCutoff`),
/// drawn into the stencil only. Masks draw at their `sortingOrder` like sprites; sprites that
/// interact with masks should sort after them.
class SpriteMask : public Behaviour, public DrawSource {
    CORVANE_OBJECT(SpriteMask, Behaviour)
  public:
    Shared<Sprite> sprite;
    float alphaCutoff = 0.2f;
    int sortingOrder = -1000;

    int drawLayer() const override;
    void Draw(DrawContext& context) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
