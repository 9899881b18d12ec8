// The daily challenge's month calendar and trophy meter on one panel, on today's month from the
// server's clock and the archives as they are; "crowns" first records a few days of this month
// won in every way, so that each crown and the first trophy show.
#include <algorithm>

#include "DriveShow.h"
#include "DriveTable.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/calendar/KivoDailyChallengesCalendarView.h"
#include "daily/challenges/ui/trophies/KivoTrophyMeterView.h"
#include "engine/base/Culture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/GridLayout.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {

constexpr const char* kGates = R"({"_args": ["--dormant", "daily"]})";

void RecordSampleDays(KivoDailyChallengesArchives& archives, const DateTime& today) {
    using S = KivoDailyChallengeStatus;
    const S statuses[] = {S::CompletedOnTime, S::CompletedLate,          S::CompletedOnTime,      S::Attempted,
                          S::CompletedOnTime, S::CompletedOnTimePerfect, S::CompletedLatePerfect, S::CompletedOnTime,
                          S::Viewed,          S::CompletedOnTime,        S::CompletedOnTime,      S::CompletedOnTime,
                          S::CompletedOnTime};
    const int last = std::min<int>(today.day() - 1, static_cast<int>(std::size(statuses)));
    for (int day = 1; day <= last; ++day)
        archives.SetDataForDay(DateTime(today.year(), today.month(), day), statuses[day - 1], 10, 300, 40);
}

}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(
    dailyCalendar, "daily", kGates, "wait 5\npages\nwait 6", ({"crowns"}), [](DriveShowContext& c) {
        Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
        if (!daily) return c.Fail("there is no daily-challenges manager");
        Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
        if (!time) return c.Fail("there is no server-time manager");
        Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
        if (!ui || !ui->GetUIRootCanvas().canvas) return c.Fail("there is no UI canvas");

        // The first start's help would stand behind the panel.
        ui->DismissAllViewsImmediately();
        // The table behind the panel is at rest, with no card on its way (the dealer's pick-up or discard,
        // which leaves the table by the window's corner): the round waits on the user.
        for (int i = 0; i < 120; ++i) {
            nlohmann::ordered_json table;
            std::string error;
            if (!DriveTable::Read(table, error) || table["turn"] == 0) break;
            c.frames(10);
        }

        KivoDailyChallengesArchives& archives = daily->archives();
        const DateTime today = time->currentTime().date();
        if (c.variant == "crowns") RecordSampleDays(archives, today);

        Node* preview =
            Instantiate(Template::Load("dormant/daily/CalendarPreview"), &ui->GetUIRootCanvas().canvas->node());
        if (!preview) return c.Fail("the preview did not load");
        auto* calendar = preview->GetComponentInChildren<KivoDailyChallengesCalendarView>();
        auto* meter = preview->GetComponentInChildren<KivoTrophyMeterView>();
        if (!calendar || !meter) return c.Fail("the preview has no calendar or meter");

        if (Node* month = preview->Find("panel/month"))
            if (auto* label = month->GetComponent<Label>())
                label->setText(today.ToString("MMMM yyyy", Culture::Invariant()));

        calendar->Init(*time, archives);
        calendar->SelectDay(today);
        meter->Init(archives);
        meter->SetStateImmediate(today, 0);

        // The panel is as tall as the month's weeks: the grid has room for six, and a month of four or
        // five would leave an empty band over the meter.
        auto* panel = preview->Find("panel") ? preview->Find("panel")->GetComponent<RectTransform>() : nullptr;
        auto* grid = dynamic_cast<GridLayout*>(calendar->calendarGrid.get());
        auto* gridRect = grid ? grid->node().GetComponent<RectTransform>() : nullptr;
        auto* calendarRect = calendar->node().GetComponent<RectTransform>();
        // The panel keeps its shape and shrinks to fit a short or narrow window, clear of the top bar
        // and the toolbar. The scale is taken from the six weeks' height, so that a shorter month
        // does not widen the panel over the score boxes and plates beside it.
        const Vector2 canvas = ui->GetCanvasSize();
        if (panel) {
            const float scale =
                std::min({1.0f, canvas.x * 0.94f / panel->size().x, canvas.y * 0.64f / panel->size().y});
            panel->setLocalScale(Vector3(scale, scale, 1));
        }
        if (panel && grid && gridRect && calendarRect) {
            const int cells = int(calendar->activeSpacers.size() + calendar->activeCalendarDays.size());
            const int weeks = std::max(1, (cells + 6) / 7);
            const float needed = weeks * grid->cellSize().y + (weeks - 1) * grid->spacing().y;
            const float spare = std::max(0.0f, gridRect->size().y - needed);
            calendarRect->setSizeDelta(calendarRect->sizeDelta() - Vector2(0, spare));
            panel->setSizeDelta(panel->sizeDelta() - Vector2(0, spare));
            c.out["weeks"] = weeks;
        }

        c.out["day"] = today.ToString("yyyy-MM-dd");
        c.out["crowns"] = archives.GetNumEarnedCrownsForMonth(today, false);
        return true;
    });
