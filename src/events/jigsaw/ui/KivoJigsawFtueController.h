#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class CanvasGroup;
class Button;

/// One layout of the jigsaw tutorial: a full-screen button whose canvas group fades in, takes
/// one tap once the fade is done, and fades out.
class KivoJigsawFtueElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoJigsawFtueElements, KivoMultiLayoutElementBase)
  public:
    static constexpr float FADE_DURATION = 0.25f;

    Ref<Button> ftueScreen;
    Ref<CanvasGroup> ftueCanvasGroup;
    Delegate<void()> onDismiss;

    void ShowPuzzleEventFTUE(Delegate<void()> dismiss);
    void OnFTUEPressed();
};

/// The first-time explanation over the jigsaw screen; a single tap closes it. It does not take
/// the back key.
class KivoJigsawFtueController : public KivoMultiLayoutUI<KivoJigsawFtueElements>, public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoJigsawFtueController, Behaviour)
  public:
    Delegate<void()> onFTUEDismissed;

    void SetDismissCallback(Delegate<void()> callback) { onFTUEDismissed = std::move(callback); }
    void DismissView();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
