// The travel event's screens for `show` and the tour, opened through its manager as a game that ran
// it would: the map at the level reached (`show travelMap`), after a won level (`unlock`), after the
// tenth level with its badge (`badge`) and on a blocked level (`blocked`); its prompts
// (`show travelPrompt [endingSoon|expired|blocker]`) and the box of a level's deal that has no moves
// left (`show travelBox`).
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
// A Wednesday: travel weeks run from Tuesday to Friday.
constexpr const char* kGates = R"({"_args": ["--dormant", "travel", "--date", "2026-02-04T12:00:00"]})";

Ref<KivoTravelEventsManager> Ready(DriveShowContext& c) {
    Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance();
    if (!travel) return (c.Fail("the travel event is not laid (--dormant travel)"), travel);
    // A user who keeps the events switched on, past the new-user week.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    if (!travel->activeEvent())
        return (c.Fail("no travel occurrence runs on this date"), Ref<KivoTravelEventsManager>());
    return travel;
}

void WinUpTo(KivoTravelEventsManager& travel, int progress) {
    while (travel.activeEvent()->GetEventProgress() < progress) travel.OnDealComplete();
}

bool OpenMap(DriveShowContext& c, const std::string& variant) {
    Ref<KivoTravelEventsManager> travel = Ready(c);
    if (!travel) return false;
    travel->DismissSagaMap();
    c.frames(2);
    if (variant == "blocked") {
        // Blockers every five levels: the fifth win reaches the blocker on level 6.
        travel->activeEvent()->blockerDefinition()->blockerLevelsDistance = 5;
        if (travel->sagaMapConfigData) travel->UpdateSagaMapBlockerLevel(*travel->sagaMapConfigData);
        WinUpTo(*travel, 4);
        travel->OnDealComplete();
        travel->ShowSagaMap(true);
    } else if (variant == "unlock" || variant == "badge") {
        WinUpTo(*travel, variant == "badge" ? 9 : 6);
        travel->OnDealComplete();
        travel->ShowSagaMap(true);
    } else {
        WinUpTo(*travel, 3);
        travel->ShowSagaMap(false);
    }
    c.frames(variant == "badge" ? 1 : 30);
    c.out["level"] = travel->highestUnlockedLevel();
    c.out["badge"] = int(travel->activeEvent()->rewardsStatus()->badgeStatus);
    return travel->IsEventViewDisplayed() || c.Fail("the travel map screen did not open");
}

bool OpenPrompt(DriveShowContext& c, const std::string& variant) {
    Ref<KivoTravelEventsManager> travel = Ready(c);
    if (!travel) return false;
    Shared<KivoTravelEventInstance> active = travel->activeEvent();
    bool shown = false;
    if (variant == "blocker") {
        // Asked on a level that a blocker closes: five wins reach the one on level 6.
        active->blockerDefinition()->blockerLevelsDistance = 5;
        if (travel->sagaMapConfigData) travel->UpdateSagaMapBlockerLevel(*travel->sagaMapConfigData);
        WinUpTo(*travel, 5);
        travel->ShowEventSagaMapBlockerPopup(travel->highestUnlockedLevel());
        shown = true;
    } else if (variant == "endingSoon") {
        active->MarkEventAttempted();
        active->SetEventEndTime(KivoDateTime::Now().AddHours(20));
        shown = travel->AttemptToShowEventEndingSoonPrompt();
    } else if (variant == "expired") {
        active->MarkEventAttempted();
        active->SetEventEndTime(KivoDateTime::Now().AddSeconds(-1));
        travel->DoUpdate(KivoTimeVals(1.5f, 1.5f));
        shown = travel->expiredEvent() && travel->expiredEvent()->HasSeenEventEndedPopup();
    } else {
        shown = travel->AttemptToShowNewEventPrompt();
    }
    c.frames(30);
    return shown || c.Fail("the travel prompt was not shown");
}

// The game logic asks for this box on a level's deal with no moves left, which a trick game never
// reports: it is asked for here as that path would, over the level's objective.
bool OpenBox(DriveShowContext& c) {
    Ref<KivoTravelEventsManager> travel = Ready(c);
    if (!travel) return false;
    travel->AssignNextDealObjective();
    KivoMessageBoxController* box = travel->ShowEventNoMoreMovesPopup("TravelEventTryAgain_NoMoreMove");
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && box) ui->ShowMessageBox(box);
    c.frames(30);
    return box || c.Fail("the travel box was not made");
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(travelMap, "travel", kGates, kClosePages, ({"unlock", "badge", "blocked"}),
                            [](DriveShowContext& c) { return OpenMap(c, c.variant); });
CORVANE_DRIVE_SHOW_VARIANTS(travelPrompt, "travel", kGates, kClosePages, ({"endingSoon", "expired", "blocker"}),
                            [](DriveShowContext& c) { return OpenPrompt(c, c.variant); });
CORVANE_DRIVE_SHOW(travelBox, "travel", kGates, kClosePages, [](DriveShowContext& c) { return OpenBox(c); });
