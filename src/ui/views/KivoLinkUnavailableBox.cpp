/*
 * Builds and shows a one-button message box for a link the desktop failed to open. Install hooks a
 * listener to the desktop's open-failed event, the listener hands the failed link to Show, and
 * Show picks mail or browser wording and fills the text with what AddressOf extracts.
 */
#include "ui/views/KivoLinkUnavailableBox.h"

#include "engine/base/StringUtil.h"
#include "platform/DesktopDevice.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

std::string KivoLinkUnavailableBox::AddressOf(std::string_view link) {
    std::string address(link);
    if (Str::StartsWith(address, "file://")) return address.substr(7);
    if (Str::StartsWithIgnoreCase(address, "mailto:")) {
        // Drops the seven characters of the scheme, then any mail headers:
        // "mailto:NAME?subject=Hi" gives "NAME". Without a question mark find returns npos, so
        // substr keeps the whole rest.
        address = address.substr(7);
        return address.substr(0, address.find('?'));
    }
    return address;
}

KivoMessageBoxController* KivoLinkUnavailableBox::Show(std::string_view link) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // A missing manager and a manager that yields no box end the same way, with null returned and
    // nothing shown.
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return nullptr;
    const bool mail = Str::StartsWithIgnoreCase(std::string(link), "mailto:");
    box->SetTitle(KivoLocalization::Get(LocKey::KivoKey(mail ? "LINK_NO_MAIL_TITLE" : "LINK_NO_BROWSER_TITLE")));
    box->SetMainText(
        KivoLocalization::Get(LocKey::KivoKey(mail ? "LINK_NO_MAIL_TEXT" : "LINK_NO_BROWSER_TEXT"), AddressOf(link)));
    box->SetButton1(KivoLocalization::Get(LocKey::KivoKey("OK")), {});
    ui->ShowMessageBox(box);
    return box;
}

void KivoLinkUnavailableBox::Install() {
    // One listener, however often installed: a lambda delegate equals only its copies.
    static const auto listener =
        Delegate<void(const std::string&)>::Unowned([](const std::string& link) { Show(link); });
    DesktopDevice::onOpenFailed().AddUnique(listener);
}
