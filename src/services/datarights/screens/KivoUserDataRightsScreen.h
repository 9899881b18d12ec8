#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/KivoViewInterfaces.h"

/// What the data-rights screens share: they dim what lies behind them, keep the back key and a
/// tap on the dimmer from closing them, and destroy themselves once dismissed.
template <class TElement>
class KivoUserDataRightsScreen : public KivoMultiLayoutUI<TElement>,
                                 public KivoIPresentableUIView,
                                 public KivoIDimmableView {
  public:
    Ref<KivoBackgroundDimmer> _dimmer;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override { Destroy(&this->node()); }
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override {
        auto* element = this->currentlyDisplayedElement();
        return element ? element->GetPresentationParams() : nullptr;
    }
    Transform* GetPresentationTarget() override {
        auto* element = this->currentlyDisplayedElement();
        return element ? element->GetPresentationTarget() : nullptr;
    }

    /// Through the view stack, with its tween and sound.
    void Dismiss() {
        if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DismissView(this);
    }
};
