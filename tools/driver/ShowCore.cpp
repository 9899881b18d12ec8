// The app's own menus and popups, for `show` and the tour.
#include "DriveShow.h"
#include "cardtable/ui/TavoUIManager.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "ui/manager/KivoUIManager.h"

namespace {
// Over the table, not over the first start's how to play.
constexpr const char* kClosePages = "wait 5\npages";

Ref<CorvaneUIManager> Ui(DriveShowContext& c) {
    auto ui = KivoUIManager::instance().As<CorvaneUIManager>();
    if (!ui) c.Fail("the app has no UI manager");
    return ui;
}
}  // namespace

CORVANE_DRIVE_SHOW(settings, "core", "", kClosePages, [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    ui->ShowSettingsMenu();
    return true;
});

CORVANE_DRIVE_SHOW(statistics, "core", "", kClosePages, [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    ui->ShowStatisticsMenu();
    return true;
});

// The variants are the later pages, each opened where it starts.
CORVANE_DRIVE_SHOW_VARIANTS(howToPlay, "core", "", "", ({"2", "3", "4", "5", "6", "7"}), [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    const int page = c.variant.empty() ? 0 : std::stoi(c.variant) - 1;
    return ui->ShowTutorialHowToPlayView(page, false) != nullptr || c.Fail("the how-to-play pages did not open");
});

CORVANE_DRIVE_SHOW(goals, "goals", "", kClosePages, [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    ui->ShowGoalsUI();
    return true;
});

// The first visit opens the leagues' help over the hub; the "seen" variant is every later one.
CORVANE_DRIVE_SHOW_VARIANTS(leaguesHub, "leagues", "", "", {"seen"}, [](DriveShowContext& c) {
    auto leagues = TavoLeaguesManager::instance();
    if (!leagues) return c.Fail("the app has no leagues");
    if (c.variant == "seen") leagues->autoShowLeaguesInfoPopup = false;
    leagues->ShowLeaguesHubUI(false, true, false);
    return true;
});
