#pragma once
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class KivoTMPButton;
class KivoTweenSequenceController;
class Material;
class RawImage;
class RectTransform;
class RenderTarget;
class Texture;
class VideoPlayer;

/// One promotion placement: a tagged button that stays hidden until the cross-promotion manager
/// has a promotion for its tag, then shows that promotion's picture and title and reports what
/// the user saw and tapped. It listens for its tag for as long as it lives, so a reassignment
/// of the tags always refreshes it.
class KivoCrossPromoButton : public Behaviour {
    CORVANE_OBJECT(KivoCrossPromoButton, Behaviour)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;

    std::string crossPromoTag;
    Ref<KivoTMPButton> button;
    Ref<RawImage> image;
    Ref<VideoPlayer> animatedImageVideoPlayer;
    Shared<RenderTarget> animatedImageRenderTexture;
    Shared<Material> originalMaterial;
    Ref<RectTransform> buttonImageTransform;

    void Init();
    virtual bool IsCrossPromoButtonReady();
    virtual void SetupCrossPromoButton();
    void CrossPromoAdReady(std::string tag);
    void ImpressionAction();
    void ClickAction();
    /// The authored size of the picture; zero when the picture keeps no record of it.
    Vector2 GetCrossPromoImageSize() const;
    void SetImageAndTitle(const Shared<Texture>& texture, const std::string& title);
    void SetAnimatedImageAndTitle(const std::string& videoPath, const std::string& title,
                                  const Shared<Material>& maskMaterial);
    /// Adds a hop, a drop, a second hop and a settle of the picture to `sequence`; the picture goes
    /// back to where it stood when the sequence is cleaned up.
    void AnimateButtonPulse(KivoTweenSequenceController& sequence, float pulseHeight1, float pulseHeight2,
                            float dropHeight, float upDuration1, float upDuration2, float dropDuration, float delay,
                            TweenEasing easing);
    bool CrossPromoButtonFrameRateBlocker();

    /// Shows or hides the whole placement.
    void SetButtonVisible(bool visible);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    void ListenForPromotions();
    void StopListening();
    void PlayWhenPrepared(VideoPlayer& player);

    bool listening_ = false;
};
