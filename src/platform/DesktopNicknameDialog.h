#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Button;
class InputField;
class Label;

/// The desktop's own nickname dialog, for a desktop that has no dialog program: a box drawn in
/// the game window over everything, with the title, description, field (its hint and the current
/// name) and the Cancel and OK labels it is given. Return or OK confirms the text, Escape or Cancel
/// cancels; while it is up it holds the keyboard and takes every touch. One is up at a time: a
/// second ask shows its own texts in it, and only the latest ask is answered, once.
class DesktopNicknameDialog : public Behaviour {
    CORVANE_OBJECT(DesktopNicknameDialog, Behaviour)
  public:
    static constexpr const char* TEMPLATE = "platform/NicknameDialog";

    struct Texts {
        std::string title, description, placeholder, cancel, ok;
        std::string current;  // the name the field starts with
    };
    /// The entered text once confirmed, nothing once cancelled.
    using Answer = std::function<void(std::optional<std::string>)>;

    /// Opens the dialog, or shows these texts in the one up. False when the app has no window to
    /// show it in, or its template cannot be made: the caller answers then.
    static bool Open(const Texts& texts, Answer answer);
    /// The dialog up, if any.
    static Ref<DesktopNicknameDialog> Current();

    Ref<Label> titleLabel;
    Ref<Label> descriptionLabel;
    Ref<Label> placeholderLabel;
    Ref<InputField> field;
    Ref<Label> cancelLabel;
    Ref<Label> okLabel;

    void OnCancel();
    void OnOk();

  protected:
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;

  private:
    void Show(const Texts& texts, Answer answer);
    void Close(std::optional<std::string> entered);

    Answer answer_;
    bool closed_ = false;
};
