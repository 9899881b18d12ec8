/*
 * Declares the interface an ad source implements and the component that shows its ad. The
 * component's static members reach the one registered source, while its instance members hold the
 * widgets of a single place on screen.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Button;
class Image;
class Label;
class Sprite;
class Texture;

/// What fills and tracks a native ad. The game ships none.
class KivoINativeAdsDisplay {
  public:
    // Lets an implementation be deleted through this interface by its owner; the display itself
    // never does so.
    virtual ~KivoINativeAdsDisplay() = default;
    virtual bool hasAdToShow() = 0;
    virtual bool nativeAdWasShown() = 0;
    virtual void setNativeAdWasShown(bool value) = 0;
    virtual bool nativeAdWasClicked() = 0;
    virtual Shared<Texture> iconImage() = 0;
    virtual Shared<Texture> privacyImage() = 0;
    virtual std::string titleText() = 0;
    virtual std::string bodyText() = 0;
    virtual std::string callToActionText() = 0;
    virtual void RetrieveNativeAd() = 0;
    virtual void DismissNativeAd() = 0;
    virtual void IncrementGamesPlayed() = 0;
    virtual void DecrementGamesPlayed() = 0;
    virtual bool displaying() = 0;
    virtual void SetupNativeAd() = 0;
    virtual void PrivacyButtonClicked() = 0;
    virtual void AdClicked() = 0;
    virtual void ResetGameCounter() = 0;
};

/// The place where a native ad would show, with its buttons wired to the ad source.
class KivoNativeAdsDisplay : public Behaviour {
    CORVANE_OBJECT(KivoNativeAdsDisplay, Behaviour)
  public:
    // These references may be empty: OnCreated checks each button before it adds a listener.
    Ref<Label> adTitleText;
    Ref<Label> adText;
    Ref<Button> callToActionButton;
    Ref<Image> callToActionButtonImage;
    Ref<Label> callToActionButtonText;
    Ref<Button> iconButton;
    Ref<Image> iconImage;
    Ref<Button> privacyButton;
    Ref<Image> privacyIcon;
    Shared<Sprite> defaultCallToActionButtonSprite;
    Shared<Sprite> colorizableCallToActionButtonSprite;

    // Shared by all instances, and separate from the source's own displaying().
    static bool displaying();
    static void setDisplaying(bool value);
    /// The registered ad source; none in this game.
    static KivoINativeAdsDisplay* nativeAdsDisplay();
    // Replaces the earlier source without a call to either one. Null is allowed, as each use
    // checks for it first.
    static void setNativeAdsDisplay(KivoINativeAdsDisplay* source);

    // True only with an ad manager present, ads enabled and a source that reports itself as
    // displaying.
    static bool shouldDisplay();
    // False when no source is registered.
    static bool nativeAdWasClicked();
    static void IncrementGamesCount();
    static void ResetGameCounter();
    static void SetupNativeAd();
    static void SetNativeAdsDisplayObject() {}
    static void DecrementGamesCount() {}
    static void DismissNativeAd() {}
    static void SetCustomCallToActionButton(Color) {}
    static void NativeAdClicked();

    void Display() {}
    void Hide();
    void NativeAdPrivacyClicked();

  protected:
    void OnCreated() override;
};
