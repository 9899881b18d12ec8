#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoTesselCrossPromoConfig;
class KivoTesselCrossPromoSpotData;
class KivoTMPButton;
class Label;

/// One layout of the Tessel edition's more-games popup: a title and one button per app.
class KivoTesselCrossPromoPopupElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoTesselCrossPromoPopupElement, KivoMultiLayoutElementBase)
  public:
    Ref<KivoTMPButton> closeButton;
    Ref<Label> header;
    std::vector<Ref<KivoTMPButton>> tesselCrossPromoButtons;

    /// A layout with another number of buttons than entries closes the popup at once.
    void Configure(const std::vector<Shared<KivoTesselCrossPromoSpotData>>& entries, std::function<void()> close,
                   std::function<void(int)> appClicked);
};

/// The Tessel edition's popup of app buttons, each opening a store page. Closed by its button, the
/// back key or a tap on the dimmer; it goes once dismissed.
class KivoTesselCrossPromoPopupController : public KivoMultiLayoutUI<KivoTesselCrossPromoPopupElement>,
                                            public KivoIPresentableUIView,
                                            public KivoIDimmableView {
    CORVANE_OBJECT(KivoTesselCrossPromoPopupController, Behaviour)
  public:
    Ref<KivoBackgroundDimmer> _dimmer;

    void Configure(const Shared<KivoTesselCrossPromoConfig>& config);
    void OnAppClicked(int index);
    void OnCloseClicked();
    void DismissView();

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override { DismissView(); }

  private:
    Shared<KivoTesselCrossPromoConfig> config_;
};
