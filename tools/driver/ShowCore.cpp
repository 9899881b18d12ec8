// The app's own menus and popups, for `show` and the tour.
#include "DriveShow.h"
#include "cardtable/ui/TavoUIManager.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "ui/manager/KivoUIManager.h"

namespace {
Ref<CorvaneUIManager> Ui(DriveShowContext& c) {
    auto ui = KivoUIManager::instance().As<CorvaneUIManager>();
    if (!ui) c.Fail("the app has no UI manager");
    return ui;
}
}  // namespace

CORVANE_DRIVE_SHOW(settings, "core", "", "", [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    ui->ShowSettingsMenu();
    return true;
});

CORVANE_DRIVE_SHOW(statistics, "core", "", "", [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    ui->ShowStatisticsMenu();
    return true;
});

CORVANE_DRIVE_SHOW(howToPlay, "core", "", "", [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    return ui->ShowTutorialHowToPlayView(0, false) != nullptr || c.Fail("the how-to-play pages did not open");
});

CORVANE_DRIVE_SHOW(goals, "goals", "", "", [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    ui->ShowGoalsUI();
    return true;
});

CORVANE_DRIVE_SHOW(leaguesHub, "leagues", "", "", [](DriveShowContext& c) {
    auto leagues = TavoLeaguesManager::instance();
    if (!leagues) return c.Fail("the app has no leagues");
    leagues->ShowLeaguesHubUI(false, true, false);
    return true;
});
