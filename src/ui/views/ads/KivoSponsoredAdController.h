/*
 * Declares a sponsored ad view that shows one of several layouts and can stand over a dimmer. Its
 * owner sets the two callbacks, Init connects the layouts' buttons to them, and the view stack
 * reads covering, params and target from the layout on display.
 */
#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoTMPButton;

/// One layout of a sponsored campaign's ad.
class KivoSponsoredAdElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoSponsoredAdElements, KivoMultiLayoutElementBase)
  public:
    // Either button may be none in a layout; Init then adds no listener for it.
    Ref<KivoTMPButton> closeButton;
    Ref<KivoTMPButton> actionButton;
};

/// A sponsored campaign's ad, dimmed on tablets. It only forwards taps.
class KivoSponsoredAdController : public KivoMultiLayoutUI<KivoSponsoredAdElements>,
                                  public KivoIPresentableUIView,
                                  public KivoIDimmableView,
                                  public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoSponsoredAdController, Behaviour)
  public:
    // Both bases ask for the per-frame hooks; this view has none of its own.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    using Callback = std::function<void()>;

    // Reflected together with `_dimmer`, so a prefab can override this default.
    bool _onlyDimTablet = true;
    // May be none, in which case dimmer() returns null.
    Ref<KivoBackgroundDimmer> _dimmer;
    // Holds one callback; setting another replaces it, and while it is empty a tap on close has no
    // effect.
    Callback delOnCloseButtonPressed;
    Callback delOnActionButtonPressed;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetOnCloseButtonPressed(Callback argCallback) { delOnCloseButtonPressed = std::move(argCallback); }
    void SetOnActionButtonPressed(Callback argCallback) { delOnActionButtonPressed = std::move(argCallback); }
    void OnCloseButtonPressed();
    void OnActionButtonPressed();

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    // A tap on the dimmer does not dismiss the ad, which is why ViewDismissedByClickingDimmer
    // below has nothing to do.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    // The one show or dismiss hook with work to do: it destroys the view's node.
    void ViewWasDismissed() override;
    // Reports the back key as not used, and no callback is run for it.
    bool HandleBackButtonPressed() override { return false; }
    bool IsCovering() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
