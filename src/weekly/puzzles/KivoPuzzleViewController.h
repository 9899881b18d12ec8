#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoTMPButton;
class KivoToggleableContainerBase;

/// One layout of the overlay over a finished puzzle: its close and try-it buttons.
class KivoPuzzleViewElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoPuzzleViewElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    Ref<KivoToggleableContainerBase> buttonsContainer;
    Ref<KivoTMPButton> cancelButton;
    Ref<KivoTMPButton> previewButton;

    /// The buttons wait hidden until the puzzle is done.
    void Init();
    void SetCancelButtonAction(Action action);
    void SetPreviewButtonAction(Action action);
    void SetButtonsVisiblity(bool visible, bool animate);
};

/// The screen over the piece-award animation; it only holds the buttons of a finished puzzle and
/// swallows the back key, since the animation ends by its own means.
class KivoPuzzleViewController : public KivoMultiLayoutUI<KivoPuzzleViewElements>,
                                 public KivoIPresentableUIView,
                                 public KivoIDimmableView {
    CORVANE_OBJECT(KivoPuzzleViewController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetCancelButtonAction(Action action);
    void SetPreviewButtonAction(Action action);
    void SetButtonsVisiblity(bool visible, bool animate);

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
};
