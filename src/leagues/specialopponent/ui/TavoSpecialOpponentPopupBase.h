#pragma once
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;

/// What the special opponent's popups share: a dimmer whose tap leaves the popup open, the displayed
/// layout's presentation, and destruction once dismissed, so that each opening makes a new one.
template <class TElement>
class TavoSpecialOpponentPopupBase : public KivoMultiLayoutUI<TElement>,
                                     public KivoIPresentableUIView,
                                     public KivoIDimmableView {
  public:
    Ref<KivoBackgroundDimmer> bgDim;

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    KivoPresentationParams* GetPresentationParams() override {
        auto* element = this->currentlyDisplayedElement();
        return element ? element->presentationParams.get() : nullptr;
    }
    Transform* GetPresentationTarget() override {
        auto* element = this->currentlyDisplayedElement();
        return element ? element->presentationTarget.get() : nullptr;
    }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override {}

  protected:
    /// Dismisses with the stack's own tween, wherever the popup stands in the stack, without the
    /// stack's default sound (each popup plays its own).
    void DismissPopup();
};

namespace TavoSpecialOpponentPopups {
void ClearDimmer(KivoBackgroundDimmer* dimmer);
void Dismiss(KivoIPresentableUIView* view);
}  // namespace TavoSpecialOpponentPopups

template <class TElement>
void TavoSpecialOpponentPopupBase<TElement>::ViewWasDismissed() {
    TavoSpecialOpponentPopups::ClearDimmer(bgDim.get());
    Destroy(&this->node());
}

template <class TElement>
void TavoSpecialOpponentPopupBase<TElement>::DismissPopup() {
    TavoSpecialOpponentPopups::Dismiss(this);
}
