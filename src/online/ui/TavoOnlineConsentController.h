#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoPresentationParams;
class KivoTMPButton;
class Transform;

/// One layout of the online consent popup: its two answers and what the UI manager animates.
class TavoOnlineConsentElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoOnlineConsentElements, Behaviour)
  public:
    KivoLayout _layoutType{-1, -1, -1, -1};
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<KivoTMPButton> acceptButton;
    Ref<KivoTMPButton> noButton;

    const KivoLayout& layoutType() const override { return _layoutType; }
};

/// A two-answer question before online play. Its buttons only run the actions given to them, which
/// must close it; the back key does nothing. A dismissed popup is gone: each showing is a new one.
class TavoOnlineConsentController : public KivoMultiLayoutUI<TavoOnlineConsentElements>,
                                    public KivoIPresentableUIView,
                                    public KivoIDimmableView {
    CORVANE_OBJECT(TavoOnlineConsentController, Behaviour)
  public:
    Ref<KivoBackgroundDimmer> _dimmer;

    void SetAcceptButtonCallback(std::function<void()> action);
    void SetNoButtonCallback(std::function<void()> action);

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
};
