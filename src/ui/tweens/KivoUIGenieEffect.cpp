/*
 * Takes a one-off picture of a UI view and animates it toward a target rectangle by feeding
 * rectangles, curves and factors to a material. SetupEffect comes first: it borrows the view's
 * canvas for one render into a texture, puts the layout back, then fills the material and the
 * RawImage. PlayEffectAnimation then runs a tweener that moves the two shader factors, and its
 * completion hides the image and frees the textures through Cleanup. The runtime material is what
 * the steps share; it is made in OnCreated and outlives Cleanup, so the effect can be set up
 * again.
 */
#include "ui/tweens/KivoUIGenieEffect.h"

#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/extensions/DelegateExtensions.h"

// The shape, warp and scroll curves and CURVE_TEXTURE_RESOLUTION are not registered here, so they
// keep their in-class defaults unless code assigns them.
REFLECT(KivoUIGenieEffect) {
    r.Field("UI_RTT_LAYER_INDEX", &KivoUIGenieEffect::UI_RTT_LAYER_INDEX);
    r.Field("UI_CorrectAlphaOnly_Shader", &KivoUIGenieEffect::UI_CorrectAlphaOnly_Shader);
    r.Field("UITextureResolutionScale", &KivoUIGenieEffect::UITextureResolutionScale);
    r.Field("viewRenderingExpansion", &KivoUIGenieEffect::viewRenderingExpansion);
    r.Field("baseMaterial", &KivoUIGenieEffect::baseMaterial);
    r.Field("animationDurationSeconds", &KivoUIGenieEffect::animationDurationSeconds);
    r.Field("animationEasing", &KivoUIGenieEffect::animationEasing);
}

namespace {
// A chain of exactly 30 ancestors is still accepted; the 31st makes the collection give up.
constexpr int kMaxChainDepth = 30;
constexpr const char* kGenieShader = "ui/tweens/Genie";

RectTransform* AsRect(Transform* t) { return dynamic_cast<RectTransform*>(t); }

// An overlay canvas is drawn in screen pixels and seen by no camera; any other UI is seen by the
// UI manager's camera.
Camera* TargetCamera(const RectTransform& target) {
    // The root canvas decides, because a nested canvas takes its render mode from the root. A null
    // result tells ScreenRect to skip the projection and divide by the screen size.
    Canvas* canvas = target.canvas();
    if (canvas) canvas = canvas->rootCanvas();
    if (!canvas || canvas->renderMode() == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (ui && ui->uiCamera) return ui->uiCamera.get();
    return canvas->worldCamera.get();
}
}  // namespace

// The name is looked up on the first call and the id kept in a function static, so the per-frame
// tween callback does no string lookup.
int KivoUIGenieEffect::shaderProperty_ShapeWarpFactor() {
    static const int id = Shader::PropertyToID("_ShapeWarpFactor");
    return id;
}
int KivoUIGenieEffect::shaderProperty_ScrollFactor() {
    static const int id = Shader::PropertyToID("_ScrollFactor");
    return id;
}

// A plain Transform leaves the reference empty, which turns SetFullscreen and Reset into no-ops
// for that entry.
KivoUIGenieEffect::TransformChainEntry::TransformChainEntry(Transform& t) : transform(AsRect(&t)) {
    if (transform) {
        originalAnchoredPosition = transform->anchoredPosition();
        originalSizeDelta = transform->sizeDelta();
    }
}

// Changes only the two values the constructor saved, so Reset can undo it completely. Anchors and
// pivot stay as they are.
void KivoUIGenieEffect::TransformChainEntry::SetFullscreen() {
    if (!transform) return;
    transform->setAnchoredPosition(Vector2());
    transform->setSizeDelta(Vector2());
}

void KivoUIGenieEffect::TransformChainEntry::Reset() {
    if (!transform) return;
    transform->setAnchoredPosition(originalAnchoredPosition);
    transform->setSizeDelta(originalSizeDelta);
}

// The base material is copied so that the rectangles and factors set for this effect do not write
// into the shared one. With neither a material nor the shader, runtimeMaterial_ stays empty and
// SetupEffect stops before rendering. The image starts disabled because it has no picture yet.
void KivoUIGenieEffect::OnCreated() {
    rawImage = Ref<RawImage>(GetComponent<RawImage>());
    // Without a material in the template, the effect still draws with the genie shader.
    if (baseMaterial)
        runtimeMaterial_ = Material::Copy(*baseMaterial);
    else if (auto shader = Shader::Find(kGenieShader))
        runtimeMaterial_ = Material::Create(shader);
    if (rawImage) {
        rawImage->setMaterial(runtimeMaterial_);
        rawImage->setEnabled(false);
    }
}

// Answers (x, y, width, height) as fractions of the camera's or the screen's pixel size. A 960 by
// 270 rectangle at (480, 540) on a 1920 by 1080 screen gives (0.25, 0.5, 0.5, 0.25).
Vector4 KivoUIGenieEffect::ScreenRect(const RectTransform& rect, const Camera* camera, bool grow) const {
    // The rectangle's corners in screen pixels.
    Rect local = rect.rect();
    Vector3 a = rect.TransformPoint(Vector3(local.x, local.y, 0));
    Vector3 b = rect.TransformPoint(Vector3(local.x + local.width, local.y + local.height, 0));
    if (camera) {
        a = camera->WorldToScreenPoint(a);
        b = camera->WorldToScreenPoint(b);
    }
    // Projection or a negative scale can swap the corners, so the minimum and the absolute
    // difference keep the origin low and the size non-negative.
    float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    float w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
    if (grow) {
        // Grows about the centre: with e = 1.02 a width of 100 becomes 102 and x moves left by 1.
        float e = viewRenderingExpansion;
        x -= w * (e - 1) / 2;
        y -= h * (e - 1) / 2;
        w *= e;
        h *= e;
    }
    float pw = camera ? static_cast<float>(camera->pixelWidth()) : static_cast<float>(Camera::screenWidth());
    float ph = camera ? static_cast<float>(camera->pixelHeight()) : static_cast<float>(Camera::screenHeight());
    // Without a pixel size there is nothing to divide by, so the whole screen is answered.
    if (pw <= 0 || ph <= 0) return Vector4(0, 0, 1, 1);
    return Vector4(x / pw, y / ph, w / pw, h / ph);
}

// The caller must have checked runtimeMaterial_, which is written without a test below. A false
// result comes before anything in the scene has been changed; after that point every temporary
// change has its undo at the end.
bool KivoUIGenieEffect::RenderUIViewToTexture(RectTransform& view, Ref<Camera>& uiCamera,
                                              Ref<Transform>& canvasTransform) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    KivoCanvasPair pair;
    bool found = false;
    if (ui) {
        // The walk starts at the view itself, so a canvas on the view's own node counts too. With
        // nested canvases the first match in the manager's list wins, not the nearest.
        for (const KivoCanvasPair& candidate : ui->GetAllCanvases()) {
            if (!candidate.canvas) continue;
            const Transform* ct = &candidate.canvas->node().transform();
            for (const Transform* t = &view; t; t = t->parent())
                if (t == ct) found = true;
            if (found) {
                pair = candidate;
                break;
            }
        }
    }
    if (!found && ui) {
        KivoLogger::LogError(
            "KivoUIGenieEffect - Unable to find CanvasPair for given view! Defaulting to root; effect will likely be "
            "invisible!");
        if (ui) pair = ui->GetUIRootCanvas();
    }
    Canvas* canvas = pair.canvas.get();
    // Without a manager, the view's own root canvas is the best guess.
    if (!canvas) {
        canvas = view.GetComponentInParent<Canvas>(true);
        if (canvas) canvas = canvas->rootCanvas();
    }
    if (!canvas) return false;
    canvasTransform = Ref<Transform>(&canvas->node().transform());
    // Read before the canvas is pointed at the temporary camera, so the caller gets the original
    // one, or none for a canvas without a camera.
    uiCamera = canvas->worldCamera;
    Camera* source = uiCamera.get();

    Node* tempNode = Node::Create("Kivo_UI_GENIE__TEMP_RT_CAM");
    auto* camera = tempNode->AddComponent<Camera>();
    if (source) {
        tempNode->transform().SetPositionAndRotation(source->node().transform().position(),
                                                     source->node().transform().rotation());
        camera->depth = source->depth;
        camera->orthographic = source->orthographic;
        camera->orthographicSize = source->orthographicSize;
        camera->pixelPerfect = source->pixelPerfect;
        camera->fieldOfView = source->fieldOfView;
        camera->nearClipPlane = source->nearClipPlane;
        camera->farClipPlane = source->farClipPlane;
        camera->rect = source->rect;
    } else {
        // An overlay canvas: one unit is one pixel, seen from in front.
        tempNode->transform().setPosition(Vector3(0, 0, -100));
        camera->orthographic = true;
        camera->pixelPerfect = true;
    }
    // Clearing to transparent black leaves the area around the view empty in the texture.
    camera->clearFlags = CameraClear::Color;
    camera->backgroundColor = Color(0, 0, 0, 0);
    // One bit per layer: index 13 gives 1 << 13 = 8192, so the camera draws that layer alone. It
    // stays disabled, and the picture comes from the explicit Render call below.
    camera->cullingMask = 1u << static_cast<unsigned>(UI_RTT_LAYER_INDEX);
    camera->setEnabled(false);

    auto* canvasRect = AsRect(&canvas->node().transform());
    // Both sizes are measured now because the scaler and ancestor changes below would alter them.
    Vector2 canvasSize = canvasRect ? canvasRect->rect().size() : Vector2(1, 1);
    Vector2 viewSize = view.rect().size();

    std::vector<TransformChainEntry> chain;
    bool inside = false;
    for (Transform* t = view.parent(); t; t = t->parent())
        if (t == canvasRect) inside = true;
    // If the canvas is a fallback that does not hold the view, the loop would climb past it to the
    // scene root, so no ancestors are touched in that case.
    if (inside) {
        for (Transform* t = view.parent(); t && t != canvasRect; t = t->parent()) {
            if (static_cast<int>(chain.size()) == kMaxChainDepth) {
                KivoLogger::LogError("KivoUIGenieEffect - exceeded max depth when collecting transform chain!");
                // Dropping the whole list leaves every ancestor at its own layout instead of
                // changing just the lower part of the chain.
                chain.clear();
                break;
            }
            chain.emplace_back(*t);
        }
    }
    for (auto& entry : chain) entry.SetFullscreen();

    // Switching to camera mode lets the temporary camera draw the canvas, even one that is
    // normally an overlay.
    CanvasRenderMode oldMode = canvas->renderMode();
    Ref<Camera> oldCamera = canvas->worldCamera;
    canvas->setRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->worldCamera = Ref<Camera>(camera);

    CanvasScaler* scaler = pair.scaler ? pair.scaler.get() : canvas->node().GetComponent<CanvasScaler>();
    Vector2 oldReference;
    ScreenMatchMode oldMatch = ScreenMatchMode::MatchWidthOrHeight;
    if (scaler) {
        oldReference = scaler->referenceResolution;
        oldMatch = scaler->screenMatchMode;
        // Sizes the canvas around the view plus its margin: a 400 by 200 view asks for 408 by 204
        // with the default 1.02.
        scaler->referenceResolution = viewSize * viewRenderingExpansion;
        scaler->screenMatchMode = ScreenMatchMode::Expand;
        scaler->Apply();
    }

    Vector2 oldPivot = view.pivot();
    Vector3 oldPosition = view.localPosition();
    // A centred pivot at local zero puts the middle of the view on its parent's origin, inside the
    // camera's picture.
    view.setPivot(Vector2(0.5f, 0.5f));
    view.setLocalPosition(Vector3());

    // Stays null when the view already has a canvas, so the clean-up removes only one that was
    // added here.
    Canvas* addedCanvas = nullptr;
    if (!view.node().GetComponent<Canvas>()) addedCanvas = view.node().AddComponent<Canvas>();
    int oldLayer = view.node().layer();
    view.node().setLayer(UI_RTT_LAYER_INDEX);

    // The larger of the two ratios is used so that neither axis is undersampled. A 960 by 270 view
    // on a 1920 by 1080 canvas gives max(0.5, 0.25) * 0.7071 = 0.35355, hence a 678 by 381 texture
    // on a 1920 by 1080 screen. An axis with no canvas size counts as 1, and the lower bound of 1
    // pixel keeps the texture valid for an empty view.
    float ratio = std::max(canvasSize.x > 0 ? viewSize.x / canvasSize.x : 1.0f,
                           canvasSize.y > 0 ? viewSize.y / canvasSize.y : 1.0f) *
                  UITextureResolutionScale;
    int width = std::max(1, static_cast<int>(std::floor(ratio * static_cast<float>(Camera::screenWidth()))));
    int height = std::max(1, static_cast<int>(std::floor(ratio * static_cast<float>(Camera::screenHeight()))));
    renderedUITexture_ = RenderTarget::Create(width, height, 0, TextureFormat::RGBA32);
    renderedUITexture_->texture()->setWrapMode(WrapMode::Clamp);
    renderedUITexture_->texture()->setFilterMode(FilterMode::Trilinear);

    camera->targetTexture = renderedUITexture_;
    Shared<RenderTarget> oldActive = RenderTarget::active();
    RenderTarget::SetActive(renderedUITexture_);
    // The layout changes above must reach the canvas geometry before the render, or the picture
    // would show the old layout.
    Canvas::ForceUpdateCanvases();
    camera->Render();
    // The UI blend already writes coverage into alpha, so no alpha-correcting second pass is run.
    camera->targetTexture.reset();

    // Has to be measured while the view still sits in its temporary place and the camera exists;
    // it records where in the texture the view lies.
    runtimeMaterial_->SetVector("_TextureBounds", ScreenRect(view, camera, true));

    RenderTarget::SetActive(oldActive);
    view.node().setLayer(oldLayer);
    if (addedCanvas) DestroyImmediate(addedCanvas);
    view.setLocalPosition(oldPosition);
    view.setPivot(oldPivot);
    for (auto& entry : chain) entry.Reset();
    // The scaler's values go back first, but Apply waits until the canvas has its own mode and
    // camera again, so the scale is computed for the restored canvas.
    if (scaler) {
        scaler->referenceResolution = oldReference;
        scaler->screenMatchMode = oldMatch;
    }
    canvas->worldCamera = oldCamera;
    canvas->setRenderMode(oldMode);
    if (scaler) scaler->Apply();
    DestroyImmediate(tempNode);
    // Rebuilds the canvases in the same call, so SetupEffect measures the start rectangle on the
    // restored layout.
    Canvas::ForceUpdateCanvases();
    return true;
}

// Without a runtime material or a canvas it answers the view's own transform and leaves the image
// untouched.
Ref<Transform> KivoUIGenieEffect::SetupEffect(RectTransform& view, bool showAtOnce) {
    Ref<Camera> uiCamera;
    Ref<Transform> canvasTransform;
    if (!runtimeMaterial_ || !RenderUIViewToTexture(view, uiCamera, canvasTransform))
        return Ref<Transform>(&view.node().transform());
    uiCamera_ = uiCamera;

    const int n = CURVE_TEXTURE_RESOLUTION;
    horizontalShapeCurveTexture_ = Texture::Create(n, 1, TextureFormat::R8, false);
    horizontalShapeCurveTexture_->setWrapMode(WrapMode::Clamp);
    horizontalShapeCurveTexture_->setFilterMode(FilterMode::Point);
    std::vector<Color32> texels(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Samples run from 0 to 63/64 at the default size, so the curve's value at 1 itself is not
        // stored. Clamping keeps the byte conversion in range for curves that overshoot; the cast
        // truncates, so 0.5 becomes 127.
        float v = Mathf::Clamp01(horizontalShapeCurve.Evaluate(static_cast<float>(i) / static_cast<float>(n)));
        auto byte = static_cast<uint8_t>(v * 255.0f);
        texels[static_cast<size_t>(i)] = Color32(byte, byte, byte, 255);
    }
    horizontalShapeCurveTexture_->SetPixels32(texels);
    horizontalShapeCurveTexture_->Apply(false);

    // Uses the same expansion as the texture bounds, so both rectangles describe the view with the
    // same margin.
    runtimeMaterial_->SetVector("_StartRect", ScreenRect(view, uiCamera.get(), true));
    if (rawImage) {
        rawImage->setTexture(renderedUITexture_->texture());
        if (showAtOnce) rawImage->setEnabled(true);
    }
    runtimeMaterial_->SetTexture("_XShapeCurveTex", horizontalShapeCurveTexture_);
    return canvasTransform;
}

Shared<KivoGenericTweener> KivoUIGenieEffect::PlayEffectAnimation(Ref<RectTransform> targetRect,
                                                                  Delegate<void()> completion, float durationOverride) {
    // Zero or a negative override selects the configured duration.
    float duration = durationOverride > 0 ? durationOverride : animationDurationSeconds;
    auto tweener = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([self = Ref<KivoUIGenieEffect>(this)](float f, bool) {
            if (!self || !self->runtimeMaterial_) return;
            // With the default curves the warp reaches 1 at f = 0.25 while the scroll begins at
            // 0.2, so the two overlap briefly and the scroll then runs on alone.
            self->runtimeMaterial_->SetFloat(shaderProperty_ShapeWarpFactor(), self->shapeWarpLerpCurve.Evaluate(f));
            self->runtimeMaterial_->SetFloat(shaderProperty_ScrollFactor(), self->scrollLerpCurve.Evaluate(f));
        }),
        duration, 0, animationEasing, nullptr, KivoTweenerBase::PlayStyle::Once);
    // The end rectangle is measured when the tween begins, not when this method is called, so a
    // target that moves in between is still met. Callbacks are added before Start so that none can
    // be missed.
    tweener->onTweenBegan.Add({this, [this, targetRect] {
                                   if (targetRect && runtimeMaterial_) {
                                       Camera* camera = TargetCamera(*targetRect);
                                       runtimeMaterial_->SetVector("_EndRect", ScreenRect(*targetRect, camera, false));
                                   }
                                   if (rawImage) rawImage->setEnabled(true);
                               }});
    // The caller's completion runs last: if it sets the effect up again, the new textures are not
    // wiped by this Cleanup.
    tweener->onTweenCompleted.Add({this, [this, completion] {
                                       if (rawImage) rawImage->setEnabled(false);
                                       Cleanup();
                                       DelegateExtensions::InvokeNullCheck(completion);
                                   }});
    tweener->Start();
    return tweener;
}

// The image is detached only if it still shows this effect's texture, so a texture assigned by
// other code stays. Repeated calls do no harm, which matters because both completion and
// destruction end here.
void KivoUIGenieEffect::Cleanup() {
    if (renderedUITexture_) {
        if (rawImage && rawImage->texture() == renderedUITexture_->texture()) rawImage->setTexture(nullptr);
        renderedUITexture_.reset();
    }
    horizontalShapeCurveTexture_.reset();
}
