/*
 * Offers two one-time boxes: one suggests dark mode at night, the other suggests leaving it in the
 * daytime. Each class checks its conditions, then hands its texts and its own shown flag to a
 * shared helper that builds the box, sets the flag and reports to analytics. The flag is saved, so
 * later runs do not offer the box again. The Show methods skip the conditions and open the box
 * directly.
 */
#include "core/prompts/KivoDarkModePrompt.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/localization/KivoLocalization.h"

namespace {

std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::KivoKey(name)); }

// popupName goes to analytics unchanged, while titleKey and bodyKey are looked up in the
// localization first.
struct BoxValues {
    std::string popupName, titleKey, bodyKey, image;
};

// Marks the shown flag as the box is built, so a box closed at once still counts.
void ShowDarkModeBox(const BoxValues& values, bool& shownFlag, std::function<void()> onDismissed) {
    shownFlag = true;
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    auto* box = ui ? ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox") : nullptr;
    // Without a box onDismissed is not called, as nothing was opened that could be dismissed.
    if (!box) return;
    // Cancelling is switched off, so the player answers with one of the two buttons, and both run
    // onDismissed.
    box->SetCancelable(false)
        .SetTitle(Text(values.titleKey))
        .SetMainText(Text(values.bodyKey))
        .SetImage(values.image)
        .SetButton2(
            Text("SETTINGS"), values.popupName, "Settings",
            [onDismissed] {
                if (Ref<KivoUIManager> manager = KivoUIManager::instance()) {
                    manager->ShowSettingsMenu();
                    if (manager->settingsMenu)
                        manager->settingsMenu->ForEachEntryWithID(
                            "DarkMode", [](KivoListViewEntryBase& row) { row.AddBadgeToButton(0); });
                }
                if (onDismissed) onDismissed();
            },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetButton1(
            Text("CLOSE"), values.popupName, "Close",
            [onDismissed] {
                if (onDismissed) onDismissed();
            },
            KivoMessageBoxController::ButtonColor::Grey);
    KivoAnalyticsManager::FirePopupShownEvent(values.popupName);
    ui->ShowView(box);
}

// A missing game manager or missing settings count as off, so a suggestion is still possible then.
bool DarkModeOnInSettings() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    const KivoUserSettings* settings = manager ? manager->baseSettings() : nullptr;
    return settings && settings->isDarkModeEnabled;
}

}  // namespace

bool KivoDarkModePrompt::IsNight() {
    const int hour = KivoDateTime::Now().hour();
    // The night crosses midnight, so its two ends are joined with an or: 20 and 5 are night, 6 and
    // 19 are not.
    return hour < 6 || hour >= 20;
}

bool KivoDarkModePrompt::AttemptToShowDarkModeMessageBox(bool darkModeAvailable, bool existingUser) {
    if (DarkModeOnInSettings()) {
        // A player who has dark mode on needs no suggestion; setting the flag also keeps the box
        // away if dark mode is turned off later.
        hasShownDarkModePrompt = true;
        return false;
    }
    if (!darkModeAvailable || !existingUser || hasShownDarkModePrompt || !IsNight()) return false;
    ShowDarkModeMessageBox(nullptr);
    return true;
}

void KivoDarkModePrompt::ShowDarkModeMessageBox(std::function<void()> onDismissed) {
    // The popup name is built from the settings id and becomes "DarkModeEnable"; the other box
    // uses "DarkModeDisable", so analytics can tell the two apart.
    ShowDarkModeBox({Format("{0}Enable", DARK_MODE_SETTINGS_ID), "DARK_MODE_POPUP_HEADER", "DARK_MODE_POPUP_BODY",
                     messageBoxIconPath},
                    hasShownDarkModePrompt, std::move(onDismissed));
}

void KivoDarkModePrompt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(DARK_MODE_SHOWN_KEY, hasShownDarkModePrompt);
}

void KivoDarkModePrompt::LoadMyData(KivoIStorageReader& reader) {
    hasShownDarkModePrompt = reader.GetBool(DARK_MODE_SHOWN_KEY, false);
}

bool KivoDisableDarkModePrompt::AttemptShowDisableDarkModeMessageBox(bool darkModeAvailable, bool enablePromptShown,
                                                                     bool darkModeOn) {
    // The caller has to report that the other prompt was shown. A failed test leaves the flag
    // alone, so a later attempt can still succeed.
    if (!darkModeAvailable || !enablePromptShown || !darkModeOn || hasShownDisableDarkModePrompt) return false;
    if (KivoDarkModePrompt::IsNight()) return false;
    ShowDisableDarkModeMessageBox(nullptr);
    return true;
}

void KivoDisableDarkModePrompt::ShowDisableDarkModeMessageBox(std::function<void()> onDismissed) {
    ShowDarkModeBox(
        {Format("{0}Disable", KivoDarkModePrompt::DARK_MODE_SETTINGS_ID), "DISABLE_DARK_MODE_POPUP_HEADER",
         "DISABLE_DARK_MODE_POPUP_BODY", "Message Box Images/Img_Popup_Icon_MessageBox_ChangeBackground_.png"},
        hasShownDisableDarkModePrompt, std::move(onDismissed));
}

void KivoDisableDarkModePrompt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(DISABLE_DARK_MODE_SHOWN_KEY, hasShownDisableDarkModePrompt);
}

void KivoDisableDarkModePrompt::LoadMyData(KivoIStorageReader& reader) {
    hasShownDisableDarkModePrompt = reader.GetBool(DISABLE_DARK_MODE_SHOWN_KEY, false);
}
