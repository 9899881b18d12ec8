/*
 * Declares the confirmation screen as two classes: a layout owns its widgets, the code to match
 * and the actions to run, while the controller spreads each setting over all layouts and keeps
 * their typed text in step. The two refer to each other, the layout through a link that the
 * controller sets just before the screen is shown.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "services/datarights/screens/KivoUserDataRightsScreen.h"

class Button;
class InputField;
class Label;
class KivoUserDataRightsConfirmationController;

/// One layout of the confirmation screen: the user types the shown word or code before a
/// destructive or personal-data request goes out.
class KivoUserDataRightsConfirmationElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoUserDataRightsConfirmationElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;
    // A fixed word has to fit within this limit, or it cannot be typed in full and the buttons
    // stay locked.
    static constexpr int INPUT_FIELD_CHARACTER_LIMIT = 20;

    Ref<Label> titleText;
    Ref<Label> mainText;
    Ref<Label> confirmationCodeTextTop;
    Ref<Label> confirmationCodeTextBottom;
    Ref<InputField> confirmationInputField;
    Ref<Button> confirmCopyButton;
    Ref<Button> confirmDeleteButton;
    Ref<Label> confirmDeleteButtonText;
    Ref<Button> cancelButton;
    // Holds the code as last set, a fixed word as well as a generated number.
    std::string generatedConfirmationCode;
    // The same code without white space; while it is empty, no input unlocks the buttons.
    std::string processedConfirmationCode;
    Action confirmAction;
    Action cancelAction;
    Ref<KivoUserDataRightsConfirmationController> parentConfirmationController;

    void SetTitleText(std::string_view text);
    void SetMainText(std::string_view text);
    void SetConfirmationCode(std::string_view code, bool isNumber);
    void SetCopyConfirmButton(Action action);
    void SetDeleteConfirmButton(std::string_view label, Action action);
    void SetCancelAction(Action action);
    void SetParentController(KivoUserDataRightsConfirmationController* controller);

    void OnInputUpdated(const std::string& text);
    void OnInputSelected();
    void OnInputDeselected();
    /// Buttons enabled exactly when the typed text equals the code, ignoring case and white space.
    void UpdateButtons(std::string_view typed);
    void OnConfirm();
    void OnCancel();
    void Dismiss();

  protected:
    void OnCreated() override;
};

class KivoUserDataRightsConfirmationController
    : public KivoUserDataRightsScreen<KivoUserDataRightsConfirmationElements> {
    CORVANE_OBJECT(KivoUserDataRightsConfirmationController, Behaviour)
  public:
    using Action = std::function<void()>;
    // Has to agree with the bounds in GenerateConfirmationCode, which fix the length by
    // themselves.
    static constexpr int CONFIRMATION_CODE_LENGTH = 8;

    // Read when the screen is about to be shown, so a change made after that has no effect on the
    // code already on display.
    bool useGeneratedCode = true;
    // The state seen by the last update, kept so that OnUpdate can detect a change.
    bool isKeyboardShowing = false;

    void SetTitleText(std::string_view text);
    void SetMainText(std::string_view text);
    void SetConfirmationCode(std::string_view text);
    void SetCopyConfirmButton(Action action);
    void SetDeleteConfirmButton(std::string_view label, Action action);
    void SetCancelAction(Action action);
    /// Eight digits, first not zero.
    static std::string GenerateConfirmationCode();
    /// Copies what was typed on the shown layout into the others.
    void OnInputUpdated(const KivoUserDataRightsConfirmationElements& source, const std::string& text);

    void ViewWillBeShown() override;

  protected:
    void OnUpdate() override;
};
