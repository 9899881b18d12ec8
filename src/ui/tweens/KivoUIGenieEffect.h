#pragma once
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class Camera;
class Canvas;
class KivoGenericTweener;
class Material;
class RawImage;
class RectTransform;
class RenderTarget;
class Shader;
class Texture;
class Transform;

/// Shrinks a view into a target rectangle like a genie into its lamp: the view is rendered once
/// into a texture, shown full screen through the genie material, and two shader factors are
/// tweened while the shader warps the picture toward the target.
class KivoUIGenieEffect : public Behaviour {
    CORVANE_OBJECT(KivoUIGenieEffect, Behaviour)
  public:
    struct TransformChainEntry {
        Ref<RectTransform> transform;
        Vector2 originalAnchoredPosition;
        Vector2 originalSizeDelta;
        explicit TransformChainEntry(Transform& t);
        void SetFullscreen();
        void Reset();
    };

    int CURVE_TEXTURE_RESOLUTION = 64;
    int UI_RTT_LAYER_INDEX = 13;
    Shared<Shader> UI_CorrectAlphaOnly_Shader;
    float UITextureResolutionScale = 0.7071f;
    float viewRenderingExpansion = 1.02f;
    AnimationCurve horizontalShapeCurve = AnimationCurve::EaseInOut(0, 1, 1, 0);
    Shared<Material> baseMaterial;
    AnimationCurve shapeWarpLerpCurve = AnimationCurve::EaseInOut(0, 0, 0.25f, 1);
    AnimationCurve scrollLerpCurve = AnimationCurve::EaseInOut(0.2f, 0, 1, 1);
    float animationDurationSeconds = 1;
    KivoTweenerBase::TweenEasing animationEasing = KivoTweenerBase::TweenEasing::Linear;

    /// Renders the view and prepares the material; answers the transform of the canvas that holds
    /// the view, under which the effect object belongs.
    Ref<Transform> SetupEffect(RectTransform& view, bool showAtOnce = false);
    /// Starts the animation toward `targetRect` (none: the previous end rectangle stays).
    Shared<KivoGenericTweener> PlayEffectAnimation(Ref<RectTransform> targetRect, Delegate<void()> completion = nullptr,
                                                   float durationOverride = 0);
    void Cleanup();

    const Shared<Material>& runtimeMaterial() const { return runtimeMaterial_; }
    const Shared<RenderTarget>& renderedUITexture() const { return renderedUITexture_; }
    const Shared<Texture>& horizontalShapeCurveTexture() const { return horizontalShapeCurveTexture_; }

    static int shaderProperty_ShapeWarpFactor();
    static int shaderProperty_ScrollFactor();

  protected:
    void OnCreated() override;
    void OnDestroyed() override { Cleanup(); }

  private:
    /// The UI camera and the canvas transform, or nothing when the view has no canvas.
    bool RenderUIViewToTexture(RectTransform& view, Ref<Camera>& uiCamera, Ref<Transform>& canvasTransform);
    Vector4 ScreenRect(const RectTransform& rect, const Camera* camera, bool grow) const;

    Shared<Material> runtimeMaterial_;
    Shared<RenderTarget> renderedUITexture_;
    Shared<Texture> horizontalShapeCurveTexture_;
    Ref<RawImage> rawImage;
    Ref<Camera> uiCamera_;
};
