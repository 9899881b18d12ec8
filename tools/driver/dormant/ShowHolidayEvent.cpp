// The holiday event's screens for `show` and the tour, opened through its manager as a game that ran
// it would: the map at the level reached (`show holidayMap`), on a blocked level (`blocked`), after a
// won badge level, the badge standing (`badge`) or on its way to the rewards button (`flying`), and
// after the last level (`last`); its prompts (`show holidayPrompt
// [endingSoon|expired|blocker]`) and the objective's boxes (`show holidayBox [failed]`).
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "events/holiday/KivoHolidayEventDealObjective.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "holiday"]})";

Ref<KivoHolidayEventsManager> Ready(DriveShowContext& c, bool attempted = true) {
    Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
    if (!holiday) return (c.Fail("the holiday event is not laid (--dormant holiday)"), holiday);
    // A user who keeps the events switched on, past the new-user week.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    if (!holiday->activeEvent()) return (c.Fail("no holiday week runs on this date"), Ref<KivoHolidayEventsManager>());
    if (attempted) holiday->activeEvent()->MarkEventAttempted();
    return holiday;
}

void WinUpTo(KivoHolidayEventsManager& holiday, int progress) {
    while (holiday.activeEvent()->GetEventProgress() < progress) holiday.OnDealComplete();
}

bool OpenMap(DriveShowContext& c, const std::string& variant) {
    Ref<KivoHolidayEventsManager> holiday = Ready(c);
    if (!holiday) return false;
    holiday->DismissSagaMap();
    c.frames(2);
    Shared<KivoHolidayEventInstance> week = holiday->activeEvent();
    int wait = 30;
    if (variant == "blocked") {
        // A blocker every five levels: the fifth win reaches the blocker on level 6.
        week->blockerDefinition().blockerLevelsDistance = 5;
        if (holiday->sagaMapConfigData) holiday->UpdateSagaMapBlockerLevel(*holiday->sagaMapConfigData);
        WinUpTo(*holiday, 4);
        holiday->OnDealComplete();
        holiday->ShowSagaMap(true);
        wait = 150;
    } else if (variant == "badge" || variant == "flying" || variant == "last") {
        // Level 3 earns the first badge; the last level, the fifth, and ends the week. The picture,
        // taken two seconds after this, finds the badge standing just before its flight (at 1.95 s)
        // or two thirds of the way through it.
        const int won = variant == "last" ? week->GetNumberOfLevelsInEvent() : 3;
        WinUpTo(*holiday, won - 1);
        holiday->OnDealComplete();
        holiday->ShowSagaMap(true);
        wait = variant == "badge" ? 1 : variant == "flying" ? 24 : 240;
    } else {
        WinUpTo(*holiday, 7);
        holiday->ShowSagaMap(false);
    }
    c.frames(wait);
    c.out["level"] = holiday->highestUnlockedLevel();
    c.out["badge"] = int(week->rewardsStatus()->badgeStatus);
    c.out["blockerState"] = int(week->blockerDefinition().blockerTimerState());
    if (variant == "last") return !holiday->IsEventViewDisplayed() || c.Fail("the map stayed after the last level");
    return holiday->IsEventViewDisplayed() || c.Fail("the holiday map screen did not open");
}

bool OpenPrompt(DriveShowContext& c, const std::string& variant) {
    // The new week's prompt is for a week not played yet.
    Ref<KivoHolidayEventsManager> holiday = Ready(c, !variant.empty());
    if (!holiday) return false;
    Shared<KivoHolidayEventInstance> week = holiday->activeEvent();
    bool shown = false;
    if (variant == "blocker") {
        // Asked on a level that a blocker closes: five wins reach the one on level 6.
        week->blockerDefinition().blockerLevelsDistance = 5;
        if (holiday->sagaMapConfigData) holiday->UpdateSagaMapBlockerLevel(*holiday->sagaMapConfigData);
        WinUpTo(*holiday, 5);
        holiday->ShowEventSagaMapBlockerPopup(holiday->highestUnlockedLevel());
        shown = true;
    } else if (variant == "endingSoon") {
        week->SetEventEndTime(KivoDateTime::Now().AddHours(20));
        shown = holiday->AttemptToShowEventEndingSoonPrompt();
    } else if (variant == "expired") {
        week->SetEventEndTime(KivoDateTime::Now().AddSeconds(-1));
        holiday->DoUpdate(KivoTimeVals(1.5f, 1.5f));
        shown = holiday->expiredEvent() && holiday->expiredEvent()->HasSeenEventEndedPopup();
    } else {
        shown = holiday->AttemptToShowNewEventPrompt();
    }
    c.frames(30);
    return shown || c.Fail("the holiday prompt was not shown");
}

bool MeasuredAtGameOverOnly(const KivoHolidayEventsManager& holiday) {
    const auto& objective = holiday.currentDealObjective;
    return !objective || !objective->backingGoal() || objective->backingGoal()->onlyEvaluateOnGameOver();
}

bool OpenBox(DriveShowContext& c, const std::string& variant) {
    Ref<KivoHolidayEventsManager> holiday = Ready(c);
    if (!holiday) return false;
    // Pictured on the first level whose goal is judged during the deal, the kind a deal can put out
    // of reach; a goal judged only at game over never brings the box that says so.
    for (int level = 0; level < 12 && MeasuredAtGameOverOnly(*holiday); ++level) {
        holiday->OnDealComplete();
        holiday->AssignNextDealObjective();
    }
    if (!holiday->currentDealObjective) return c.Fail("the holiday week has no objective");
    if (MeasuredAtGameOverOnly(*holiday)) return c.Fail("no holiday level has a goal judged during the deal");
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = nullptr;
    if (variant == "failed") {
        box = holiday->ShowEventFailedPopup();
    } else {
        box = holiday->ShowEventSoftFailPopup("HolidayEventTryAgain_ObjectiveIncomplete");
        if (box && ui) ui->ShowMessageBox(box);
    }
    c.frames(30);
    return box || c.Fail("the holiday box was not made");
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(holidayMap, "holiday", kGates, kClosePages, ({"blocked", "badge", "flying", "last"}),
                            [](DriveShowContext& c) { return OpenMap(c, c.variant); });
CORVANE_DRIVE_SHOW_VARIANTS(holidayPrompt, "holiday", kGates, kClosePages, ({"endingSoon", "expired", "blocker"}),
                            [](DriveShowContext& c) { return OpenPrompt(c, c.variant); });
CORVANE_DRIVE_SHOW_VARIANTS(holidayBox, "holiday", kGates, kClosePages, ({"failed"}),
                            [](DriveShowContext& c) { return OpenBox(c, c.variant); });
