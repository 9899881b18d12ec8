#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class AspectRatioFitter;
class CanvasGroup;
class Image;
class Label;
class Material;
class Node;
class ParticleSystem;
class RawImage;
class Texture;
class KivoWeeklyEventDefinition;
class KivoWeeklyEventsWeekArchive;

/// One weekly event badge: the picture tinted for how far the user got, an optional border, the
/// event's year, an optional countdown, and the parts its badge-earned animation drives. The
/// status is the weekly events' badge scale (0 none, 1 to 5 the badges earned).
class KivoEventBadgeWidget : public Behaviour {
    CORVANE_OBJECT(KivoEventBadgeWidget, Behaviour)
  public:
    static int BADGE_TINT_SHADER_PROPERTY();
    static int BADGE_SHADER_ENABLED_PROPERTY();

    Ref<RawImage> _badgeImage;
    Ref<AspectRatioFitter> badgeAspectRatioFitter;
    Ref<Image> _badgeBorderImage;
    Ref<CanvasGroup> badgeCanvasGroup;
    Ref<Label> yearLabel;
    Ref<Label> timerLabel;
    Ref<Node> timerContainer;
    Ref<Image> badgeEarnedDimmerImage;
    Ref<Node> containerImage;
    Ref<CanvasGroup> dimmerCanvasGroup;
    Ref<ParticleSystem> badgeCompleteConfetti;
    Shared<Material> recolorEffectMaterial;
    Shared<Material> gleamEffectMaterial;

    RawImage* badgeImage() const { return _badgeImage.get(); }
    Image* badgeBorderImage() const { return _badgeBorderImage.get(); }

    virtual void SetEvent(const Shared<Texture>& badgeTexture, int32_t status, const std::string& yearText);
    void SetEvent(const Shared<Texture>& badgeTexture);
    /// The week's colour badge with the current event's year.
    void SetEvent(const KivoWeeklyEventDefinition& definition);
    void SetImage(const Shared<Texture>& texture);
    void SetTimerText(const std::string& text);
    void SetAlpha(float alpha);
    void DisplayTimerContainer(bool display);
    /// Replaces the status tint until the next SetEvent.
    virtual void ToggleGleamEffect(bool on);

  protected:
    virtual void SetColorVersionForStatus(int32_t status);

  private:
    void UpdateImageAspectRatio();
    void SetColorForBorder(int32_t status);
};

/// A past week's entry on a page of weekly badges: the badge with the event's name and date.
class KivoEventBadgeTile : public Behaviour {
    CORVANE_OBJECT(KivoEventBadgeTile, Behaviour)
  public:
    Ref<KivoEventBadgeWidget> badgeWidget;
    Ref<Label> eventNameText;
    Ref<Label> dateText;

    /// The week's picture (grey below the third badge, when it has one), status and year, its place and date.
    virtual void SetEvent(const KivoWeeklyEventsWeekArchive& week);
    void ToggleGleamEffect(bool on);
};
