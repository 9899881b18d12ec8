#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoTMPButton;
class Label;
class TavoTimedTourneyManager;

/// One layout of the tournament statistics: how often each placement or better was reached.
class TavoTimedTourneyStatsElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoTimedTourneyStatsElement, KivoMultiLayoutElementBase)
  public:
    Ref<KivoTMPButton> closeButton;
    /// Best placement first; an unset entry is skipped.
    std::vector<Ref<Label>> awardLabels;

    void Init(TavoTimedTourneyManager* manager, std::function<void()> onCompletion);
};

/// The tournament statistics popup.
class TavoTimedTourneyStatsController : public KivoMultiLayoutUI<TavoTimedTourneyStatsElement>,
                                        public KivoIPresentableUIView,
                                        public KivoIDimmableView,
                                        public KivoIPopup,
                                        public KivoIUIView {
    CORVANE_OBJECT(TavoTimedTourneyStatsController, Behaviour)
  public:
    Ref<KivoBackgroundDimmer> bgDim;
    std::function<void()> onCompletion;
    TavoTimedTourneyManager* manager = nullptr;

    void Init(TavoTimedTourneyManager* argManager, std::function<void()> argOnCompletion);
    using KivoMultiLayoutUI<TavoTimedTourneyStatsElement>::Init;
    void Dismiss();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    /// The back key is swallowed: the popup closes by its button or a tap on the dimmer.
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    // As the close button: the hub gets its winner effects back, which opening the popup hid.
    void ViewDismissedByClickingDimmer() override { Dismiss(); }
};
