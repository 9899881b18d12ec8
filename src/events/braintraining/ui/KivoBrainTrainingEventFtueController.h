#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class CanvasGroup;

/// One layout of the brain-training explanation: a full-screen button whose canvas group fades.
class KivoBrainTrainingEventFtueElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoBrainTrainingEventFtueElement, KivoMultiLayoutElementBase)
  public:
    static constexpr float FADE_DURATION = 0.25f;

    Ref<Button> ftueScreen;

    /// Fades in; the first tap fades out and then dismisses.
    void ShowBrainTrainingEventFTUE(Delegate<void()> onDismiss);

  private:
    void OnScreenTapped();

    Ref<CanvasGroup> canvasGroup_;
    Delegate<void()> onDismiss_;
};

/// The one-picture explanation over the brain-training page. Each showing is a new overlay that
/// destroys itself after its dismissal; the back key closes it at once.
class KivoBrainTrainingEventFtueController : public KivoMultiLayoutUI<KivoBrainTrainingEventFtueElement>,
                                             public KivoIPresentableUIView,
                                             public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoBrainTrainingEventFtueController, Behaviour)
  public:
    void DismissView();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;
};
