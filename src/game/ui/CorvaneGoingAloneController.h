#pragma once
#include <functional>

#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class RectTransform;
class KivoTMPButton;

/// One layout of the going-alone offer.
class CorvaneGoingAloneElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(CorvaneGoingAloneElements, KivoMultiLayoutElementBase)
  public:
    static constexpr float CYCLE_LENGTH = 0.5f;
    static constexpr float CYCLE_PEAK_TIME = 0.4f;

    Ref<RectTransform> popupContainer;
    Ref<KivoTMPButton> goAloneButton;
    Ref<KivoTMPButton> noThanksButton;

    void Init() {}
    void UpdatePopupSize() {}
    void OnHintRequested();
};

/// The popup that offers the user to play the hand alone. It answers once.
class CorvaneGoingAloneController : public KivoMultiLayoutUI<CorvaneGoingAloneElements>, public KivoIPresentableUIView {
    CORVANE_OBJECT(CorvaneGoingAloneController, Behaviour)
  public:
    using Callback = std::function<void()>;

    Callback onGoAloneButtonClickedAction;
    Callback onNoThanksButtonClickedAction;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    /// Keeps the shown layout's panel clear of the seat on its right.
    void FitBesideSeats();
    void OnLateUpdate() override;
    /// Gives the table back any room made for the popup.
    void OnDestroyed() override;
    void SetOnGoAloneButtonClicked(Callback argOnGoAloneButtonClickedAction);
    void SetOnNoThanksButtonClicked(Callback argOnNoThanksButtonClickedAction);
    void OnGoAloneButtonClicked();
    void OnNoThanksButtonClicked();
    void DismissGoingAloneWindow();
    void OnHintRequested();
    bool hasAnswered() const { return answered_; }

    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

  private:
    void SetupGoingAloneButtons(CorvaneGoingAloneElements& layout);
    /// Runs the answer once; later presses do nothing.
    void Answer(const Callback& callback, bool playSound, bool goAlone);
    bool answered_ = false;
};
