#pragma once
#include <optional>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Graphic;
class Image;
class Material;
class RawImage;
class RectTransform;
class Texture;

/// A soft outline (a solid band and a blurred fringe) around the opaque shape of a UI image,
/// drawn by a second image behind it. The outline is made once on the GPU from a jump-flood
/// distance field and read back; it is made again only when the picture or its size changes.
class KivoOutlineEffectBase : public Behaviour {
    CORVANE_OBJECT(KivoOutlineEffectBase, Behaviour)
  public:
    static constexpr float MIN_JFA_DISTANCE = 2.0f;
    static constexpr float MIN_OUTLINE_TEXELS_PER_PIXEL = 0.1f;
    static constexpr float MAX_OUTLINE_TEXELS_PER_PIXEL = 2.0f;
    static constexpr int MIN_OUTLINE_TEXTURE_SIZE = 64;
    static constexpr int MAX_OUTLINE_TEXTURE_SIZE = 1024;
    static constexpr float PERCENTAGE_THRESHOLD_FOR_IMMEDIATE_WORLD_SIZE_RERENDER = 0.5f;
    static constexpr int NUM_FRAMES_BEFORE_DELAYED_WORLD_SIZE_RERENDER = 15;
    static constexpr int MAX_FAILED_RENDERING_ATTEMPTS_BEFORE_DISABLE = 5;
    static constexpr int MAX_DISABLED_EFFECTS_DUE_TO_FAILURE_BEFORE_GLOBAL_DISABLE = 5;
    static constexpr int BLUR_PASS_MAX_WEIGHTS_LENGTH = 64;
    static constexpr int BLUR_PASS_MAX_SAMPLE_COUNT = 127;
    static constexpr int SHADER_PASS_JFA_INIT = 0;
    static constexpr int SHADER_PASS_JFA_ITERATION_SINGLE_AXIS = 1;
    static constexpr int SHADER_PASS_JFA_OUTLINE = 2;
    static constexpr int SHADER_PASS_GAUSSIAN_SINGLE_AXIS = 3;
    static constexpr int SHADER_PASS_FINAL_COMPOSITION = 4;
    static constexpr std::string_view OUTLINE_GENERATE_SHADER_NAME = "Hidden/KivoOutlineEffect_Generate";
    static constexpr std::string_view OUTLINE_DISPLAY_SHADER_NAME = "Hidden/KivoOutlineEffect__UI_Default_Fast";

    /// What all effects of one image kind share.
    struct KindState {
        Shared<Material> outlineGenerateMaterial;
        Shared<Material> outlineRenderMaterial;
        std::optional<bool> doesDeviceSupportNeededGraphicsFeatures;
        int numFailedInstances = 0;
    };

    Color outlineColor{1, 1, 1, 1};
    bool multiplyColorWithTargetColor = true;
    float solidOutlineSize = 25;
    float blurryOutlineExtraSize = 25;
    float cutoutFadeWidthTexels = 2;
    float cutoutInsetPercent = 0.75f;
    float cutoutInsetExtraTexels = 0;
    bool cutoutDisable = false;

    Color lastOutlineColor{1, 1, 1, 1};
    Color lastTargetColor{1, 1, 1, 1};
    bool lastMultiplyColorWithTargetColor = true;
    Vector2 lastWorldSizeRendered{0, 0};
    int worldSizeChangeRenderFramecount = -1;
    bool lastTargetEnabled = true;
    Shared<Texture> lastTargetTexture;
    bool needsRendering = false;
    int numFailedRenderingAttempts = 0;
    bool isInstanceDisabledDueToFailure = false;

    /// The generated image behind the target, or null.
    virtual Graphic* outlineGraphic() const = 0;
    virtual Graphic* targetGraphic() const = 0;
    /// Blur weights for `samples` taps (half of the symmetric kernel, centre first).
    static std::vector<float> BlurWeights(int samples);
    /// Makes the outline now when one is pending (also run each late update).
    void RenderIfNeeded();

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;
    void OnRectResized() override;
    void OnDestroyed() override;

    virtual KindState& kindState() const = 0;
    virtual void TakeTarget() = 0;
    virtual Graphic* AddOutlineImage(Node& node) = 0;
    virtual void ForgetOutlineImage() = 0;
    virtual void CleanupForRendering(Graphic& outline) = 0;
    virtual void ConfigureOutline(Graphic& outline, Graphic& target);
    virtual void SetOutlineTexture(Graphic& outline, const Shared<Texture>& texture, Rect textureRect) = 0;

  private:
    bool CheckSupport(bool force);
    void MakeMaterials(bool force);
    bool SetUpOutline(bool force);
    void CleanUpOutline();
    void UpdateColor();
    void Render();
    bool ShouldShow() const;
    Vector2 WorldSize() const;
};

/// The outline of a sprite image.
class KivoOutlineEffect : public KivoOutlineEffectBase {
    CORVANE_OBJECT(KivoOutlineEffect, KivoOutlineEffectBase)
  public:
    Ref<Image> targetImage;
    Ref<Image> outlineImage;
    Graphic* outlineGraphic() const override;
    Graphic* targetGraphic() const override;

  protected:
    KindState& kindState() const override;
    void TakeTarget() override;
    Graphic* AddOutlineImage(Node& node) override;
    void ForgetOutlineImage() override { outlineImage = nullptr; }
    void CleanupForRendering(Graphic& outline) override;
    void ConfigureOutline(Graphic& outline, Graphic& target) override;
    void SetOutlineTexture(Graphic& outline, const Shared<Texture>& texture, Rect textureRect) override;
};

/// The outline of a raw texture image.
class KivoRawImageOutlineEffect : public KivoOutlineEffectBase {
    CORVANE_OBJECT(KivoRawImageOutlineEffect, KivoOutlineEffectBase)
  public:
    Ref<RawImage> targetImage;
    Ref<RawImage> outlineImage;
    Graphic* outlineGraphic() const override;
    Graphic* targetGraphic() const override;

  protected:
    KindState& kindState() const override;
    void TakeTarget() override;
    Graphic* AddOutlineImage(Node& node) override;
    void ForgetOutlineImage() override { outlineImage = nullptr; }
    void CleanupForRendering(Graphic& outline) override;
    void SetOutlineTexture(Graphic& outline, const Shared<Texture>& texture, Rect textureRect) override;
};
