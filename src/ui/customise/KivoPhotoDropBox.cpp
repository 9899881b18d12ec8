#include "ui/customise/KivoPhotoDropBox.h"

#include "platform/DesktopPlugins.h"
#include "ui/customise/KivoImagePickerHandler.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

namespace {
Ref<KivoMessageBoxController>& Shown() {
    static Ref<KivoMessageBoxController> box;
    return box;
}
}  // namespace

KivoMessageBoxController* KivoPhotoDropBox::Show() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return nullptr;
    // The spinner would stand over the box and its Cancel.
    KivoImagePickerHandler::DismissLoadingScreen();
    box->SetTitle(KivoLocalization::Get(LocKey::KivoKey("PHOTO_NO_CHOOSER_TITLE")));
    box->SetMainText(KivoLocalization::Get(LocKey::KivoKey("PHOTO_NO_CHOOSER_TEXT")));
    box->SetButton1(
        KivoLocalization::Get(LocKey::KivoKey("CANCEL")), [] { DesktopPlugins::CancelPick(); },
        KivoMessageBoxController::ButtonColor::Grey);
    // Closed any other way than by the pick's end (the back key), the pick must end too: else a file dropped
    // later would still answer it and open the framing on its own.
    box->SetOnDismissedAction([box] {
        if (Shown().get() == box) Shown() = nullptr;
        DesktopPlugins::CancelPick();
    });
    ui->ShowMessageBox(box);
    Shown() = box;
    return box;
}

void KivoPhotoDropBox::Dismiss() {
    Ref<KivoMessageBoxController> box = Shown();
    Shown() = nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (box && ui && ui->IsViewDisplayed(box.get())) ui->DismissView(box.get());
}

void KivoPhotoDropBox::Install() {
    // One listener, however often installed: a lambda delegate equals only its copies.
    static const auto listener = Delegate<void(bool)>::Unowned([](bool waiting) {
        if (waiting)
            Show();
        else
            Dismiss();
    });
    DesktopPlugins::onAwaitingDrop().AddUnique(listener);
}
