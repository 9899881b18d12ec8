#include "platform/DesktopNicknameDialog.h"

#include "engine/base/StaticReset.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/InputField.h"

REFLECT(DesktopNicknameDialog) {
    r.Field("titleLabel", &DesktopNicknameDialog::titleLabel).Required();
    r.Field("descriptionLabel", &DesktopNicknameDialog::descriptionLabel).Required();
    r.Field("placeholderLabel", &DesktopNicknameDialog::placeholderLabel).Required();
    r.Field("field", &DesktopNicknameDialog::field).Required();
    r.Field("cancelLabel", &DesktopNicknameDialog::cancelLabel).Required();
    r.Field("okLabel", &DesktopNicknameDialog::okLabel).Required();
    r.Op("OnCancel", &DesktopNicknameDialog::OnCancel);
    r.Op("OnOk", &DesktopNicknameDialog::OnOk);
}

namespace {
Ref<DesktopNicknameDialog>& Up() {
    static Ref<DesktopNicknameDialog> up;
    static const bool resets = (StaticReset::Register([] { up.reset(); }), true);
    (void)resets;
    return up;
}
}  // namespace

Ref<DesktopNicknameDialog> DesktopNicknameDialog::Current() { return Up(); }

bool DesktopNicknameDialog::Open(const Texts& texts, Answer answer) {
    if (Ref<DesktopNicknameDialog> up = Up()) {
        up->Show(texts, std::move(answer));
        return true;
    }
    if (!Host::instance()) return false;
    Shared<Template> tree = Template::Load(TEMPLATE);
    Node* node = tree ? Instantiate(tree) : nullptr;
    auto* dialog = node ? node->GetComponent<DesktopNicknameDialog>() : nullptr;
    if (!dialog || !dialog->field) {
        if (node) Destroy(node);
        return false;
    }
    Up() = Ref<DesktopNicknameDialog>(dialog);
    dialog->Show(texts, std::move(answer));
    return true;
}

void DesktopNicknameDialog::Show(const Texts& texts, Answer answer) {
    // The ask it stood for is replaced, unanswered, as the game expects of a second dialog.
    answer_ = std::move(answer);
    titleLabel->setText(texts.title);
    descriptionLabel->setText(texts.description);
    placeholderLabel->setText(texts.placeholder);
    cancelLabel->setText(texts.cancel);
    okLabel->setText(texts.ok);
    field->setText(texts.current);
    field->ActivateInputField();
    Input::HoldKeyboard(*this);
}

void DesktopNicknameDialog::OnUpdate() {
    // The box has nothing else to type into: a tap beside the field leaves the caret in it.
    if (field && !field->isFocused()) field->ActivateInputField();
}

void DesktopNicknameDialog::OnLateUpdate() {
    // After the field's update, so that text typed before Return in the same frame is in it.
    for (const KeyTextEvent& e : Input::keyTextEvents()) {
        if (e.key == KeyCode::Return) return OnOk();
        if (e.key == KeyCode::Escape) return OnCancel();
    }
}

void DesktopNicknameDialog::OnCancel() { Close(std::nullopt); }

void DesktopNicknameDialog::OnOk() { Close(field ? field->text() : std::string()); }

void DesktopNicknameDialog::Close(std::optional<std::string> entered) {
    if (closed_) return;
    closed_ = true;
    if (Up().get() == this) Up().reset();
    Input::ReleaseKeyboard(*this);
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    Destroy(&node());
    if (answer) answer(std::move(entered));
}

void DesktopNicknameDialog::OnDestroyed() {
    // Gone with its scene: the ask still ends, as cancelled.
    Close(std::nullopt);
}
