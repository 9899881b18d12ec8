#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoTMPButton;

/// One layout of the popup that introduces the daily challenger.
class TavoDailyChallengerFeatureRevealElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoDailyChallengerFeatureRevealElements, KivoMultiLayoutElementBase)
  public:
    Ref<KivoTMPButton> playNowButton;
    Ref<KivoTMPButton> notNowButton;
};

/// Introduces the daily challenger: play now or not now. A tap on the dimmer closes it, the back
/// key does nothing, and once dismissed its dimmer fades and the popup is destroyed.
class TavoDailyChallengerFeatureRevealController : public KivoMultiLayoutUI<TavoDailyChallengerFeatureRevealElements>,
                                                   public KivoIPresentableUIView,
                                                   public KivoIDimmableView,
                                                   public KivoIPopup,
                                                   public KivoIUIView {
    CORVANE_OBJECT(TavoDailyChallengerFeatureRevealController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> bgDim;

    void InitButtonCallbacks(Action onPlayNow, Action onNotNow);

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override;
};
