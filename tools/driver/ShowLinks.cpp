// The box a player without a web browser sees when a link opens outside the game.
#include "DriveShow.h"
#include "services/datarights/KivoLegalPages.h"
#include "ui/views/KivoLinkUnavailableBox.h"

CORVANE_DRIVE_SHOW(linkUnavailable, "core", "", "wait 5\npages", [](DriveShowContext& c) {
    const std::string page = KivoLegalPages::PageUrl(KivoLegalPages::TERMS_OF_SERVICE);
    if (page.empty()) return c.Fail("the terms of service are not shipped");
    if (!KivoLinkUnavailableBox::Show(page)) return c.Fail("the app has no UI manager");
    return true;
});
