// The daily tournament's screens for `show` and the tour, opened through its manager as the hub's
// buttons would: the statistics (`show tourneyStats [played]`, the second with a few tournaments behind
// the user), the announcement of a new tournament (`show tourneyAnnouncement`) and the notice of a
// tournament that ended before its match was played (`show tourneyExpired`), and the play menu with
// the tournament's entry (`show tourneyPlayMenu [completed]`, the second counting down to the next).
// The hub (`show tourneyHub [qualifierWon|won|lost|forfeited]`: a fresh bracket, right after a won
// qualifier, a tournament won, one lost in its qualifier, and one forfeited at generation), the
// banner over it (`show tourneyBanner [loser]`), the versus banner before a match (`show tourneyVersus
// [final]`) and the new-tournament toast (`show tourneyToast`).
#include <algorithm>

#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyBannerView.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoToastManager.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
// The banner waits for the new goals' toast to pass over the table's corner.
constexpr const char* kAfterToast = "wait 5\npages\nwait 3";
// A new deal waits for the first game's deal to settle.
constexpr const char* kSettledTable = "wait 5\npages\nwait 6";
constexpr const char* kGates = R"({"_args": ["--dormant", "dynamic"]})";
// The banners hold still for the picture for a second and a half after their entrance.
constexpr const char* kBannerGates = R"({"_args": ["--dormant", "dynamic"], "_settle": 0.1})";
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(tourneyStats, "dynamic", kGates, kClosePages, ({"played"}), [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    if (c.variant == "played") tourney->collectedRewardsPerPlacement = {2, 3, 7};
    auto definition = tourney->scheduleDefinition ? tourney->scheduleDefinition->eventDefinition : nullptr;
    if (!definition || !definition->eventStatsPopupController) return c.Fail("the tournament has no statistics popup");
    tourney->ShowEventStatsPopup({});
    c.frames(30);
    return true;
});

CORVANE_DRIVE_SHOW(tourneyAnnouncement, "dynamic", kGates, kClosePages, [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    Shared<TavoTimedTourneyEventInstance> active = tourney->activeEvent();
    if (!active) return c.Fail("no tournament is running");
    active->ShowEventAnnouncementPopup({}, true, {});
    c.frames(30);
    return true;
});

CORVANE_DRIVE_SHOW(tourneyExpired, "dynamic", kGates, kClosePages, [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    tourney->ShowEventExpirationPopup();
    c.frames(30);
    return true;
});

CORVANE_DRIVE_SHOW_VARIANTS(tourneyPlayMenu, "dynamic", kGates, kClosePages, ({"completed"}), [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!tourney || !ui) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    if (!tourney->focusedEvent()) return c.Fail("no tournament is running");
    // A tournament lost in its qualifier, as a lost game would leave it. Its match is entered from the
    // tournament's screen, so that screen has been seen.
    if (c.variant == "completed") {
        tourney->hasEverViewedEventHub = true;
        TavoTimedTourneyEventInstance* focused = tourney->focusedEvent();
        focused->GetProgressArchive().hasViewedEventHub = true;
        focused->GetTypedProgressArchive().didEnterAnyTournamentGame = true;
        tourney->OnTimedTourneyGameCompleted(false);
    }
    ui->ShowPlayMenu();
    c.frames(30);
    return true;
});

namespace {
// The podium race's start popup would come over these pictures: it counts as seen and the table is bare.
void QuietTable() {
    if (TavoPodiumCompetitionManager* podium = TavoPodiumCompetitionManager::instance())
        if (Shared<TavoPodiumCompetitionEventInstance> race = podium->activeEvent())
            podium->MarkStartPopupShown(race.get(), false);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
}

// Plays the user's matches as the game's end would: each entry true for a win.
/// The node is shown and its middle lies inside every mask above it.
bool InsideItsMasks(Node& node) {
    auto* rect = node.transformAs<RectTransform>();
    if (!rect || !node.activeInHierarchy()) return false;
    const auto corners = rect->GetWorldCorners();
    const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    for (Transform* up = rect->parent(); up; up = up->parent()) {
        auto* box = dynamic_cast<RectTransform*>(up);
        if (!box || !up->node().GetComponent<RectMask>()) continue;
        const auto b = box->GetWorldCorners();
        if (middle.x < b[0].x || middle.x > b[2].x || middle.y < b[0].y || middle.y > b[2].y) return false;
    }
    return true;
}

void PlayMatches(TavoTimedTourneyManager& tourney, std::initializer_list<bool> results) {
    // Entered as a started game would mark it, without dealing one.
    if (TavoTimedTourneyEventInstance* focused = tourney.focusedEvent())
        focused->GetTypedProgressArchive().didEnterAnyTournamentGame = true;
    for (bool won : results) tourney.OnTimedTourneyGameCompleted(won);
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(tourneyHub, "dynamic", kGates, kClosePages, ({"qualifierWon", "won", "lost", "forfeited"}),
                            [](DriveShowContext& c) {
                                TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
                                if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
                                TavoTimedTourneyEventInstance* focused = tourney->focusedEvent();
                                if (!focused) return c.Fail("no tournament is running");
                                TavoTimedTourneyProgressArchive& a = focused->GetTypedProgressArchive();
                                if (c.variant == "qualifierWon") PlayMatches(*tourney, {true});
                                if (c.variant == "won") PlayMatches(*tourney, {true, true});
                                if (c.variant == "lost") PlayMatches(*tourney, {false});
                                if (c.variant == "forfeited") {
                                    // A tier too small for the bracket: nothing was drawn.
                                    a.allStages.clear();
                                    a.didForfeitTournament = true;
                                }
                                focused = tourney->focusedEvent();
                                if (!focused) return c.Fail("the tournament went away");
                                // Opened from the results after the game, so the story of the match plays.
                                focused->isViewingCompletionOfEventThisSession = !c.variant.empty();
                                QuietTable();
                                tourney->ShowEventScreen(
                                    TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_PLAY_MENU, {});
                                c.frames(c.variant.empty() ? 400 : 600);
                                return true;
                            });

CORVANE_DRIVE_SHOW_VARIANTS(tourneyBanner, "dynamic", kBannerGates, kAfterToast, ({"loser"}), [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    if (!tourney->focusedEvent()) return c.Fail("no tournament is running");
    // It ends a tournament: the final won, or the qualifier lost.
    if (c.variant == "loser")
        PlayMatches(*tourney, {false});
    else
        PlayMatches(*tourney, {true, true});
    if (!tourney->focusedEvent()) return c.Fail("the tournament went away");
    QuietTable();
    // The banner drops over the tournament's screen, where its bracket plays it.
    tourney->ShowEventScreen(TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_PLAY_MENU, {});
    if (c.variant == "loser") {
        // The story of a lost qualifier has no banner of its own: the loser's is laid over it.
        c.frames(120);
        tourney->ShowEventBanner(static_cast<int>(TavoTimedTourneyBannerView::State::Loser), {});
    } else {
        // The story of a won final opens with the winner's banner, over the bracket as it stood before the
        // final: the picture takes that banner rather than a second one that would cut the story off.
        for (int frame = 0; frame < 600 && !tourney->IsAnyBannerVisible(); frame += 5) c.frames(5);
    }
    if (!tourney->IsAnyBannerVisible()) return c.Fail("the tournament has no banner");
    c.frames(20);
    return true;
});

CORVANE_DRIVE_SHOW_VARIANTS(tourneyVersus, "dynamic", kBannerGates, kSettledTable, ({"final"}),
                            [](DriveShowContext& c) {
                                TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
                                if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
                                TavoTimedTourneyEventInstance* active = tourney->activeEvent().get();
                                if (!active) return c.Fail("no tournament is running");
                                QuietTable();
                                if (c.variant == "final") PlayMatches(*tourney, {true});
                                if (!active->IsEligibleToStartANewTournamentGame() ||
                                    !active->AttemptToStartNewTournamentGame())
                                    return c.Fail("no tournament game can start now");
                                c.frames(10);
                                tourney->ShowVSBanner({});
                                if (!tourney->IsAnyBannerVisible())
                                    return c.Fail("the tournament has no versus banner for this screen");
                                c.frames(30);
                                return true;
                            });

CORVANE_DRIVE_SHOW(tourneyToast, "dynamic", kBannerGates, kSettledTable, [](DriveShowContext& c) {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (!tourney) return c.Fail("the dynamic events are not laid (--dormant dynamic)");
    if (!tourney->activeEvent()) return c.Fail("no tournament is running");
    QuietTable();
    // Toasts wait while the first start's help is due.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->isExistingUser = true;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    // The table's own toasts (the new daily goals) give way first.
    if (toasts) {
        toasts->DequeueAllPendingToasts();
        toasts->DismissCurrentToast(true);
        c.frames(60);
    }
    tourney->ShowNewTTOAvailableToast();
    c.frames(40);
    const auto* shown = toasts ? toasts->currentToastInfo() : nullptr;
    if (!shown || shown->type != KivoToastManager::ToastType::TimedTourneyAvailable)
        return c.Fail(toasts && toasts->IsToastOfTypeInToastQueue(KivoToastManager::ToastType::TimedTourneyAvailable)
                          ? "the new-tournament toast is queued but not on screen"
                          : "the new-tournament toast was not queued");
    // Current is not enough: its words may stand clipped by a mask above them.
    KivoToastController* instance = toasts->currentToastInstance();
    KivoToastElement* element = instance ? instance->currentlyDisplayedElement() : nullptr;
    const bool seen = element && element->toastLabel && InsideItsMasks(element->toastLabel->node());
    return seen || c.Fail("the new-tournament toast is current but its words are not on screen");
});
