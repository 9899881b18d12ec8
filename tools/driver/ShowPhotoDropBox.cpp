// The box a player without a file chooser sees on "Add photo", the pick waiting for a dropped photo.
#include "DriveShow.h"
#include "platform/DesktopDevice.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/customise/KivoPhotoDropBox.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"

// Opens the background picker, presses its custom-image button and succeeds only if a message box
// is showing afterwards.
CORVANE_DRIVE_SHOW(photoNoChooser, "customise", "", "", [](DriveShowContext& c) {
    // Finding either program is enough to fail, before any view has been opened.
    if (DesktopDevice::HasProgram("zenity") || DesktopDevice::HasProgram("kdialog"))
        return c.Fail("this computer has a file chooser");
    auto ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    // Installed ahead of the press below, so that it is in place when the button asks for a photo.
    KivoPhotoDropBox::Install();
    KivoCustomizePickerController* picker = ui->ShowThemesPickerMenu(
        0, static_cast<int32_t>(KivoCustomizePicker::CustomizationType::Backgrounds), {}, {}, {});
    if (!picker) return c.Fail("the customise picker did not open");
    c.frames(30);
    picker->OnCustomImageButtonPressed();
    c.frames(30);
    // Goes by the controller's type, not the box's text.
    if (!ui->GetShowingUI<KivoMessageBoxController>()) return c.Fail("no box said that no file chooser exists");
    return true;
});
