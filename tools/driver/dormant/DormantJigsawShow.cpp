// The jigsaw board's screens for `show` and the tour, opened through the jigsaw manager as a game
// that ran the event would: the board (`show jigsawBoard`) as a returning user sees it, and in its
// states: the first visit's tutorial, the puzzle box's intro, the pointer at the first waiting
// piece, a finished puzzle waiting to be collected, and pieces placed automatically; the new-event
// prompt (`show jigsawPrompt`), the toast at the table's events button (`show jigsawToast`) and the
// popup of a won round's pieces (`show jigsawPieceEarned`, and in flight to the events button) and
// the offer of extra pieces for a video (`show jigsawExtraPieces`), and a past week in the events'
// reward collection (`show jigsawRewards`: one puzzle finished and collected, then the week left
// to end).
//
// The board's canvas is drawn by the pieces' own camera, so that the pieces lie over it: this file
// hands it to the UI manager as the background canvas that the jigsaw screen is made under.
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/scene/Node.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawScreenController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoToastManager.h"

namespace {
constexpr const char* kGates = R"({"_args": ["--dormant", "jigsaw", "--date", "2024-03-13T12:00:00"], "_settle": 4})";
// The toast leaves by itself after 4 s: its picture is taken as soon as it stands.
constexpr const char* kToastGates =
    R"({"_args": ["--dormant", "jigsaw", "--date", "2024-03-13T12:00:00"], "_settle": 0})";

Ref<KivoJigsawEventsManager> Ready(DriveShowContext& c) {
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    if (!jigsaw) return (c.Fail("the jigsaw event is not laid (--dormant jigsaw)"), jigsaw);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    if (!jigsaw->activeEvent()) return (c.Fail("no jigsaw event runs on this date"), Ref<KivoJigsawEventsManager>());
    return jigsaw;
}

/// Places every pending and waiting piece of the current puzzle but `leave`.
void PlaceAllBut(KivoJigsawEventInstance& event, int leave) {
    for (int round = 0; round < 12; ++round) {
        Shared<KivoJigsawPuzzleData> puzzle = event.GetCurrentPuzzleData();
        if (!puzzle) return;
        const int left = puzzle->GetNumberOfPieces() - int(puzzle->completedPieceList().size());
        if (left <= leave) return;
        event.TransferPiecesToHoldingArea(false, nullptr);
        for (int32_t slot = 0; slot < int32_t(event.holdingAreaPieces().size()); ++slot) {
            const int remaining =
                puzzle->GetNumberOfPieces() - int(event.GetCurrentPuzzleData()->completedPieceList().size());
            if (remaining <= leave) break;
            event.PlacePieceByHoldingAreaIndex(slot);
        }
    }
}

bool OpenBoard(DriveShowContext& c) {
    Ref<KivoJigsawEventsManager> jigsaw = Ready(c);
    if (!jigsaw) return false;
    Shared<KivoJigsawEventInstance> event = jigsaw->activeEvent();
    const std::string& v = c.variant;
    jigsaw->hasViewedPuzzleMenu = v != "tutorial";
    jigsaw->hasViewedActiveEventPuzzleMenu = v != "tutorial" && v != "boxIntro";
    jigsaw->hasJigsawPointerDismissed = v != "pointer";
    if (v == "pointer") {
        event->TransferPiecesToHoldingArea(false, nullptr);
    } else if (v == "complete") {
        // The event starts with one award pending, so two won rounds bring the first puzzle's nine
        // pieces, all placed; the third wins the second puzzle's first pieces, waiting in the box.
        for (int i = 0; i < 3; ++i) jigsaw->OnDealComplete();
        PlaceAllBut(*event, 0);
    } else if (v == "autoPlacement") {
        jigsaw->firebaseAutoPlacementFeatureAvailable = true;
        jigsaw->isAutoPlacementToggledOn = true;
        jigsaw->OnDealComplete();
    } else if (v.empty()) {
        for (int i = 0; i < 2; ++i) jigsaw->OnDealComplete();
        PlaceAllBut(*event, 4);
    }
    jigsaw->ShowPuzzleUI("DeepLink");
    c.frames(v == "boxIntro" ? 100 : 30);
    Shared<KivoJigsawPuzzleData> puzzle = event->GetCurrentPuzzleData();
    c.out["puzzle"] = event->currentPuzzleIndex();
    c.out["placed"] = puzzle ? int(puzzle->completedPieceList().size()) : 0;
    c.out["waiting"] = event->holdingAreaPieceCount();
    return jigsaw->IsPuzzleUIShowing() || c.Fail("the jigsaw screen did not open");
}

bool OpenPrompt(DriveShowContext& c) {
    Ref<KivoJigsawEventsManager> jigsaw = Ready(c);
    if (!jigsaw) return false;
    if (!KivoEventsHubManager::IsFeatureAvailable()) return c.Fail("the events hub is not laid (--dormant events)");
    if (!jigsaw->AttemptToShowNewEventPrompt()) return c.Fail("the new-event prompt was refused");
    c.frames(30);
    return true;
}

// The pieces of a won round scale in; the popup is pictured before they leave for the events button.
bool OpenPieceEarned(DriveShowContext& c) {
    Ref<KivoJigsawEventsManager> jigsaw = Ready(c);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!jigsaw || !ui) return false;
    // After a game, over the table alone, not over the first start's help.
    ui->DismissAllViewsImmediately();
    // A returning user, whose events button stands on the table for the pieces to fly to.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->isExistingUser = true;
    if (KivoEventsHubManager::IsFeatureAvailable()) KivoEventsHubManager::instance()->UpdatePlayfieldButton();
    jigsaw->OnDealComplete();
    ui->ShowNewPieceEarnedPopup([] {
        if (Ref<KivoUIManager> manager = KivoUIManager::instance()) manager->DismissPieceEarnedPopup();
    });
    if (!ui->pieceEarnedController) return c.Fail("the piece-earned popup did not open");
    // The pieces leave 0.3 s after the popup opens and are all gone within about 2 s.
    c.frames(c.variant == "flight" ? 42 : 14);
    c.out["pending"] = jigsaw->NumberOfAwardedPuzzlePiecePending();
    return true;
}

// After a won round: build now, or a video for extra pieces.
bool OpenExtraPieces(DriveShowContext& c) {
    Ref<KivoJigsawEventsManager> jigsaw = Ready(c);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!jigsaw || !ui) return false;
    ui->DismissAllViewsImmediately();
    jigsaw->OnDealComplete();
    const int32_t extra = jigsaw->GetNumExtraPiecesToAward();
    if (extra < 1) return c.Fail("no extra pieces are left to offer");
    ui->ShowExtraPiecesPopup(nullptr, nullptr, extra, jigsaw->ShouldShowRVForExtraPieces());
    c.frames(30);
    c.out["extra"] = extra;
    return true;
}

// A won round of a deal in play, for a returning user: new users see no events button in their first
// week, and the toast stands beside that button. A garden laid beside the jigsaw keeps the button away
// during the first deal until its screen has been seen, so this user has seen it.
bool OpenToast(DriveShowContext& c) {
    Ref<KivoJigsawEventsManager> jigsaw = Ready(c);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!jigsaw || !ui) return false;
    if (!hub) return c.Fail("there is no events hub");
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->isExistingUser = true;
    jigsaw->hasViewedPuzzleMenu = true;
    jigsaw->hasSeenEarnedPieceAnimation = true;
    if (Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance())
        garden->hasViewedRoyalGardenScreen = true;
    jigsaw->OnDealComplete();
    hub->UpdatePlayfieldButton();
    if (!hub->ShouldShowPlayfieldButton()) return c.Fail("the events button is hidden");
    if (!jigsaw->ShouldShowJigsawToast()) return c.Fail("no toast is due after the won round");
    jigsaw->ShowPlayfieldButtonToast();
    c.frames(30);
    bool visible = false;
    hub->GetPlayfieldButtonRectTransform(visible);
    if (!visible) return c.Fail("the events button is not on the table");
    // A queued toast that never comes up must not pass for a picture of it. It waits behind a toast
    // already standing (the first start's new goals), as the toast manager shows one at a time.
    KivoToastManager* toasts = ui->toastManager();
    auto ours = [toasts] {
        const KivoToastManager::ToastDisplayInfo* shown = toasts ? toasts->currentToastInfo() : nullptr;
        return shown && KivoToastManager::IsToastTypePlayfieldButton(*shown);
    };
    for (int waited = 0; waited < 600 && !ours(); waited += 10) c.frames(10);
    if (!ours()) return c.Fail("the toast was queued but is not shown");
    // Its slide out from the events button.
    c.frames(30);
    return true;
}
bool OpenRewards(DriveShowContext& c) {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    if (!hub || !jigsaw) return c.Fail("the events hub and the jigsaw event are not laid (--dormant events,jigsaw)");
    if (!jigsaw->expiredEvent()) return c.Fail("no jigsaw week has ended yet");
    auto* collection = hub->ShowEventsRewardCollection(KivoDateTime::Now());
    c.frames(40);
    return collection || c.Fail("the reward collection did not open");
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(jigsawBoard, "events", kGates, "",
                            ({"tutorial", "boxIntro", "pointer", "complete", "autoPlacement"}), OpenBoard);

// The game asks for the prompt among the start-up prompts of a returning user, never over the
// first start's help: the help is put away first.
CORVANE_DRIVE_SHOW(jigsawPrompt, "events",
                   R"({"_args": ["--dormant", "events,jigsaw", "--date", "2024-03-13T12:00:00"]})",
                   "wait 5\npages\nwait 2", OpenPrompt);

CORVANE_DRIVE_SHOW(jigsawToast, "events", kToastGates, "wait 1\npages", OpenToast);

CORVANE_DRIVE_SHOW_VARIANTS(
    jigsawPieceEarned, "events",
    R"({"_args": ["--dormant", "events,jigsaw", "--date", "2024-03-13T12:00:00"], "_settle": 0})", "", ({"flight"}),
    OpenPieceEarned);

CORVANE_DRIVE_SHOW(jigsawExtraPieces, "events", kGates, "", OpenExtraPieces);

// The first puzzle earned by three won rounds, collected, and the week run out.
CORVANE_DRIVE_SHOW(jigsawRewards, "events",
                   R"({"_args": ["--dormant", "events,jigsaw", "--date", "2024-03-13T12:00:00"]})",
                   "wait 5\npages\nwait 2\njigsaw tap\njigsaw win\njigsaw tap\njigsaw win\njigsaw tap\njigsaw "
                   "collect\nclock 604800\nwait 3",
                   OpenRewards);
