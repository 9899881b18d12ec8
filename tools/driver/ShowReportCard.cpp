// The report card's highlights popup and the profile with its cards, for `show` and the tour.
#include "DriveShow.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/reportcard/TavoReportCardHighlightsAnimationSequence.h"
#include "social/reportcard/TavoReportCardHighlightsController.h"
#include "social/reportcard/TavoReportCardManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"

namespace {
constexpr const char* kReportCardGates =
    R"({"player_profile_screen_viewable": true, "player_profile_highlights_viewable": true,
        "_settings": {"playerProfile": {"reportCard": true}}})";

/// Keeps the shown sequence alive for as long as the driver runs.
Shared<TavoReportCardHighlightsAnimationSequence>& Held() {
    static Shared<TavoReportCardHighlightsAnimationSequence> held;
    return held;
}
}  // namespace

// A game's own highlights need a statistic counted during the game; the picture shows the
// statistics the profile lists, first three, as the highlights would.
CORVANE_DRIVE_SHOW(reportCardHighlights, "social", kReportCardGates, "play 1\nwait 5", [](DriveShowContext& c) {
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    if (!profile || !profile->reportCardManager) return c.Fail("the report card is off");
    auto stats = profile->reportCardManager->GetAllAcceptableDefinitionsForPlayerProfile();
    if (stats.size() > 3) stats.resize(3);
    // The game's results and the goals that follow them close first: the highlights stand over the table.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->DismissAllViewsImmediately();
        // The experience bar came with the results and goes with them.
        if (ui->progressionBarController && ui->progressionBarController->visible())
            ui->progressionBarController->HideProgressionUI();
    }
    c.frames(60);
    Held() = MakeShared<TavoReportCardHighlightsAnimationSequence>(stats, false);
    Held()->StartSequence({});
    if (!Held()->reportCardController) return c.Fail("the highlights popup did not open");
    c.frames(330);  // every card revealed and the Next button up
    return true;
});
