#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class KivoHorizontalFill;
class Label;

/// One layout of the celebrations' debug screen: six buttons, a name and a progress bar.
class KivoWinningAnimationsDebugElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoWinningAnimationsDebugElements, KivoMultiLayoutElementBase)
  public:
    enum class ButtonType : int { Exit = 0, Previous = 1, PlayStop = 2, Next = 3, Save = 4, TimeLimit = 5 };

    Ref<Button> exitButton;
    Ref<Button> previousButton;
    Ref<Button> playStopButton;
    Ref<Button> nextButton;
    Ref<Button> saveButton;
    Ref<Button> timeLimitButton;
    Ref<Label> nameLabel;
    Ref<KivoHorizontalFill> progressFill;

    Button* GetButtonByType(ButtonType type) const;
    void InvokeButtonAction(ButtonType type);
};

/// A screen for stepping through the celebrations by hand: its owner gives the buttons their
/// actions and keeps the name and progress up to date.
class KivoWinningAnimationsDebugController : public KivoMultiLayoutUI<KivoWinningAnimationsDebugElements>,
                                             public KivoIPresentableUIView,
                                             public KivoIUIView {
    CORVANE_OBJECT(KivoWinningAnimationsDebugController, Behaviour)
  public:
    using ButtonType = KivoWinningAnimationsDebugElements::ButtonType;

    void SetButtonAction(ButtonType type, std::function<void()> action);
    void SetButtonText(ButtonType type, const std::string& text);
    void SetAnimationName(const std::string& text);
    void SetAnimationProgress(float progress);
    Button* GetButtonByType(ButtonType type) const;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
