#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/scene/Event.h"
#include "engine/ui/controls/Selectable.h"

class Graphic;
class Image;
class Label;
enum class KeyCode : uint16_t;

enum class InputContentType : uint8_t {
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin
};
ENUM_NAMES(InputContentType, Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin)
enum class InputLineType : uint8_t { SingleLine, MultiLineSubmit, MultiLineNewline };
ENUM_NAMES(InputLineType, SingleLine, MultiLineSubmit, MultiLineNewline)
/// Why typing left the text as it was: the rule refused the character, or the text was full.
enum class InputRefusal : uint8_t { Character, Limit };
ENUM_NAMES(InputRefusal, Character, Limit)

/// A text box. A tap focuses it; then the host's text input types into it at the caret (arrows,
/// Home, End, Backspace and Delete move and erase; Return submits a single line; a tap
/// elsewhere or Escape ends editing). Keys and text are taken in the order they were typed, so
/// fast typing loses nothing. The character limit counts characters, not bytes.
/// `textComponent` shows the text (dots for passwords), `placeholder` shows while it is empty.
/// A single line longer than its label, in a parent that clips (a RectMask), slides sideways to keep
/// the caret in view while editing, and shows its start again when editing ends.
class InputField : public Selectable, public PointerClickHandler {
    CORVANE_OBJECT(InputField, Selectable)
  public:
    Ref<Label> textComponent;
    Ref<Graphic> placeholder;

    const std::string& text() const { return text_; }
    /// Sets the text (cut to the limit and the content type), telling listeners on a change.
    void setText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    int characterLimit() const { return characterLimit_; }
    /// 0: no limit.
    void setCharacterLimit(int limit);
    InputContentType contentType = InputContentType::Standard;
    InputLineType lineType = InputLineType::SingleLine;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    float caretWidth = 4;
    Color caretColor{0.09f, 0.14f, 0.23f, 1};

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Character index of the caret (0 .. characters).
    int caretPosition() const { return caret_; }
    void setCaretPosition(int index);

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    Event<std::string> onSubmit;

    void OnPointerClick(PointerEvent& e) override;
    /// The field being edited, or null.
    static InputField* focused();

    /// The caller's own rule for typed characters, in place of the content type's: given the
    /// text so far (UTF-8), the character index typed at and the character, it answers the
    /// character to insert, or 0 to refuse it. Line breaks and control characters are refused
    /// before it is asked; text set by code does not pass through it.
    Delegate<char32_t(const std::string&, int, char32_t)> onValidateInput;

    /// Told of each typed character refused (a control character too) and of each piece of
    /// typing cut at the limit, so that the screen can say why nothing appeared.
    Delegate<void(InputRefusal, char32_t)> onTypingRefused;

    /// Whether a character may be typed at `index` into `text` under the content type.
    char32_t Validate(const std::u32string& text, int index, char32_t c) const;
    /// Types text as the keyboard would (at the caret, validated, within the limit).
    void Type(std::string_view utf8);

  protected:
    void OnDisabled() override;
    void OnUpdate() override;
    void OnDestroyed() override;

  private:
    void Set(std::string_view text, bool notify);
    char32_t ValidateTyped(const std::u32string& text, int index, char32_t c);
    void UpdateLabel();
    void UpdateCaret();
    void KeepCaretInView();
    void EnsureCaret();
    /// Answers false once editing has ended.
    bool KeyPressed(KeyCode key);

    std::string text_;
    int characterLimit_ = 0;
    int caret_ = 0;
    bool focused_ = false;
    float blinkTime_ = 0;
    Ref<Image> caretImage_;
    int focusFrame_ = -1;
};
