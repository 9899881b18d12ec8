/*
 * Implements a two-button debug dialog and the arithmetic for a simulated safe area. The dialog
 * takes its texts and button actions from the caller, and both Close and the back key send it to
 * the UI manager for dismissal. The safe area turns fractions of the screen into a pixel rect,
 * picking one of two sets of insets by orientation.
 */
#include "ui/views/debug/KivoDebugViews.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoDebugInputDialog) {
    r.OwnNode(false);
    r.Field("titleText", &KivoDebugInputDialog::titleText);
    r.Field("descText", &KivoDebugInputDialog::descText);
    r.Field("inputField", &KivoDebugInputDialog::inputField);
    r.Field("leftButton", &KivoDebugInputDialog::leftButton);
    r.Field("rightButton", &KivoDebugInputDialog::rightButton);
    r.Op("Close", &KivoDebugInputDialog::Close);
}

REFLECT_STRUCT(KivoDebugSafeAreaInsets) {
    r.Field("enabled", &KivoDebugSafeAreaInsets::enabled);
    r.Field("safeAreaType", &KivoDebugSafeAreaInsets::safeAreaType);
    r.Field("inverted", &KivoDebugSafeAreaInsets::inverted);
    r.Field("portraitLeft", &KivoDebugSafeAreaInsets::portraitLeft);
    r.Field("portraitTop", &KivoDebugSafeAreaInsets::portraitTop);
    r.Field("portraitRight", &KivoDebugSafeAreaInsets::portraitRight);
    r.Field("portraitBottom", &KivoDebugSafeAreaInsets::portraitBottom);
    r.Field("landscapeLeft", &KivoDebugSafeAreaInsets::landscapeLeft);
    r.Field("landscapeTop", &KivoDebugSafeAreaInsets::landscapeTop);
    r.Field("landscapeRight", &KivoDebugSafeAreaInsets::landscapeRight);
    r.Field("landscapeBottom", &KivoDebugSafeAreaInsets::landscapeBottom);
}

// ---- input dialog

void KivoDebugInputDialog::SetTextAreasText(std::string_view argTitleText, std::string_view argDescText,
                                            std::string_view argLeftButtonText, std::string_view argRightButtonText) {
    // Each part is optional, and a missing label or button is skipped without affecting the
    // others.
    if (titleText) titleText->setText(argTitleText);
    if (descText) descText->setText(argDescText);
    if (leftButton && leftButton->label) leftButton->label->setText(argLeftButtonText);
    if (rightButton && rightButton->label) rightButton->label->setText(argRightButtonText);
}

// Replaces both actions at once, so passing an empty one for a button disconnects it.
void KivoDebugInputDialog::SetButtonCallbacks(Action leftButtonAction, Action rightButtonAction) {
    auto bind = [this](KivoButton* button, Action action) {
        if (!button) return;
        // Clears every listener on the button, including those added elsewhere. Without this a
        // reused dialog would run the old action as well as the new one.
        button->onClick.RemoveAllListeners();
        // The action is moved into the listener, which then owns it. With an empty action no
        // listener is added and the earlier ones are still gone.
        if (action)
            button->onClick.AddListener({this, [a = std::move(action)] { DelegateExtensions::InvokeNullCheck(a); }});
    };
    bind(leftButton.get(), std::move(leftButtonAction));
    bind(rightButton.get(), std::move(rightButtonAction));
}

// Runs neither button action. Without a UI manager it does nothing and the dialog stays.
void KivoDebugInputDialog::Close() {
    auto ui = KivoUIManagerBase::instance();
    if (!ui) return;
    // Dismissed wherever it stands on the stack, with the window sound.
    ui->DismissView(this, {}, {}, true, true, true);
}

bool KivoDebugInputDialog::HandleBackButtonPressed() {
    Close();
    // The key counts as used even if Close found no manager, so it is not passed on to anything
    // behind the dialog.
    return true;
}

// ---- simulated safe area

Rect KivoDebugSafeAreaInsets::GetCurrSafeAreaRect(float w, float h, bool portrait) const {
    // When switched off, the whole screen is safe and the insets are ignored.
    if (!enabled) return {0, 0, w, h};
    const float left = portrait ? portraitLeft : landscapeLeft;
    const float top = portrait ? portraitTop : landscapeTop;
    const float right = portrait ? portraitRight : landscapeRight;
    const float bottom = portrait ? portraitBottom : landscapeBottom;
    const float x = left * w;
    // The origin is at the bottom left, so y starts from the bottom inset and the top inset only
    // reduces the height.
    const float y = bottom * h;
    // On a 1000x2000 screen with left and right 0.05, top 0.1 and bottom 0.02, x is 50 and y is
    // 40, the width is 1000 - 50 - 50 = 900 and the height 2000 - 200 - 40 = 1760.
    return {x, y, w - right * w - x, h - top * h - y};
}

// Orientation comes from the UI manager's current layout, not from comparing width with height, so
// the insets follow the layout in use. Any value other than Portrait selects the landscape set.
Rect KivoDebugSafeAreaInsets::GetCurrSafeAreaRect() const {
    return GetCurrSafeAreaRect(
        static_cast<float>(Camera::screenWidth()), static_cast<float>(Camera::screenHeight()),
        KivoUIManagerBase::currentLayout().orientation == static_cast<int32_t>(LayoutOrientations::Portrait));
}
