#pragma once
#include <functional>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class Button;
class KivoBackgroundDimmer;

/// One layout of the champions explanation; its close button reports that the user pressed it.
class TavoLeaguesChampionInfoElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoLeaguesChampionInfoElements, KivoMultiLayoutElementBase)
  public:
    Ref<Button> buttonClose;
    /// True when the user pressed the close button.
    Multicast<void(bool)> onButtonCloseClicked;

    /// The close button does nothing else than report.
    void Init();
    void HandleCloseButtonClicked(bool userPressedCloseButton);
};

/// Explains the champions tiers. Its close button, the back key and a tap beside it each close it
/// and run `onClose` once; it destroys itself once gone.
class TavoLeaguesChampionsInfoController : public KivoMultiLayoutUI<KivoMultiLayoutElementBase>,
                                           public KivoIPresentableUIView,
                                           public KivoIDimmableView {
    CORVANE_OBJECT(TavoLeaguesChampionsInfoController, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    Action onClose;

    /// Builds the layouts and hides the popup until it is shown.
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetOnCloseCallback(Action argOnClose) { onClose = std::move(argOnClose); }
    void HandleCloseButtonClicked(bool userPressedCloseButton);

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
    void ViewDismissedByClickingDimmer() override { HandleCloseButtonClicked(false); }
};
