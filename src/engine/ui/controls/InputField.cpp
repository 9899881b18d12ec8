/*
 * Edits one line or block of text at a caret, and draws the result through a label, a placeholder
 * and a caret image. Each frame the focused field replays the typed events in order: text goes
 * through Type, keys through KeyPressed, and both end in UpdateLabel, which also places the caret.
 * Text set by code takes the separate path through Set. One static slot holds the focused field,
 * so opening a field first closes the one before it. The caret and the limits count characters, so
 * the UTF-8 text is decoded before it is indexed.
 */
#include "engine/ui/controls/InputField.h"

#include <optional>

#include "engine/base/Utf8.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

REFLECT(InputField) {
    r.Field("textComponent", &InputField::textComponent);
    r.Field("placeholder", &InputField::placeholder);
    // Goes through setText, so a value written by reflection is validated and announced like one
    // set from code.
    r.Property("text", &InputField::text, [](InputField& f, const std::string& t) { f.setText(t); });
    r.Property("characterLimit", &InputField::characterLimit, &InputField::setCharacterLimit);
    r.Field("contentType", &InputField::contentType);
    r.Field("lineType", &InputField::lineType);
    r.Field("readOnly", &InputField::readOnly);
    r.Field("caretBlinkRate", &InputField::caretBlinkRate);
    r.Field("caretWidth", &InputField::caretWidth);
    r.Field("caretColor", &InputField::caretColor);
    r.Field("onValueChanged", &InputField::onValueChanged);
    r.Field("onEndEdit", &InputField::onEndEdit);
    r.Field("onSubmit", &InputField::onSubmit);
    r.Op("ActivateInputField", &InputField::ActivateInputField);
    r.Op("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {
Ref<InputField>& Focused() {
    static Ref<InputField> focused;
    return focused;
}
}  // namespace

InputField* InputField::focused() { return Focused().get(); }

char32_t InputField::ValidateTyped(const std::u32string& text, int index, char32_t c) {
    if (!onValidateInput.isSet()) return Validate(text, index, c);
    // These three checks repeat those of Validate, because a custom rule replaces that call
    // entirely and must still not see a control character.
    if (c == '\r') c = '\n';
    if (c == '\n' && lineType != InputLineType::MultiLineNewline) return 0;
    if (c < 0x20 && c != '\n' && c != '\t') return 0;
    // Taken out before the call: the rule may replace itself.
    auto rule = onValidateInput;
    return rule(Utf8::Encode(text), index, c);
}

char32_t InputField::Validate(const std::u32string& text, int index, char32_t c) const {
    // A carriage return is folded into a newline first, so one test decides both. Tab passes here,
    // but the number, Pin, Alphanumeric, Name and EmailAddress types below still refuse it.
    if (c == '\r') c = '\n';
    if (c == '\n' && lineType != InputLineType::MultiLineNewline) return 0;
    if (c < 0x20 && c != '\n' && c != '\t') return 0;
    switch (contentType) {
        case InputContentType::Standard:
        case InputContentType::Password:
            return c;
        case InputContentType::IntegerNumber:
            if (c >= '0' && c <= '9') return c;
            // A minus fits only at the very front and only once: with the caret at 0, "5" becomes
            // "-5", while "-5" takes no second one.
            if (c == '-' && index == 0 && (text.empty() || text[0] != '-')) return c;
            return 0;
        case InputContentType::DecimalNumber:
            if (c >= '0' && c <= '9') return c;
            if (c == '-' && index == 0 && (text.empty() || text[0] != '-')) return c;
            // A comma is stored as a point, so "1,5" becomes "1.5"; once a point is present either
            // separator is refused.
            if ((c == '.' || c == ',') && text.find(U'.') == std::u32string::npos) return U'.';
            return 0;
        case InputContentType::Pin:
            return (c >= '0' && c <= '9') ? c : 0;
        case InputContentType::Alphanumeric:
            return (Utf8::IsLetter(c) || Utf8::IsDigit(c)) ? c : 0;
        case InputContentType::Name: {
            if (Utf8::IsLetter(c)) {
                // Each word starts with a capital.
                bool startOfWord = index == 0 || text[static_cast<size_t>(index - 1)] == ' ';
                return startOfWord ? Utf8::ToUpper(c) : c;
            }
            // A separator may not come first, follow a space or repeat itself. After "Anna " a
            // second space or a hyphen is refused, while the apostrophe in "O'Neil" passes.
            if (c == ' ' || c == '\'' || c == '-')
                return index > 0 && text[static_cast<size_t>(index - 1)] != c &&
                               text[static_cast<size_t>(index - 1)] != ' '
                           ? c
                           : 0;
            return 0;
        }
        case InputContentType::EmailAddress: {
            if (Utf8::IsLetter(c) || Utf8::IsDigit(c)) return c;
            if (c == '@') return text.find(U'@') == std::u32string::npos ? c : 0;
            static const std::u32string allowed = U"!#$%&'*+-/=?^_`{|}~.";
            return allowed.find(c) != std::u32string::npos ? c : 0;
        }
    }
    return c;
}

void InputField::setCharacterLimit(int limit) {
    // A negative limit becomes 0, which means no limit.
    characterLimit_ = std::max(0, limit);
    if (characterLimit_ > 0 && Utf8::Length(text_) > static_cast<size_t>(characterLimit_))
        Set(Utf8::Truncate(text_, static_cast<size_t>(characterLimit_)), true);
}

void InputField::setText(std::string_view text) { Set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Set(text, false); }

// Each character is judged against the text accepted so far, and the limit counts accepted
// characters only. With IntegerNumber and a limit of 3, "1a234" gives "123": the letter is dropped
// without using up a place.
void InputField::Set(std::string_view text, bool notify) {
    // Validated character by character, as if typed.
    std::u32string in = Utf8::Decode(text), out;
    for (char32_t c : in) {
        if (characterLimit_ > 0 && out.size() >= static_cast<size_t>(characterLimit_)) break;
        if (char32_t v = Validate(out, static_cast<int>(out.size()), c)) out.push_back(v);
    }
    std::string s = Utf8::Encode(out);
    // Unchanged text raises no event, but the label is still redrawn.
    if (s == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(s);
    // Shorter text pulls the caret back: from 5 to 3 when three characters remain.
    caret_ = std::clamp(caret_, 0, static_cast<int>(out.size()));
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

// Inserts into a decoded copy and stores it once, so listeners hear a single change for the whole
// piece. A refused character is skipped, while a full text stops the loop. With Pin and a limit of
// 4, "12a345" leaves "1234" in an empty field.
void InputField::Type(std::string_view utf8) {
    if (readOnly) return;
    std::u32string t = Utf8::Decode(text_);
    int caret = std::clamp(caret_, 0, static_cast<int>(t.size()));
    bool changed = false;
    std::optional<std::pair<InputRefusal, char32_t>> refused;
    for (char32_t c : Utf8::Decode(utf8)) {
        if (characterLimit_ > 0 && t.size() >= static_cast<size_t>(characterLimit_)) {
            // Replaces an earlier Character refusal, so at most one refusal is reported per call;
            // in the example above it is Limit with '5'.
            refused = {InputRefusal::Limit, c};
            break;
        }
        char32_t v = ValidateTyped(t, caret, c);
        if (!v) {
            if (!refused) refused = {InputRefusal::Character, c};
            continue;
        }
        t.insert(t.begin() + caret, v);
        ++caret;
        changed = true;
    }
    // The caret is stored before the listeners run, so they see it match the new text, and a
    // setText from a listener can clamp it.
    caret_ = caret;
    blinkTime_ = 0;
    if (changed) {
        text_ = Utf8::Encode(t);
        onValueChanged.Invoke(text_);
    }
    UpdateLabel();
    // After the change: a listener that clears a warning on every change would hide this one.
    if (refused && onTypingRefused.isSet()) {
        // Copied before the call, as the listener may replace itself.
        auto told = onTypingRefused;
        told(refused->first, refused->second);
    }
}

void InputField::setCaretPosition(int index) {
    caret_ = std::clamp(index, 0, static_cast<int>(Utf8::Length(text_)));
    // Restarting the blink shows the caret at once after a move.
    blinkTime_ = 0;
    UpdateCaret();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // The other field finishes first, so its onEndEdit runs before this one takes the slot.
    if (InputField* other = Focused().get(); other && other != this) other->DeactivateInputField();
    Focused() = Ref<InputField>(this);
    focused_ = true;
    // OnUpdate compares this frame, so the press that opened the field is not taken for a tap
    // elsewhere.
    focusFrame_ = static_cast<int>(Time::frameCount());
    caret_ = static_cast<int>(Utf8::Length(text_));
    blinkTime_ = 0;
    EnsureCaret();
    UpdateLabel();
}

// Focus is given up before onEndEdit runs. A listener that calls this again returns at the guard,
// and one that activates a field is not undone afterwards.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (Focused().get() == this) Focused().reset();
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEvent& e) {
    if (!IsInteractable()) return;
    if (!focused_) ActivateInputField();
    // Place the caret where the text was tapped.
    if (Label* l = textComponent.get(); l && l->rectTransform()) {
        Vector2 local;
        if (l->rectTransform()->ScreenPointToLocalPoint(e.position, e.pressRaycast.camera.get(), local)) {
            Rect r = l->rectTransform()->rect();
            // The layout measures from the label's top left corner. With xMin -100 and yMax 20, a
            // tap at local (-60, 10) becomes (40, -10). A password tap leaves the caret alone, at
            // the end when it has just opened the field.
            if (contentType != InputContentType::Password)
                setCaretPosition(l->layout().CaretIndexAt({local.x - r.xMin(), local.y - r.yMax()}));
        }
    }
}

void InputField::UpdateLabel() {
    if (Label* l = textComponent.get()) {
        std::string shown;
        if (contentType == InputContentType::Password || contentType == InputContentType::Pin) {
            // One dot per character, not per byte, so that a caret index means the same place in
            // the dots as in the text.
            for (size_t i = 0, n = Utf8::Length(text_); i < n; ++i) shown += "\u2022";
        } else {
            shown = text_;
        }
        // Typed text is shown as typed: tags in it are not interpreted.
        l->setRichText(false);
        l->setText(shown);
    }
    if (Graphic* p = placeholder.get()) {
        bool show = text_.empty();
        if (p->node().activeSelf() != show) p->node().SetActive(show);
    }
    // Comes last, because the caret's place is read from the layout of the text just set.
    UpdateCaret();
}

// Creates the caret on first activation and keeps it for later ones. As a child of the label it
// slides along with the text, and it takes no raycasts, so taps reach what lies beneath.
void InputField::EnsureCaret() {
    if (caretImage_ || !textComponent) return;
    Node* n = Node::Create("Caret", &textComponent->node(), &RectTransform::StaticType());
    auto* img = n->AddComponent<Image>();
    img->raycastTarget = false;
    caretImage_ = Ref<Image>(img);
}

void InputField::KeepCaretInView() {
    Label* l = textComponent.get();
    if (!l || lineType != InputLineType::SingleLine) return;
    auto* rt = l->rectTransform();
    Node* parent = l->node().parent();
    // Without a clipping parent the label is left where it is. With one, the label's resting
    // anchored x is 0, since that is what gets written back when editing ends or the text fits.
    if (!rt || !parent || !parent->GetComponent<RectMask>()) return;
    const float width = rt->rect().width;
    const float textWidth = l->layout().renderedSize().x;
    // The shift is how far the label has moved left. With a width of 100, text of 150 and a caret
    // of 4, a caret at 150 needs a shift of 54; Home then brings it back to 0.
    float shift = -rt->anchoredPosition().x;
    if (!focused_ || textWidth + caretWidth <= width) {
        shift = 0;
    } else {
        const float caretX = l->layout().CaretPosition(caret_).x;
        if (caretX + caretWidth - shift > width) shift = caretX + caretWidth - width;
        if (caretX < shift) shift = caretX;
        // Keeps erased text from leaving a gap on the right. The branch above ensures the upper
        // bound is positive.
        shift = std::clamp(shift, 0.0f, textWidth + caretWidth - width);
    }
    if (shift != -rt->anchoredPosition().x) rt->setAnchoredPosition({-shift, rt->anchoredPosition().y});
}

void InputField::UpdateCaret() {
    KeepCaretInView();
    Image* img = caretImage_.get();
    if (!img) return;
    Label* l = textComponent.get();
    // The caret shows for the first half of each blink cycle: at a rate of 0.85 a cycle lasts
    // about 1.18 seconds, of which 0.59 are visible. A rate of 0 or less keeps it steady.
    bool on =
        focused_ && !readOnly && l && (caretBlinkRate <= 0 || std::fmod(blinkTime_ * caretBlinkRate, 1.0f) < 0.5f);
    if (img->node().activeSelf() != on) img->node().SetActive(on);
    if (!on || !l) return;
    img->setColor(caretColor);
    float h = 0;
    Vector2 p = l->layout().CaretPosition(caret_, &h);
    Rect r = l->rectTransform()->rect();
    auto* rt = img->rectTransform();
    // Anchored at the label's centre, which is why the rect's centre is subtracted below; the
    // pivot puts the caret's foot on the point.
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->setPivot({0.5f, 0});
    rt->setSizeDelta({caretWidth, h});
    // The caret's parent is the label: place it in the label's local space.
    rt->setAnchoredPosition({r.xMin() + p.x - r.center().x, r.yMax() + p.y - r.center().y});
}

bool InputField::KeyPressed(KeyCode key) {
    std::u32string t = Utf8::Decode(text_);
    int n = static_cast<int>(t.size());
    bool changed = false;
    switch (key) {
        case KeyCode::Backspace:
            if (caret_ > 0 && !readOnly) {
                t.erase(t.begin() + caret_ - 1);
                --caret_;
                changed = true;
            }
            break;
        case KeyCode::Delete:
            if (caret_ < n && !readOnly) {
                t.erase(t.begin() + caret_);
                changed = true;
            }
            break;
        case KeyCode::Left:
            caret_ = std::max(0, caret_ - 1);
            break;
        case KeyCode::Right:
            caret_ = std::min(n, caret_ + 1);
            break;
        case KeyCode::Home:
            caret_ = 0;
            break;
        case KeyCode::End:
            caret_ = n;
            break;
        case KeyCode::Return:
            if (lineType == InputLineType::MultiLineNewline) {
                // Takes the typing path, so the limit and any custom rule apply to line breaks
                // too.
                Type("\n");
                return true;
            }
            // onSubmit runs before onEndEdit, and both receive the text.
            onSubmit.Invoke(text_);
            DeactivateInputField();
            return false;
        case KeyCode::Escape:
            // Ends editing but keeps what was typed; nothing is restored.
            DeactivateInputField();
            return false;
        default:
            // An unhandled key leaves the caret, its blink and the text untouched.
            return true;
    }
    blinkTime_ = 0;
    if (changed) {
        text_ = Utf8::Encode(t);
        onValueChanged.Invoke(text_);
    }
    UpdateLabel();
    // Read after the listeners have run, since one of them may have ended editing.
    return focused_;
}

void InputField::OnUpdate() {
    Selectable::OnUpdate();
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    blinkTime_ += Time::unscaledDeltaTime();
    // A copy: a listener may end the frame's editing, or open another field.
    const std::vector<KeyTextEvent> typed = Input::keyTextEvents();
    for (const KeyTextEvent& e : typed) {
        if (e.key == KeyCode::None)
            Type(e.text);
        else if (!KeyPressed(e.key))
            return;
        // Typing can end the edit through a listener; the frame's remaining events are then
        // dropped.
        if (!focused_) return;
    }
    // A tap elsewhere ends editing.
    if (Input::GetMouseButtonDown(0) && Time::frameCount() != focusFrame_) {
        auto* rt = node().transformAs<RectTransform>();
        Canvas* c = node().GetComponentInParent<Canvas>();
        // An overlay canvas is tested without a camera, other modes with the canvas's own.
        const Camera* cam =
            c && c->renderMode() != CanvasRenderMode::ScreenSpaceOverlay ? c->worldCamera.get() : nullptr;
        if (!rt || !rt->ContainsScreenPoint(Input::mousePosition(), cam)) {
            DeactivateInputField();
            return;
        }
    }
    UpdateCaret();
}

void InputField::OnDisabled() {
    Selectable::OnDisabled();
    // Disabling a field in mid-edit therefore still raises onEndEdit.
    DeactivateInputField();
    if (Image* img = caretImage_.get()) img->node().SetActive(false);
}

void InputField::OnDestroyed() {
    // Only empties the shared slot; no event is raised from here.
    if (Focused().get() == this) Focused().reset();
}
