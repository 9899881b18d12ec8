// The daily challenges' month screen as the play menu opens it, on the best day by the server's clock;
// "future" selects a day of the coming week, "pastMonth" pages back a month with a few days won in
// every way, and "refused" answers a refused reminder permission.
#include "DriveShow.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "engine/ui/controls/Toggle.h"
#include "platform/DesktopNotifications.h"
#include "ui/manager/KivoUIManager.h"

namespace {

constexpr const char* kGates = R"({"_args": ["--dormant", "daily"]})";

void RecordSampleMonth(KivoDailyChallengesArchives& archives, const DateTime& month) {
    using S = KivoDailyChallengeStatus;
    const S statuses[] = {S::CompletedOnTime,        S::CompletedLate,   S::CompletedOnTime, S::Attempted,
                          S::CompletedOnTimePerfect, S::CompletedOnTime, S::Viewed,          S::CompletedLatePerfect,
                          S::CompletedOnTime,        S::CompletedOnTime, S::CompletedLate,   S::CompletedOnTime};
    for (int day = 1; day <= static_cast<int>(std::size(statuses)); ++day)
        archives.SetDataForDay(DateTime(month.year(), month.month(), day), statuses[day - 1], 10, 300, 40);
}

}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(dailyChallenges, "daily", kGates, "", ({"future", "pastMonth", "refused"}),
                            [](DriveShowContext& c) {
                                Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
                                if (!daily) return c.Fail("there is no daily-challenges manager");
                                Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
                                Ref<KivoUIManager> ui = KivoUIManager::instance();
                                if (!time || !ui) return c.Fail("there is no server-time or UI manager");
                                // The introduction's pages are pictured on their own.
                                daily->hasViewedDailyChallengeMenu = true;
                                const DateTime today = time->currentTime().date();
                                if (c.variant == "pastMonth") RecordSampleMonth(daily->archives(), today.AddMonths(-1));
                                KivoDailyChallengesController* menu = ui->ShowDailyChallengesUI();
                                // The screen waits for the server's time.
                                for (int i = 0; i < 120 && !(menu = ui->dailyChallengesMenu.get()); ++i) c.frames(1);
                                if (!menu) return c.Fail("the daily-challenges screen did not open");
                                if (c.variant == "future") menu->SelectDay(today.AddDays(3));
                                if (c.variant == "pastMonth")
                                    menu->ForEachLayout(
                                        [](KivoDailyChallengesElements& e) { e.SelectPreviousMonth(); });
                                if (c.variant == "refused") {
                                    // The desktop keeps a refusal, as a phone would.
                                    JsonValue state = DesktopNotifications::Load();
                                    state.Set("permission", int(NotificationPermissionStatus::Denied));
                                    DesktopNotifications::Store(state);
                                    menu->ForEachLayout([](KivoDailyChallengesElements& e) {
                                        if (e.notificationsToggle && e.node().activeInHierarchy())
                                            e.notificationsToggle->setIsOn(true);
                                    });
                                }
                                c.out["selected"] = menu->selectedDay().ToString("yyyy-MM-dd");
                                return true;
                            });
