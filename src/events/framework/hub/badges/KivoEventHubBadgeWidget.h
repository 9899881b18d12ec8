#pragma once
#include <string>

#include "engine/base/Math.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "events/framework/hub/badges/KivoEventIconWidget.h"

class CanvasGroup;
class Material;
class ParticleSystem;
class RectTransform;

/// An event badge in the reward collection: the picture tinted for how far the user got, its
/// border, a mark for a badge not seen yet, and the parts an event's badge-earned animation uses.
class KivoEventHubBadgeWidget : public KivoEventIconWidget {
    CORVANE_OBJECT(KivoEventHubBadgeWidget, KivoEventIconWidget)
  public:
    static int BADGE_TINT_SHADER_PROPERTY();
    static int BADGE_SHADER_ENABLED_PROPERTY();

    Ref<AspectRatioFitter> iconAspectRatioFitter;
    Ref<RectTransform> badgeBorderRectTransform;
    Ref<Image> _badgeBorderImage;
    Ref<CanvasGroup> badgeCanvasGroup;
    Ref<Node> newlyEarnedIndicator;
    Ref<Image> badgeEarnedDimmerImage;
    Ref<CanvasGroup> dimmerCanvasGroup;
    Ref<Node> containerImage;
    Ref<ParticleSystem> badgeCompleteConfetti;
    Ref<Node> godrays;
    Shared<Material> recolorEffectMaterial;
    Shared<Material> gleamEffectMaterial;

    Image* badgeBorderImage() const { return _badgeBorderImage.get(); }

    /// The year is not shown on this badge.
    void SetEvent(const Shared<Sprite>& badgeSprite, const Shared<Sprite>& borderSprite, const Color& badgeColor,
                  const Color& borderColor, const std::string& yearText);
    void SetBadgeColor(const Color& color);
    void SetBorderSprite(const Shared<Sprite>& sprite);
    void SetBorderColor(const Color& color);
    void SetEventIconAspectRatioFitterConfig(AspectMode mode, float ratio);
    void SetBorderImageScale(const Vector3& scale);
    void SetAlpha(float alpha);
    void ToggleGleamEffect(bool on);
    void SetNewlyEarned(bool newlyEarned);

  private:
    static void Recolor(Image& image, const Color& color);
};
