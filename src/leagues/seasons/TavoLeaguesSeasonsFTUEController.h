/*
 * Declares the seasons introduction as a controller and its per-layout element. The controller
 * owns the completion and the guard against a second dismissal, while an element keeps just a
 * callback that leads back to the controller. The caller must use Init with the completion before
 * showing the view, since that call also fills the texts and connects the close callback.
 */
#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"

class KivoBackgroundDimmer;
class KivoTMPButton;
class Label;

/// One layout of the seasons introduction: what a season is and where the user stands.
class TavoLeaguesSeasonsFTUEElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoLeaguesSeasonsFTUEElements, Behaviour)
  public:
    using Action = std::function<void()>;

    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Label> popupHeaderText;
    Ref<Label> popupSubHeaderText;
    Ref<Label> popupBodyText;
    Ref<KivoTMPButton> closeButton;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    void Init(Action onCompletion);
    // Called by the controller for every layout when the dismissal begins; there is nothing to
    // stop or release at that point.
    void OnViewWillBeDismissed() {}
    void HandleCloseButtonClicked();

  private:
    // Empty until Init; a click before that plays the sound and runs nothing.
    Action onClose_;
};

/// The seasons introduction popup. Only its close button closes it, and its completion runs once.
class TavoLeaguesSeasonsFTUEController : public KivoMultiLayoutUI<TavoLeaguesSeasonsFTUEElements>,
                                         public KivoIPresentableUIView,
                                         public KivoIDimmableView {
    CORVANE_OBJECT(TavoLeaguesSeasonsFTUEController, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<KivoBackgroundDimmer> bgDim;
    // Set by Init and emptied by Dismiss, which takes it out before running it.
    Action onCompletion;

    using KivoMultiLayoutUI::Init;
    // An overload with this name would hide the layout Init inherited from the base; the using
    // declaration above keeps both callable.
    void Init(Action argOnCompletion);
    void Dismiss();

    void HandleScreenSizeChanged(const KivoLayout& layout) override {
        KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    }
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    // Goes from false to true in Dismiss and never back.
    bool dismissing_ = false;
};
