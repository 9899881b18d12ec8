// The trophy room as the month screen's meter opens it: this year's months with crowns won in the
// month before, enough for its silver trophy, and a few this month; "lastYear" pages back a year.
#include "DriveShow.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/trophyroom/KivoTrophyRoomPopupController.h"
#include "ui/manager/KivoUIManager.h"

namespace {

// Fills the month from its 1st up to the given count of days, overwriting nothing beyond them; a
// count of zero writes nothing. Each fourth day counts as completed late, so 22 days give 17 on
// time and 5 late (4, 8, 12, 16 and 20).
void WinDays(KivoDailyChallengesArchives& archives, const DateTime& month, int days) {
    // The month's length caps the count, so 30 asked of a February stops at its last day instead
    // of forming an invalid date.
    for (int day = 1; day <= days && day <= DateTime::DaysInMonth(month.year(), month.month()); ++day)
        archives.SetDataForDay(
            DateTime(month.year(), month.month(), day),
            day % 4 ? KivoDailyChallengeStatus::CompletedOnTime : KivoDailyChallengeStatus::CompletedLate, 10, 300, 40);
}

}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(trophyRoom, "daily", R"({"_args": ["--dormant", "daily"]})", "wait 5\npages\nwait 6",
                            ({"lastYear"}), [](DriveShowContext& c) {
                                Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
                                Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
                                Ref<KivoUIManager> ui = KivoUIManager::instance();
                                if (!daily || !time || !ui) return c.Fail("run the driver with --dormant daily");
                                const DateTime today = time->currentTime().date();
                                const DateTime thisMonth(today.year(), today.month(), 1);
                                // Counting back from the 1st keeps the step exact, and in January
                                // it lands in December of the year before. Both months are filled
                                // before the room opens.
                                WinDays(daily->archives(), thisMonth.AddMonths(-1), 22);
                                // Stops at today, so no future day is marked: on the 2nd only two
                                // days are won.
                                WinDays(daily->archives(), thisMonth, std::min(today.day(), 4));
                                KivoTrophyRoomPopupController* room = ui->ShowTrophyRoom();
                                if (!room) return c.Fail("the trophy room did not open");
                                if (c.variant == "lastYear") room->SetYear(room->currDisplayedYear - 1, Month::January);
                                c.frames(40);
                                // Read after any paging, so "lastYear" reports the earlier year.
                                c.out["year"] = room->currDisplayedYear;
                                return true;
                            });
