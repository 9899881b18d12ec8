#pragma once
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UIMesh.h"

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;

/// Base of everything drawn on a canvas. A graphic builds its geometry in its rectangle's local
/// space when marked dirty and keeps it; the canvas it lies under places, batches and draws it
/// in hierarchy order (later siblings on top). A graphic with `raycastTarget` takes pointer
/// events for its node.
class Graphic : public Behaviour {
    CORVANE_OBJECT(Graphic, Behaviour)
  public:
    const Color& color() const { return color_; }
    void setColor(const Color& c);
    /// Null: the canvas's default UI material.
    const Shared<Material>& material() const { return material_; }
    void setMaterial(Shared<Material> m);
    /// Whether pointer ray casts stop at this graphic.
    bool raycastTarget = true;
    /// Grows (negative: shrinks) the ray-cast area: left, bottom, right, top.
    Vector4 raycastPadding{0, 0, 0, 0};

    RectTransform* rectTransform() const;
    /// The canvas this graphic draws on, or null when none lies above it.
    Canvas* canvas() const;
    /// Draw order inside its canvas after the last rebuild (higher is on top); -1 when not drawn.
    int depth() const { return depth_; }

    /// The texture the geometry samples (white by default).
    virtual const Shared<Texture>& mainTexture() const;
    /// Rebuild the geometry before the next draw.
    void SetVerticesDirty();
    /// Ask the layout above to measure again (the graphic's preferred size changed).
    void SetLayoutDirty();
    /// Whether the screen point hits this graphic (its rectangle; images may test alpha).
    virtual bool Raycast(Vector2 screenPoint, const Camera* camera) const;

    /// Fades the colour multiplier towards `target` over `duration` seconds (unscaled time when
    /// asked); buttons use it for their tint. Alpha is faded only with `useAlpha`.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// The multiplier of the running or finished cross-fade (white at rest).
    const Color& tint() const { return tint_; }

    // The canvas's side.
    /// Rebuilds the geometry if dirty; answers it.
    const UIMesh& mesh();
    bool verticesDirty() const { return verticesDirty_ || MeshOutdated(); }
    /// Changes whenever the mesh is built again; never the same for two builds of any graphics.
    uint64_t meshStamp() const { return meshStamp_; }
    void setDepth(int d) { depth_ = d; }
    /// Advances a running cross-fade; true while one runs.
    bool StepCrossFade(float deltaTime, float unscaledDeltaTime);

  protected:
    /// Fills `mesh` for the current rectangle, colour and tint (in local space).
    virtual void PopulateMesh(UIMesh& mesh);
    /// Whether the built mesh no longer matches what it samples (text whose glyphs moved in a
    /// cleared atlas), though nothing marked it dirty: it is built again before it is used.
    virtual bool MeshOutdated() const { return false; }
    /// The colour the vertices get: colour times tint.
    Color32 vertexColor() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnRectResized() override;
    void OnParentChanged() override;

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    Color fadeFrom_ = Color::white(), fadeTo_ = Color::white();
    float fadeTime_ = 0, fadeDuration_ = 0;
    bool fadeUnscaled_ = false, fading_ = false;
    Shared<Material> material_;
    UIMesh mesh_;
    bool verticesDirty_ = true;
    uint64_t meshStamp_ = 0;
    int depth_ = -1;
};
