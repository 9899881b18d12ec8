// The app's own menus and popups, for `show` and the tour.
#include "DriveShow.h"
#include "cardtable/ui/TavoUIManager.h"
#include "engine/ui/controls/ScrollView.h"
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

// "end": the list scrolled to its last row, for the rows below the first screenful.
static bool ScrolledToEnd(DriveShowContext& c, CorvaneUIManager& ui) {
    if (c.variant != "end") return true;
    c.frames(10);
    auto* view = dynamic_cast<Component*>(ui.GetTopDisplayedView());
    if (!view) return c.Fail("the list did not open");
    for (ScrollView* scroll : view->node().GetComponentsInChildren<ScrollView>())
        scroll->setVerticalNormalizedPosition(0);
    c.frames(10);
    return true;
}

CORVANE_DRIVE_SHOW_VARIANTS(settings, "core", "", kClosePages, {"end"}, [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    ui->ShowSettingsMenu();
    return ScrolledToEnd(c, *ui);
});

// "reset": its last row tapped, the question before the records are wiped.
CORVANE_DRIVE_SHOW_VARIANTS(statistics, "core", "", kClosePages, ({"end", "reset"}), [](DriveShowContext& c) {
    auto ui = Ui(c);
    if (!ui) return false;
    ui->ShowStatisticsMenu();
    if (c.variant == "reset") {
        c.frames(30);
        ui->OnResetStatistics();
        return true;
    }
    return ScrolledToEnd(c, *ui);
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
