#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Button;
class Image;
class LayoutElement;
class KivoInternalBannerAdDefinition;

/// The strip a screen keeps for a banner: it reserves the banner's height in the layout and can
/// show a house banner of its own that opens a store page when tapped.
class KivoBannerAd : public Behaviour {
    CORVANE_OBJECT(KivoBannerAd, Behaviour)
  public:
    static constexpr float IMAGE_SCALE_DOWN_AMOUNT = 0.08f;

    Ref<LayoutElement> spacer;
    Ref<Button> internalAdButton;
    Ref<Image> internalAdImage;
    Shared<KivoInternalBannerAdDefinition> internalAdDefinition;

    /// With a definition the house banner shows; without one only the space is kept.
    void Show(Shared<KivoInternalBannerAdDefinition> definition, std::function<void()> additionalAction = nullptr);
    /// The space under a banner the ad library draws.
    void ShowEmptyBannerSpace();
    /// Flattens the strip; the spacer keeps its height for the next show.
    void Hide();
    /// The banner's height in units of the root canvas.
    static int GetUIAdjustedHeight();

    void OnInternalAdButtonPressed();
    void AttributionClickListener();
};
