// The brain-training event's screens for `show` and the tour, opened through its manager as a game
// that ran it would, on a Tuesday while the week runs: the page once its overlay has been seen, before
// any points (`show brainPage`), with points earned (`points`), with a badge just earned (`badge`) and with
// the event completed (`completed`); the overlay from the information button (`show brainFtue`);
// the new-event and event-ended prompts (`show brainPrompt [expired]`).
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "dormant/DormantBrain.h"
#include "ui/manager/KivoUIManager.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "brain", "--date", "2026-02-03T12:00:00"]})";

Ref<DriveBrainTrainingEventsManager> Ready(DriveShowContext& c) {
    Ref<DriveBrainTrainingEventsManager> brain(
        dynamic_cast<DriveBrainTrainingEventsManager*>(KivoBrainTrainingEventsManager::instance().get()));
    if (!brain) return (c.Fail("the brain-training event is not laid (--dormant brain)"), brain);
    // A user who keeps the events switched on, past the new-user week.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    if (!brain->activeEvent())
        return (c.Fail("no brain-training week runs on this date"), Ref<DriveBrainTrainingEventsManager>());
    return brain;
}

/// Fills both meters of the tiers below `tier` and part of its own.
void EarnUpTo(DriveBrainTrainingEventsManager& brain, int tier) {
    Shared<KivoBrainTrainingEventInstance> week = brain.activeEvent();
    while (int(week->currentTier) < tier && !week->IsEventCompleted()) {
        while (brain.AwardWonDeal()) {
        }
        brain.AttemptToAwardMiniGamePoints(100);
    }
}

bool OpenPage(DriveShowContext& c, const std::string& variant) {
    Ref<DriveBrainTrainingEventsManager> brain = Ready(c);
    if (!brain) return false;
    brain->DismissEventPage(false);
    c.frames(2);
    Shared<KivoBrainTrainingEventInstance> week = brain->activeEvent();
    // The overlay a first visit shows by itself is pictured on its own (`show brainFtue`).
    brain->hasViewedFTUEOverlay = true;
    if (variant == "points") {
        EarnUpTo(*brain, 2);
        week->hasPendingBadgeAnimation = false;
        brain->AwardWonDeal();
        brain->AttemptToAwardMiniGamePoints(5);
    } else if (variant == "badge") {
        EarnUpTo(*brain, 3);
    } else if (variant == "completed") {
        EarnUpTo(*brain, 5);
        week->hasPendingBadgeAnimation = false;
    }
    brain->ShowEventPage(KivoBrainTrainingEventsManager::PageEntryPoint::EventHub, nullptr, true, {}, false);
    // The new points, and a badge with its celebration, run in before the picture.
    c.frames(variant == "badge" ? 480 : variant == "points" || variant == "completed" ? 240 : 40);
    c.out["tier"] = int(week->currentTier);
    c.out["cardPoints"] = week->cardGamePoints;
    c.out["miniGamePoints"] = week->miniGamePoints;
    c.out["completed"] = week->IsEventCompleted();
    return brain->IsEventViewDisplayed() || c.Fail("the brain-training page did not open");
}

bool OpenFtue(DriveShowContext& c) {
    Ref<DriveBrainTrainingEventsManager> brain = Ready(c);
    if (!brain) return false;
    brain->hasViewedFTUEOverlay = true;
    if (!brain->IsEventViewDisplayed())
        brain->ShowEventPage(KivoBrainTrainingEventsManager::PageEntryPoint::EventHub, nullptr, false, {}, false);
    c.frames(10);
    brain->ShowFTUEOverlay(false);
    c.frames(30);
    return true;
}

bool OpenPrompt(DriveShowContext& c, const std::string& variant) {
    Ref<DriveBrainTrainingEventsManager> brain = Ready(c);
    if (!brain) return false;
    Shared<KivoBrainTrainingEventInstance> week = brain->activeEvent();
    bool shown = false;
    if (variant == "expired") {
        week->MarkEventAttempted();
        week->SetEventEndTime(KivoDateTime::Now().AddSeconds(-1));
        brain->DoUpdate(KivoTimeVals(1.5f, 1.5f));
        shown = brain->expiredEvent() && brain->expiredEvent()->HasSeenEventEndedPopup();
    } else {
        shown = brain->AttemptToShowNewEventPrompt();
    }
    c.frames(30);
    return shown || c.Fail("the brain-training prompt was not shown");
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(brainPage, "brain", kGates, kClosePages, ({"points", "badge", "completed"}),
                            [](DriveShowContext& c) { return OpenPage(c, c.variant); });
CORVANE_DRIVE_SHOW(brainFtue, "brain", kGates, kClosePages, [](DriveShowContext& c) { return OpenFtue(c); });
CORVANE_DRIVE_SHOW_VARIANTS(brainPrompt, "brain", kGates, kClosePages, ({"expired"}),
                            [](DriveShowContext& c) { return OpenPrompt(c, c.variant); });
