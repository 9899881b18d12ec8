#pragma once
#include <string>

#include "core/app/KivoIUpdatable.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoLayout.h"

class Transform;
class RectTransform;
class KivoPresentationParams;
class KivoBackgroundDimmer;
class KivoInternalBannerAdDefinition;
enum class KivoHandedness;

/// What a view offers the view stack. Views are scene components unless noted.
class KivoIPresentableUIView : public KivoIUpdatable {
  public:
    virtual void ViewWillBeShown() = 0;
    virtual void ViewWasShown() = 0;
    virtual void ViewWillBeDismissed() = 0;
    virtual void ViewWasDismissed() = 0;
    /// Whether the back key was used.
    virtual bool HandleBackButtonPressed() = 0;
    /// May be none: the view then shows and goes at once.
    virtual KivoPresentationParams* GetPresentationParams() = 0;
    /// May be none: the view's own transform moves.
    virtual Transform* GetPresentationTarget() = 0;
};

/// A view with a background dimmer of its own.
class KivoIDimmableView {
  public:
    virtual ~KivoIDimmableView() = default;
    virtual KivoBackgroundDimmer* dimmer() = 0;
    virtual bool onlyDimTablet() = 0;
    virtual bool clickingDimmerDismissesView() = 0;
    virtual void ViewDismissedByClickingDimmer() = 0;
};

/// The view darkens what lies behind it with the manager's shared dimmer.
class KivoIDimmableViewShared {
  public:
    virtual ~KivoIDimmableViewShared() = default;
};

/// A view that may cover the whole screen, so that what lies below can be switched off.
class KivoIFullScreenCover {
  public:
    virtual ~KivoIFullScreenCover() = default;
    virtual bool IsCovering() = 0;
};

/// A screen with bands across its top (and foot): a popup over it stands in the open area between
/// them where it fits, rather than over a band (see KivoPopupPlacement).
class KivoIBandedView {
  public:
    virtual ~KivoIBandedView() = default;
    /// The displayed layout's open area, or none.
    virtual const RectTransform* OpenArea() const = 0;
};

/// Every screen, popup and bar of the UI (a marker).
class KivoIUIView {
  public:
    virtual ~KivoIUIView() = default;
};

/// A popup: while one shows on the view stack, the HUD's own prompts wait (a marker).
class KivoIPopup {
  public:
    virtual ~KivoIPopup() = default;
};

/// Header, toolbar and the other parts of the HUD that the visibility walk shows and hides together.
class KivoIPersistentUI {
  public:
    virtual ~KivoIPersistentUI() = default;
};

/// Banner-ad positions of the ad manager.
enum class BannerAdPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6
};
ENUM_NAMES(BannerAdPosition, TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight)

class KivoIBannerAdDisplayer {
  public:
    virtual ~KivoIBannerAdDisplayer() = default;
    virtual bool ShouldShowBannerAd() = 0;
    virtual BannerAdPosition GetBannerAdPosition() = 0;
    virtual void ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& banner) = 0;
    virtual void HideBannerAd() = 0;
    virtual std::string GetBannerTrackingName() = 0;
};

class KivoIHandednessChangedHandler {
  public:
    virtual ~KivoIHandednessChangedHandler() = default;
    virtual void HandleHandednessChanged(KivoHandedness handedness) = 0;
};

/// A screen that can deal its own default game, for a goal that asks for no particular deal.
class KivoIDealPreferenceUI {
  public:
    virtual ~KivoIDealPreferenceUI() = default;
    /// True when it dealt one.
    virtual bool DealDefaultGameForScreen() = 0;
};

/// A view with several layout variants.
class KivoIMultiLayoutUI {
  public:
    virtual ~KivoIMultiLayoutUI() = default;
    virtual void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) = 0;
    virtual void HandleScreenSizeChanged(const KivoLayout& currentLayout) = 0;
    virtual bool ShouldDoSpecialFullscreenDim() = 0;
};

/// One layout variant of a multi-layout view.
class KivoIMultiLayoutElement {
  public:
    virtual ~KivoIMultiLayoutElement() = default;
    virtual const KivoLayout& layoutType() const = 0;
};

/// The flags the view stack reads from a layout variant.
class KivoIMultiLayoutElementFull {
  public:
    virtual ~KivoIMultiLayoutElementFull() = default;
    virtual Transform* GetPresentationTarget() = 0;
    virtual KivoPresentationParams* GetPresentationParams() = 0;
    virtual bool areBannerAdsSupported() const = 0;
    virtual BannerAdPosition bannerAdPosition() const = 0;
    virtual Shared<KivoInternalBannerAdDefinition> bannerAd() const = 0;
    virtual bool isCovering() const = 0;
    virtual bool constrainToSafeArea() const = 0;
};
