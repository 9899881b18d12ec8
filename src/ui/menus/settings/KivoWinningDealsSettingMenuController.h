/*
 * Splits a slider menu into a layout, which deals with widgets and the text of the percentage, and
 * a controller, which deals with the accessors and the view system. The value goes down to the
 * layouts when the view is about to be shown; Done and slider changes come up through two
 * callbacks. The controller holds functions and no copy of the factor, so the value itself stays
 * with the owner.
 */
#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Image;
class Label;
class Slider;
class KivoBackgroundDimmer;
class KivoTMPButton;

/// One layout of the winning-deals setting menu: a slider and its value as a percentage.
class KivoWinningDealsSettingMenuElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoWinningDealsSettingMenuElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;
    using FloatAction = std::function<void(float)>;

    Ref<KivoTMPButton> doneButton;
    Ref<Label> currentValueLabel;
    Ref<Label> descriptionLabel;
    Ref<Label> descriptionLabelLowerSection;
    Ref<Image> starContainer;
    Ref<Slider> slider;
    // This callback and the next are filled in by the controller's Init and lead back to it.
    Action onDoneButtonPressed;
    FloatAction onSliderValueChanged;

    void SetOnDoneButtonPressed(Action action) { onDoneButtonPressed = std::move(action); }
    void OnDoneButtonPressed();
    // For a value that comes from the setting: it does not call onSliderValueChanged.
    void SetSettingValue(float argWinningDealsFactor);
    // For a value that comes from the slider: it updates the label and reports the change upwards.
    void OnSliderValueChanged(float argNewValue);
    // Takes the factor as a fraction, so 0.25 is shown as 25 percent.
    void UpdateCurrentValueLabel(float argWinningDealsSettingValue);

  protected:
    void OnCreated() override;
};

/// A dimmed menu in which the user sets the winning-deals factor; the owner's accessors read
/// and write it, and every slider move writes it at once.
class KivoWinningDealsSettingMenuController : public KivoMultiLayoutUI<KivoWinningDealsSettingMenuElements>,
                                              public KivoIPresentableUIView,
                                              public KivoIDimmableView,
                                              public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoWinningDealsSettingMenuController, Behaviour)
  public:
    // Both bases ask for the per-frame hooks; this view has none of its own.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    using Action = std::function<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    std::function<float()> winningDealsSettingGetter;
    // Receives the fraction as the slider reports it, not as the label rounds it: 0.126 arrives as
    // 0.126 while the label rounds it to 13 percent.
    std::function<void(float)> winningDealsSettingSetter;
    // Called on each way out that goes through OnDoneButtonPressed: the button, the back button
    // and a click on the dimmer.
    Action onDoneButtonPressed;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return true; }
    bool clickingDimmerDismissesView() override;
    void ViewDismissedByClickingDimmer() override { OnDoneButtonPressed(); }
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;

    // Call this before the view is shown, because the getter is read in ViewWillBeShown and the
    // layouts are not refreshed by setting new accessors.
    void SetWinningDealsSettingAccessors(std::function<float()> argWinningDealsSettingGetter,
                                         std::function<void(float)> argWinningDealsSettingSetter);
    void OnSliderValueChanged(float argNewValue);
    void OnDoneButtonPressed();
    void SetOnDoneButtonPressed(Action argOnDoneButtonPressed) {
        onDoneButtonPressed = std::move(argOnDoneButtonPressed);
    }
};
