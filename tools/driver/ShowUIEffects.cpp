// The interface's own effects, caught part way, for `show` and the tour.
#include "DriveShow.h"
#include "DriveTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoListViewController.h"

namespace {
// The first start's paged help would stand over what is shown.
constexpr const char* kClosePages = "wait 5\npages";
// The picture is taken at once after `show`.
constexpr const char* kNoSettle = R"({"_settle": 0})";

/// The first deal is over, the seats at their places: the round waits on someone's move.
bool Dealt() {
    nlohmann::ordered_json table;
    std::string error;
    return DriveTable::Read(table, error) && table["turn"] != -1;
}
}  // namespace

// The settings list shrinking into the header's settings button, part way (variant "late":
// near its end).
CORVANE_DRIVE_SHOW_VARIANTS(genieEffect, "core", kNoSettle, kClosePages, ({"late"}), [](DriveShowContext& c) {
    auto ui = KivoUIManager::instance().As<CorvaneUIManager>();
    if (!ui) return c.Fail("the app has no UI manager");
    // Over a table still greeting its players the seats fly out of the score boxes behind the shrink:
    // the effect is pictured over the dealt table, the first run's popups put aside.
    for (int frame = 0; c.frames && frame < 30 * 60 && !Dealt(); frame += 6) c.frames(6);
    ui->DismissAllViewsImmediately();
    ui->ShowSettingsMenu();
    if (c.frames) c.frames(40);
    if (!ui->settingsMenu) return c.Fail("the settings list did not open");
    Button* button = ui->inGameHeader ? ui->inGameHeader->GetSettingsButton() : nullptr;
    auto* target = button ? button->node().transformAs<RectTransform>() : nullptr;
    if (!target) return c.Fail("the header has no settings button");
    ui->DismissViewWithGenieEffect(ui->settingsMenu.get(), target, {});
    // A `shot` right after `show` then falls inside the shrink.
    if (c.frames) c.frames(c.variant == "late" ? 18 : 8);
    return true;
});
