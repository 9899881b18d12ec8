/*
 * Draws an outline around a UI image by generating a texture from the image's own texture and
 * showing it on a child node. OnEnabled builds that child through SetUpOutline; OnLateUpdate
 * watches texture, size and colour and calls Render while needsRendering is set. Render runs a
 * chain of GPU passes through temporary targets and copies the result to a lasting texture. The
 * base class holds this logic and reaches the concrete image types through virtual hooks.
 * Materials, the support answer and the count of failed instances are shared per kind, sprite or
 * raw image.
 */
#include "ui/widgets/effects/KivoOutlineEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoUIManagerBase.h"

REFLECT(KivoOutlineEffectBase) {
    r.Field("outlineColor", &KivoOutlineEffectBase::outlineColor);
    r.Field("multiplyColorWithTargetColor", &KivoOutlineEffectBase::multiplyColorWithTargetColor);
    r.Field("solidOutlineSize", &KivoOutlineEffectBase::solidOutlineSize);
    r.Field("blurryOutlineExtraSize", &KivoOutlineEffectBase::blurryOutlineExtraSize);
    r.Field("cutoutFadeWidthTexels", &KivoOutlineEffectBase::cutoutFadeWidthTexels);
    r.Field("cutoutInsetPercent", &KivoOutlineEffectBase::cutoutInsetPercent);
    r.Field("cutoutInsetExtraTexels", &KivoOutlineEffectBase::cutoutInsetExtraTexels);
    r.Field("cutoutDisable", &KivoOutlineEffectBase::cutoutDisable);
}
REFLECT(KivoOutlineEffect) {
    r.OwnNode(false);
    r.Field("targetImage", &KivoOutlineEffect::targetImage);
}
REFLECT(KivoRawImageOutlineEffect) {
    r.OwnNode(false);
    r.Field("targetImage", &KivoRawImageOutlineEffect::targetImage);
}

namespace {
// One state for all sprite outlines, made on first use. The registered reset drops the shared
// materials, the cached support answer and the failure count together, so the next use probes
// again.
KivoOutlineEffectBase::KindState& SpriteKind() {
    static KivoOutlineEffectBase::KindState state;
    static StaticReset::Registration reset([] { state = {}; });
    return state;
}
KivoOutlineEffectBase::KindState& RawKind() {
    static KivoOutlineEffectBase::KindState state;
    static StaticReset::Registration reset([] { state = {}; });
    return state;
}
// Under the default rounding mode ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// Returns half of a symmetric Gaussian for b samples: index 0 is the centre, and each later entry
// counts for a sample on both sides. If the length cap allows, b = 5 gives about 0.409, 0.244 and
// 0.051, and the centre plus twice the others is 1 within rounding. A b of 1 or less gives the
// single weight 1, which also keeps n - 1 below from being zero.
std::vector<float> KivoOutlineEffectBase::BlurWeights(int b) {
    int n = static_cast<int>(std::ceil((b + 1) / 2.0));
    n = std::clamp(n, 1, BLUR_PASS_MAX_WEIGHTS_LENGTH);
    std::vector<float> w(static_cast<size_t>(n), 0.0f);
    if (n == 1) {
        w[0] = 1;
        return w;
    }
    float hc = n - 0.5f, g = hc / (n - 1);
    for (int i = 0; i < n; ++i) {
        float v;
        if (b % 2 == 1) {
            v = (i / hc) * 2.546f;
        } else {
            // An even count has no centre sample, so index 0 keeps weight 0. For b = 4, v becomes
            // 0.6365 and 1.9095, a ratio of 1 to 3, matching samples 0.5 and 1.5 steps from the
            // centre.
            if (i == 0) continue;
            v = g * ((i / hc) * 2.546f - 2.546f) + 2.546f;
        }
        w[static_cast<size_t>(i)] = 0.3989423f * std::exp(-v * v / 2);
    }
    // Dividing by the two-sided sum keeps the blur from brightening or darkening, and cancels the
    // constant factor above.
    float sum = w[0];
    for (int i = 1; i < n; ++i) sum += 2 * w[static_cast<size_t>(i)];
    if (sum > 0)
        for (float& x : w) x /= sum;
    return w;
}

// Answers from the cache unless forced, so the probe and its error log normally happen once per
// kind. Failure is logged rather than thrown. A forced call overwrites the cached answer,
// including a false stored by Render after too many failures.
bool KivoOutlineEffectBase::CheckSupport(bool force) {
    KindState& k = kindState();
    if (k.doesDeviceSupportNeededGraphicsFeatures && !force) return *k.doesDeviceSupportNeededGraphicsFeatures;
    Shared<Shader> generate = Shader::Find(OUTLINE_GENERATE_SHADER_NAME);
    Shared<Shader> display = Shader::Find(OUTLINE_DISPLAY_SHADER_NAME);
    if (!generate || !display) {
        Log::Exception(InvalidOperationException(
                           "KivoOutlineEffect: failed to find required shaders, please ensure the shaders "
                           "\"Hidden/KivoOutlineEffect_Generate\" and \"Hidden/KivoOutlineEffect__UI_Default_Fast\" "
                           "are present in the Always Include Shaders list."),
                       "KivoOutlineEffect");
        k.doesDeviceSupportNeededGraphicsFeatures = false;
        return false;
    }
    bool ok = RenderTarget::SupportsFormat(TextureFormat::RG16) &&
              RenderTarget::SupportsFormat(TextureFormat::RGBAHalf) &&
              RenderTarget::SupportsFormat(TextureFormat::RGHalf);
    k.doesDeviceSupportNeededGraphicsFeatures = ok;
    if (!ok)
        Log::Exception(InvalidOperationException(
                           "KivoOutlineEffect: device does not support all required [Render]TextureFormats and/or "
                           "Shaders. Disabling outline effects for this session."),
                       "KivoOutlineEffect");
    return ok;
}

// Outlines of one kind share these two materials; what differs between them travels in the
// generated texture and the graphic's colour.
void KivoOutlineEffectBase::MakeMaterials(bool force) {
    KindState& k = kindState();
    if (!k.outlineGenerateMaterial || force) {
        std::vector<float> zeros(BLUR_PASS_MAX_WEIGHTS_LENGTH, 0.0f);
        Shader::SetGlobalFloatArray("_SampleWeights", zeros);
        k.outlineGenerateMaterial = Material::Create(Shader::Find(OUTLINE_GENERATE_SHADER_NAME));
    }
    if (!k.outlineRenderMaterial || force)
        k.outlineRenderMaterial = Material::Create(Shader::Find(OUTLINE_DISPLAY_SHADER_NAME));
}

// Returns true only when a new outline was built, which OnEnabled takes as its cue to render; an
// existing outline gives false unless forced. The support check comes first because MakeMaterials
// needs both shaders.
bool KivoOutlineEffectBase::SetUpOutline(bool force) {
    if (!CheckSupport(force) || isInstanceDisabledDueToFailure) return false;
    MakeMaterials(false);
    if (outlineGraphic() && !force) return false;
    CleanUpOutline();
    TakeTarget();
    Graphic* target = targetGraphic();
    if (!target) return false;
    Node* n = Node::Create("KivoOutlineEffect_Outline", &target->node(), &RectTransform::StaticType());
    n->SetAsFirstSibling();  // first child: drawn behind the target
    auto* rt = n->transformAs<RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({0, 0});
    Graphic* outline = AddOutlineImage(*n);
    outline->raycastTarget = false;
    ConfigureOutline(*outline, *target);
    UpdateColor();
    return true;
}

void KivoOutlineEffectBase::ConfigureOutline(Graphic& outline, Graphic&) {
    outline.setMaterial(kindState().outlineRenderMaterial);
}

// The reference is forgotten last because the steps before it still use the outline. Without an
// outline this does nothing, so it can be called repeatedly.
void KivoOutlineEffectBase::CleanUpOutline() {
    Graphic* outline = outlineGraphic();
    if (!outline) return;
    CleanupForRendering(*outline);
    Destroy(&outline->node());
    ForgetOutlineImage();
}

// Colour sits on the outline graphic, not in the generated texture, so a change needs no new
// render. The stored copies let OnLateUpdate notice the next change.
void KivoOutlineEffectBase::UpdateColor() {
    Graphic* target = targetGraphic();
    Graphic* outline = outlineGraphic();
    if (!target || !outline) return;
    lastOutlineColor = outlineColor;
    lastTargetColor = target->color();
    lastMultiplyColorWithTargetColor = multiplyColorWithTargetColor;
    outline->setColor(multiplyColorWithTargetColor ? target->color() * outlineColor : outlineColor);
}

bool KivoOutlineEffectBase::ShouldShow() const {
    Graphic* target = targetGraphic();
    return isActiveAndEnabled() && target && target->enabled();
}

Vector2 KivoOutlineEffectBase::WorldSize() const {
    auto* rt = node().transformAs<RectTransform>();
    if (!rt) return {0, 0};
    auto c = rt->GetWorldCorners();
    return {std::fabs(c[2].x - c[0].x), std::fabs(c[2].y - c[0].y)};
}

// Running example: a 128 x 128 source on a 64 x 64 rect, solid size 6, blurry size 2, no change of
// resolution. The margin m is 8, the outline rect 80 x 80, s is 2 texels per unit and the texture
// 160 x 160. Returning with needsRendering set makes OnLateUpdate try again on a later frame;
// clearing it ends the request.
void KivoOutlineEffectBase::Render() {
    Graphic* outline = outlineGraphic();
    if (outline) CleanupForRendering(*outline);
    Graphic* target = targetGraphic();
    Shared<Texture> source = target ? target->mainTexture() : Shared<Texture>{};
    if (!target || !outline || !source || source.get() == Texture::White().get()) {
        needsRendering = false;
        return;
    }
    Shared<RenderTarget> result, bufferA, bufferB;
    try {
        auto* ort = outline->node().transformAs<RectTransform>();
        auto* trt = target->node().transformAs<RectTransform>();
        // The margin from the last render has to go before measuring, or r would include it and s
        // would come out too small.
        ort->setSizeDelta({0, 0});
        Rect r = ort->rect();
        float tw = static_cast<float>(source->width()), th = static_cast<float>(source->height());
        if (r.width <= 0 || r.height <= 0) {
            needsRendering = true;
            return;
        }
        const float m = solidOutlineSize + blurryOutlineExtraSize;
        ort->setSizeDelta({2 * m, 2 * m});
        float s = std::max(tw / r.width, th / r.height);
        float a = tw / th;
        Vector2 tp = trt->pivot(), op = ort->pivot();
        // A source narrower or flatter than the rect leaves slack, which the target's pivot
        // distributes but the outline's centred pivot would split evenly. A square source on a 100
        // x 50 rect with target pivot x = 0 leaves 50, so the outline shifts by 50 * (0 - 0.5) =
        // -25.
        if (std::fabs(tp.x - op.x) > 0.0001f || std::fabs(tp.y - op.y) > 0.0001f) {
            float x = (std::fabs(tp.x - op.x) > 0.0001f && a < r.width / r.height)
                          ? (r.width - r.height * a) * (tp.x - op.x)
                          : 0.0f;
            float y = (std::fabs(tp.y - op.y) > 0.0001f && a > r.width / r.height)
                          ? (r.height - r.width / a) * (tp.y - op.y)
                          : 0.0f;
            ort->setAnchoredPosition({x, y});
        }
        Rect r2 = ort->rect();
        // Seen by the UI camera when there is one; overlay canvases draw one world unit a pixel.
        auto corners = ort->GetWorldCorners();
        auto ui = KivoUIManagerBase::instance();
        if (ui && ui->uiCamera)
            for (Vector3& c : corners) c = ui->uiCamera->WorldToScreenPoint(c);
        float sw = std::fabs(corners[2].x - corners[0].x), sh = std::fabs(corners[2].y - corners[0].y);
        // The texture keeps the source's aspect, so it is fitted into the widened rect by width
        // when f is true and by height otherwise.
        bool f = a >= r2.width / r2.height;
        float h = s * (f ? r2.width / a : r2.height);
        float w = s * (f ? r2.width : a * r2.height);
        if (h <= 0 || w <= 0) {
            needsRendering = true;
            return;
        }
        // Texels per screen pixel. Out of range, k brings the density to 1.25: d = 5, if above the
        // maximum, gives k = 0.25. The limits on texture width are applied afterwards and win over
        // that density.
        float d = w / (f ? sw : a * sh);
        float k = (d < MIN_OUTLINE_TEXELS_PER_PIXEL || d > MAX_OUTLINE_TEXELS_PER_PIXEL) ? 1.25f / d : 1.0f;
        if (k < MIN_OUTLINE_TEXTURE_SIZE / w)
            k = MIN_OUTLINE_TEXTURE_SIZE / w;
        else
            k = std::min(k, MAX_OUTLINE_TEXTURE_SIZE / w);
        // All texel measures scale together, s included, so widths derived from s below still fit
        // the texture.
        if (k != 1) {
            tw *= k;
            th *= k;
            h *= k;
            w *= k;
            s *= k;
        }
        int iw = RoundHalfEven(w), ih = RoundHalfEven(h);
        float t = s * blurryOutlineExtraSize * 2;
        // The blur spreads over t texels, 8 in the example, at about one sample per texel until
        // the cap. Below 2 samples it is skipped.
        int c = std::min(RoundHalfEven(t), BLUR_PASS_MAX_SAMPLE_COUNT);
        int b = c >= 2 ? c : 1;

        result = RenderTarget::GetTemporary(iw, ih, 0, TextureFormat::RG16);
        if (m <= 0) {
            // Nothing to draw: give the target back now rather than once a frame.
            RenderTarget::ReleaseTemporary(result);
            result = {};
            needsRendering = false;
            return;
        }
        Material& mat = *kindState().outlineGenerateMaterial;
        Shader::SetGlobalFloat("_OutlineWidth", s * solidOutlineSize);
        bufferA = RenderTarget::GetTemporary(iw, ih, 0, TextureFormat::RGBAHalf, FilterMode::Point);
        bufferB = RenderTarget::GetTemporary(iw, ih, 0, TextureFormat::RGBAHalf, FilterMode::Point);
        float pad = (iw - tw) / 2;
        float padY = (ih - th) / 2;
        // Where the source sits in the padded texture, as fractions: 128 of 160 texels, centred,
        // gives 0.1, 0.1, 0.8, 0.8.
        Shader::SetGlobalVector("_TextureRect", Vector4(pad / iw, padY / ih, tw / iw, th / ih));
        Shader::SetGlobalVector("_Target_TexelSize", Vector4(1.0f / iw, 1.0f / ih, 0, 0));
        RenderTarget::Blit(source, bufferA, &mat, SHADER_PASS_JFA_INIT);
        float l = std::max(s * solidOutlineSize, MIN_JFA_DISTANCE);
        // The steps halve from 2^p down to 1 and together must reach l. For l = 12, log2(13) is
        // about 3.7, so p is 3 and 8 + 4 + 2 + 1 = 15 covers it.
        int p = static_cast<int>(std::ceil(std::log2(l + 1))) - 1;
        for (int step = p; step >= 0; --step) {
            float offset = std::ldexp(1.0f, step) + 0.5f;
            // Each step runs along x into bufferB and back along y into bufferA, so the finished
            // distances are in bufferA after the loop.
            Shader::SetGlobalVector("_SampleOffset", Vector4(offset, 0, 0, 0));
            RenderTarget::Blit(bufferA->texture(), bufferB, &mat, SHADER_PASS_JFA_ITERATION_SINGLE_AXIS);
            Shader::SetGlobalVector("_SampleOffset", Vector4(0, offset, 0, 0));
            RenderTarget::Blit(bufferB->texture(), bufferA, &mat, SHADER_PASS_JFA_ITERATION_SINGLE_AXIS);
        }
        RenderTarget::ReleaseTemporary(bufferB);
        bufferB = RenderTarget::GetTemporary(iw, ih, 0, TextureFormat::RGHalf, FilterMode::Bilinear);
        RenderTarget::Blit(bufferA->texture(), bufferB, &mat, SHADER_PASS_JFA_OUTLINE);
        RenderTarget::ReleaseTemporary(bufferA);
        bufferA = {};
        if (c >= 2) {
            bufferA = RenderTarget::GetTemporary(iw, ih, 0, TextureFormat::RGHalf, FilterMode::Bilinear);
            Shader::SetGlobalFloat("_SampleCount", static_cast<float>(b));
            std::vector<float> weights = BlurWeights(b);
            weights.resize(BLUR_PASS_MAX_WEIGHTS_LENGTH, 0.0f);
            Shader::SetGlobalFloatArray("_SampleWeights", weights);
            // One sample step as a fraction of the width: 8 texels over 8 samples is 1 texel, and
            // more once the count is capped.
            Shader::SetGlobalVector("_SampleOffset", Vector4(t / iw / b, 0, 0, 0));
            RenderTarget::Blit(bufferB->texture(), bufferA, &mat, SHADER_PASS_GAUSSIAN_SINGLE_AXIS);
            Shader::SetGlobalVector("_SampleOffset", Vector4(0, t / iw / b, 0, 0));
            RenderTarget::Blit(bufferA->texture(), bufferB, &mat, SHADER_PASS_GAUSSIAN_SINGLE_AXIS);
            RenderTarget::ReleaseTemporary(bufferA);
            bufferA = {};
        }
        // -1 marks the cutout as off; the other branch cannot produce it because fade is clamped
        // to 0 or more.
        if (cutoutDisable) {
            Shader::SetGlobalFloat("_Cutout_Fade_Texels", -1);
        } else {
            float fade = std::clamp(cutoutFadeWidthTexels, 0.0f, l);
            Shader::SetGlobalFloat("_Cutout_Fade_Texels", fade);
            Shader::SetGlobalFloat("_Cutout_Inset_Texels", fade * cutoutInsetPercent + cutoutInsetExtraTexels);
        }
        // The blit's own source is the outline buffer, so the original image has to be bound
        // separately for this pass.
        Shader::SetGlobalTexture("_OutlineSource", source);
        RenderTarget::Blit(bufferB->texture(), result, &mat, SHADER_PASS_FINAL_COMPOSITION);
        RenderTarget::ReleaseTemporary(bufferB);
        bufferB = {};

        // Temporary targets are handed back, so the pixels are copied into a texture the outline
        // can keep.
        auto texture = Texture::Create(iw, ih, TextureFormat::RG16, true);
        texture->setFilterMode(FilterMode::Trilinear);
        texture->setWrapMode(WrapMode::Clamp);
        result->ReadPixels(Rect(0, 0, static_cast<float>(iw), static_cast<float>(ih)), *texture, 0, 0);
        RenderTarget::ReleaseTemporary(result);
        result = {};
        texture->Apply(true, true);

        SetOutlineTexture(*outline, texture, Rect(0, 0, static_cast<float>(iw), static_cast<float>(ih)));
        // Success also cancels a pending delayed resize render and restarts the failure count, so
        // only consecutive failures lead to disabling.
        needsRendering = false;
        lastWorldSizeRendered = WorldSize();
        worldSizeChangeRenderFramecount = -1;
        lastTargetTexture = source;
        numFailedRenderingAttempts = 0;
    } catch (const std::exception& e) {
        for (auto* rt : {&result, &bufferA, &bufferB})
            if (*rt) RenderTarget::ReleaseTemporary(*rt);
        Log::Error(Format("KivoOutlineEffect: Render Exception - {0}", e.what()));
        // Below the limit needsRendering stays set, so a later frame retries.
        if (++numFailedRenderingAttempts < MAX_FAILED_RENDERING_ATTEMPTS_BEFORE_DISABLE) return;
        KindState& k = kindState();
        // From here on SetUpOutline refuses this instance. Enough failed instances turn the
        // support answer false for their kind, so SetUpOutline builds no more of them; the other
        // kind keeps its own count.
        isInstanceDisabledDueToFailure = true;
        needsRendering = false;
        ++k.numFailedInstances;
        CleanUpOutline();
        if (k.doesDeviceSupportNeededGraphicsFeatures != false) {
            Log::Error("KivoOutlineEffect: Disabling instance after hitting rendering failure limit.");
            if (k.numFailedInstances >= MAX_DISABLED_EFFECTS_DUE_TO_FAILURE_BEFORE_GLOBAL_DISABLE) {
                k.doesDeviceSupportNeededGraphicsFeatures = false;
                Log::Exception(InvalidOperationException("KivoOutlineEffect: Disabling for rest of session due to "
                                                         "hitting max disabled instance limit!"),
                               "KivoOutlineEffect");
            }
        }
    }
}

// ShouldShow is false without a target, so it has to be found before OnEnabled can build anything.
void KivoOutlineEffectBase::OnCreated() { TakeTarget(); }

void KivoOutlineEffectBase::OnEnabled() {
    if (!ShouldShow()) return;
    if (SetUpOutline(false)) needsRendering = true;
    if (Graphic* outline = outlineGraphic()) outline->node().SetActive(true);
}

void KivoOutlineEffectBase::OnDisabled() {
    Graphic* target = targetGraphic();
    // A hidden parent keeps the outline for when it comes back.
    if (!enabled() || !node().activeSelf() || (target && !target->enabled())) {
        CleanUpOutline();
        return;
    }
    if (Graphic* outline = outlineGraphic()) outline->node().SetActive(false);
}

void KivoOutlineEffectBase::OnDestroyed() { CleanUpOutline(); }

// A large change of the world diagonal asks for a render at once; a small one only records the
// frame. Each further small change records a newer frame, so OnLateUpdate renders once resizing
// has paused for long enough. Going from 3 x 4 to 4 x 3 keeps the diagonal at 5 and therefore
// takes the delayed path.
void KivoOutlineEffectBase::OnRectResized() {
    if (!ShouldShow()) return;
    Vector2 size = WorldSize();
    if (size.x <= 0 || size.y <= 0 || size == lastWorldSizeRendered) return;
    float last = lastWorldSizeRendered.magnitude(), now = size.magnitude();
    if (std::fabs(now - last) > last * PERCENTAGE_THRESHOLD_FOR_IMMEDIATE_WORLD_SIZE_RERENDER)
        needsRendering = true;
    else
        worldSizeChangeRenderFramecount = static_cast<int>(Time::frameCount());
}

void KivoOutlineEffectBase::OnLateUpdate() {
    Graphic* outline = outlineGraphic();
    if (!outline) return;
    Graphic* target = targetGraphic();
    bool targetEnabled = target && target->enabled();
    if (targetEnabled != lastTargetEnabled) {
        lastTargetEnabled = targetEnabled;
        outline->node().SetActive(targetEnabled);
    }
    // The new texture is remembered before rendering, so a render that gives up, as it does for
    // the plain white texture, is not requested again every frame.
    if (!needsRendering && target) {
        if (target->mainTexture().get() != lastTargetTexture.get()) {
            lastTargetTexture = target->mainTexture();
            needsRendering = true;
        } else if (worldSizeChangeRenderFramecount >= 0 && Time::frameCount() - worldSizeChangeRenderFramecount >
                                                               NUM_FRAMES_BEFORE_DELAYED_WORLD_SIZE_RERENDER) {
            needsRendering = true;
        }
    }
    if (!ShouldShow()) return;
    Color tc = target->color();
    auto differs = [](const Color& x, const Color& y) {
        float d = (x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) + (x.b - y.b) * (x.b - y.b) +
                  (x.a - y.a) * (x.a - y.a);
        return d >= 1e-10f;
    };
    if (multiplyColorWithTargetColor && differs(tc, lastTargetColor))
        UpdateColor();
    else if (differs(outlineColor, lastOutlineColor))
        UpdateColor();
    else if (multiplyColorWithTargetColor != lastMultiplyColorWithTargetColor)
        UpdateColor();
    if (needsRendering) Render();
}

// Renders at once instead of waiting for OnLateUpdate. The outline check keeps the request
// standing when there is no outline, since Render would clear it.
void KivoOutlineEffectBase::RenderIfNeeded() {
    if (needsRendering && outlineGraphic()) Render();
}

// Sprite images.

Graphic* KivoOutlineEffect::outlineGraphic() const { return outlineImage.get(); }
Graphic* KivoOutlineEffect::targetGraphic() const { return targetImage.get(); }
KivoOutlineEffectBase::KindState& KivoOutlineEffect::kindState() const { return SpriteKind(); }
void KivoOutlineEffect::TakeTarget() { targetImage = GetComponent<Image>(); }

// The reference has to be stored before returning, because UpdateColor finds the outline through
// outlineGraphic.
Graphic* KivoOutlineEffect::AddOutlineImage(Node& n) {
    outlineImage = n.AddComponent<Image>();
    return outlineImage.get();
}

void KivoOutlineEffect::CleanupForRendering(Graphic& outline) {
    // The cast holds because the outline passed in is the Image made by AddOutlineImage.
    auto& image = static_cast<Image&>(outline);
    image.setSprite({});
}

void KivoOutlineEffect::ConfigureOutline(Graphic& outline, Graphic& target) {
    KivoOutlineEffectBase::ConfigureOutline(outline, target);
    // An equal margin on all sides changes the rect's aspect: 100 x 50 with a margin of 6 becomes
    // 112 x 62, while the texture stays 2 to 1. Without this the outline would be stretched.
    static_cast<Image&>(outline).setPreserveAspect(true);
}

void KivoOutlineEffect::SetOutlineTexture(Graphic& outline, const Shared<Texture>& texture, Rect rect) {
    static_cast<Image&>(outline).setSprite(Sprite::Create(texture, rect, {0.5f, 0.5f}, 1.0f));
}

// Raw images.

Graphic* KivoRawImageOutlineEffect::outlineGraphic() const { return outlineImage.get(); }
Graphic* KivoRawImageOutlineEffect::targetGraphic() const { return targetImage.get(); }
KivoOutlineEffectBase::KindState& KivoRawImageOutlineEffect::kindState() const { return RawKind(); }
void KivoRawImageOutlineEffect::TakeTarget() { targetImage = GetComponent<RawImage>(); }

Graphic* KivoRawImageOutlineEffect::AddOutlineImage(Node& n) {
    outlineImage = n.AddComponent<RawImage>();
    return outlineImage.get();
}

void KivoRawImageOutlineEffect::CleanupForRendering(Graphic& outline) {
    static_cast<RawImage&>(outline).setTexture({});
}

// A raw image takes the texture directly, with no sprite around it, so the rect goes unused.
void KivoRawImageOutlineEffect::SetOutlineTexture(Graphic& outline, const Shared<Texture>& texture, Rect) {
    static_cast<RawImage&>(outline).setTexture(texture);
}
