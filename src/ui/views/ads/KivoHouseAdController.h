#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/assets/KivoAsset.h"

class RawImage;
class RectTransform;
class Texture;
class KivoButton;

/// The creative names of one house ad, per device and orientation.
class KivoInternalAd;
struct KivoHouseAdCreativeNames {
    std::string creative;         // phone, portrait; also the fallback
    std::string lcreative;        // phone, landscape
    std::string creativeTablet;   // tablet, portrait
    std::string lcreativeTablet;  // tablet, landscape
};

/// One layout of a house ad: the creative and the buttons over it.
class KivoHouseAdElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoHouseAdElements, KivoMultiLayoutElementBase)
  public:
    static constexpr std::string_view IMAGE_FOLDER = "Resources/Images/Internal Ads Images/";

    Ref<RawImage> adImage;
    Ref<KivoButton> adButton;
    Ref<KivoButton> closeButton;
    Ref<RectTransform> safeAreaContainer;
    std::unique_ptr<KivoAsset<Texture>> imageAsset;

    /// The creative name this layout shows.
    const std::string& ChooseCreative(const KivoHouseAdCreativeNames& names) const;
    /// A name that leaves the picture folder loads nothing. The creative already shown is kept.
    void SetAdImage(const KivoHouseAdCreativeNames& names);
    /// Gives the picture back; the layout shows none until it is set again.
    void ReleaseImage();
    void FitSafeArea();
    /// Sizes the picture to its creative's shape, as large as the screen holds and centred over the backdrop;
    /// without a creative it covers the screen.
    void FitCreative();

  protected:
    void OnDestroyed() override;

  private:
    std::string imageName_;  // the creative that `imageAsset` holds
};

/// The app's own image ad between games. It only forwards taps; its manager dismisses it.
class KivoHouseAdController : public KivoMultiLayoutUI<KivoHouseAdElements>,
                              public KivoIPresentableUIView,
                              public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoHouseAdController, Behaviour)
  public:
    // Both bases ask for the per-frame hooks; this view has none of its own.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    using OnClosedButtonPressedCallback = std::function<void(bool adWasPressed)>;
    using OnAdButtonPressedCallback = std::function<void()>;

    OnClosedButtonPressedCallback delOnCloseButtonPressedCallback;
    OnAdButtonPressedCallback delOnAdButtonPressed;
    bool adWasClicked = false;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetAdImage(const KivoHouseAdCreativeNames& adBaseData);
    /// The house-ad record's four creatives.
    void SetAdImage(const KivoInternalAd& adBaseData);
    void SetOnCloseButtonPressed(OnClosedButtonPressedCallback callback) {
        delOnCloseButtonPressedCallback = std::move(callback);
    }
    void SetOnAdButtonPressed(OnAdButtonPressedCallback callback) { delOnAdButtonPressed = std::move(callback); }
    void OnAdButtonPressed();
    void OnCloseButtonPressed();

    void UpdateRectTransformSize(KivoIMultiLayoutElementFull& elementBeingDisplayed) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return false; }
    bool IsCovering() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

  private:
    // The creatives last set: the layout on screen holds its picture, the others take theirs when shown.
    std::optional<KivoHouseAdCreativeNames> creatives_;
    void LoadShownCreative();
};
