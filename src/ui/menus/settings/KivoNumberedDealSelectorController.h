/*
 * Declares a popup for entering a deal number, split into a per-layout element that holds the
 * widgets and a controller that drives the elements together. The owner supplies the texts, the
 * content type, the character limit and the callbacks, and judges the entry itself: from its
 * change callback it can switch the deal button and the error state. Nothing here parses or checks
 * the number. The controller also answers the UI manager's questions about presenting, dimming and
 * dismissing the view.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/ui/controls/InputField.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Image;
class Label;
class KivoBackgroundDimmer;
class KivoTMPButton;

/// One layout of the numbered-deal selector.
class KivoNumberedDealSelectorElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoNumberedDealSelectorElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;
    using TextAction = std::function<void(const std::string&)>;

    Ref<Label> textSolvedDealsValues;
    Ref<KivoTMPButton> buttonDeal;
    Ref<KivoTMPButton> buttonCancel;
    Ref<InputField> inputField;
    // Only its visibility is switched by this class; the wording is whatever the label already
    // holds.
    Ref<Label> inputErrorText;
    Ref<Image> inputFieldStroke;
    Ref<Label> windowTextString;

    void SetDealButtonInteractable(bool argEnabled);
    // Adds to the listeners already on the button, so set it once per popup.
    void SetDealButtonListener(Action onClickAction);
    void SetCancelButtonListener(Action onClickAction);
    void UpdateSolvedDealTMPValue(std::string_view value);
    void SetBodyText(std::string_view value);
    // Replaces the field's earlier change listeners, so call it again to swap the callback.
    void SetInputField(InputContentType contentType, TextAction onValueChanged);
    void SetInputFieldActive(bool argIsActive);
    void SetInputFieldText(std::string_view text, bool invokeOnValueChanged);
    void SetInputFieldCharacterLimit(int characterLimit);
    void SetInputErrorTextActive(bool argIsActive);
    // Normally reached through SetInputErrorTextActive, which keeps the colour and the error label
    // in step; calling it alone changes the colour only.
    void SetInputStrokeColor(bool isWrong);
    std::string GetInputFieldText() const;
};

/// A dimmed popup in which the user types a deal number. Its owner supplies every rule.
class KivoNumberedDealSelectorController : public KivoMultiLayoutUI<KivoNumberedDealSelectorElements>,
                                           public KivoIPresentableUIView,
                                           public KivoIDimmableView {
    CORVANE_OBJECT(KivoNumberedDealSelectorController, Behaviour)
  public:
    // Both bases ask for the per-frame hooks; this view has none of its own.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    using Action = KivoNumberedDealSelectorElements::Action;
    using TextAction = KivoNumberedDealSelectorElements::TextAction;

    Ref<KivoBackgroundDimmer> _dimmer;
    // Not among the reflected fields, so it stays true unless code changes it.
    bool _onlyDimTablet = true;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    // A tap outside the window does not discard a half-typed number; the view has to be dismissed
    // another way.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    // Destroys the controller's node, so a popup serves for one showing and must not be used after
    // it is dismissed.
    void ViewWasDismissed() override;
    // Reports true without dismissing anything itself.
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    void UpdateSolvedDealTMPValueText(std::string_view value);
    void SetBodyText(std::string_view value);
    void SetDealButtonListener(Action onClickAction);
    void SetCancelButtonListener(Action onClickAction);
    void HandleButtonCancelClicked();
    void SetDealButtonInteractable(bool argEnabled);
    /// The change reaches the owner and is copied into every other layout's field.
    void SetInputField(InputContentType contentType, TextAction onValueChanged);
    void SetInputFieldActive(bool argIsActive);
    // Pass false to fill the fields quietly, for instance before the popup is shown; pass true to
    // have the owner's callback judge the new text as if it had been typed.
    void SetInputFieldText(std::string_view text, bool invokeOnValueChanged);
    // Returns the raw text, which may be empty, so the owner must check it before turning it into
    // a number.
    std::string GetInputFieldText() const;
    void SetInputFieldCharacterLimit(int characterLimit);
    void SetInputErrorTextActive(bool argIsActive);
};
