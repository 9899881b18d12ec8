// The weekly badges for `show` and the tour: the current year with the badges of some past weeks,
// two not seen yet (`show weeklyBadges`), or a year without any (`empty`).
#include "DriveShow.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsBadgesScreenController.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "weekly"]})";

// Past weeks of the current event's year: weeks back, the badge reached, seen before.
void AddSampleWeeks(KivoWeeklyEventsManager& weekly) {
    struct Week {
        int weeksBack, badge, deals;
        bool viewed;
    };
    const Week weeks[] = {{1, 3, 10, false}, {2, 1, 4, false}, {4, 2, 7, true}, {5, 3, 10, true}, {7, 1, 3, true}};
    const DateTime start = weekly.currentEventStartDate();
    for (const Week& w : weeks) {
        const DateTime from = start.AddDays(-7 * w.weeksBack);
        if (from.year() != start.year()) continue;
        weekly.archives.SetDataForWeek(from, from.AddDays(7).AddSeconds(-1),
                                       KivoWeeklyEventsManager::GetWeekIndexForDate(from),
                                       static_cast<KivoWeeklyEventBadgeStatus>(w.badge), w.viewed, w.deals,
                                       w.deals >= 10, KivoWeeklyEventType::HOLIDAY);
    }
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(weeklyBadges, "weekly", kGates, kClosePages, {"empty"}, [](DriveShowContext& c) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!weekly || !ui) return c.Fail("the weekly events are not laid (--dormant weekly)");
    if (c.variant != "empty") AddSampleWeeks(*weekly);
    ui->ShowWeeklyEventsBadgeScreen();
    c.frames(30);
    return ui->IsShowingUI<KivoWeeklyEventsBadgesScreenController>() || c.Fail("the weekly badges did not open");
});
