// Online play's message boxes, each opened through the object that shows it in an online game:
// the online UI manager's popups and the version gate's two prompts.
#include <algorithm>
#include <memory>
#include <vector>

#include "DriveShow.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/results/CorvaneRoundResultsController.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineGameUIManager.h"
#include "online/TavoOnlineUpdateAppPrompt.h"
#include "online/ui/TavoOnlineConsentController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoLoadingIndicator.h"

namespace {

constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "online"]})";

/// A loading indicator of the shipped template under the UI root, as the online manager's object has.
KivoLoadingIndicator* MakeIndicator(KivoUIManager& manager) {
    Shared<Template> prefab = Template::Load("ui/views/LoadingIndicator");
    Canvas* root = manager.uiRootCanvas.canvas.get();
    Node* node = prefab && root ? Instantiate(*prefab, &root->node()) : nullptr;
    return node ? node->GetComponent<KivoLoadingIndicator>() : nullptr;
}

/// One manager for the run, with indicators of its own.
TavoOnlineGameUIManager* OnlineUI(KivoUIManager& manager) {
    static std::unique_ptr<TavoOnlineGameUIManager> ui;
    if (!ui) ui = std::make_unique<TavoOnlineGameUIManager>(MakeIndicator(manager), MakeIndicator(manager));
    return ui.get();
}

/// The consent popup as a game would open it: either answer closes it.
bool ShowConsent(DriveShowContext& c, KivoUIManager& manager) {
    auto* consent = manager.InstantiateMultiLayoutUI<TavoOnlineConsentController>("ui/online/OnlineConsent");
    if (!consent) return c.Fail("the consent popup could not be made");
    Ref<TavoOnlineConsentController> popup(consent);
    auto close = [popup] {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance())
            if (popup) ui->DismissView(popup.get());
    };
    consent->SetAcceptButtonCallback(close);
    consent->SetNoButtonCallback(close);
    manager.ShowView(consent);
    return true;
}

// The user's ready-up time left between rounds, in seconds: the count on the user's seat, which the
// user here never ends by readying; with none running the time is over.
float ReadyUpSecondsLeft() {
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    const KivoGenericTweener* timer = huds ? huds->turnCountdownTimers[0].get() : nullptr;
    if (!timer) return 0;
    return (1 - std::clamp(timer->tweenFactor(), 0.0f, 1.0f)) * timer->duration();
}

// Plays on to a round's results and waits out their reveal, from its start to its end: the points and
// the boxes' totals settle with it. The room's ready-up time runs from the round's last card through
// the round's end sequences and its results both. Those of the day's first round can include the
// day's puzzle piece and a goal met, and a march's count with its medal is long: the room may deal on
// before the count ends, or right after it, before the picture. The next round's results are taken
// then, as a user who plays on meets them.
bool PlayToRevealedResults(DriveShowContext& c, CorvaneUIManager* ui) {
    // Time enough for the picture once the count is over.
    constexpr float kSeenSeconds = 1.0f;
    auto playing = [ui] {
        CorvaneRoundResultsController* results = ui->corvaneRoundResultsControllerV2.get();
        CorvaneRoundResultsElement* shown = results ? results->currentlyDisplayedElement() : nullptr;
        return shown && shown->tweenSequence && shown->tweenSequence->isPlaying();
    };
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 4000 && !ui->IsRoundResultsShowing(); ++step)
            if (!c.playStep()) c.frames(15);
        if (!ui->IsRoundResultsShowing()) return c.Fail("the round's results did not show");
        if (!TavoOnlineGameManager::IsPlayingAnOnlineGame()) return c.Fail("no online game is played");
        int frame = 0;
        for (; frame < 60 * 5 && !playing(); ++frame) c.frames(1);
        for (; frame < 60 * 30 && playing(); ++frame) c.frames(1);
        if (playing()) break;
        if (ui->IsRoundResultsShowing() && ReadyUpSecondsLeft() >= kSeenSeconds) {
            c.out["round"] = round + 1;
            return true;
        }
        // Closed by the next deal, or about to be: on to that round's end.
        for (int wait = 0; wait < 60 * 5 && ui->IsRoundResultsShowing(); ++wait) c.frames(1);
    }
    return c.Fail("the round's results did not finish their reveal");
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(onlinePopup, "online", kGates, kClosePages,
                            ({"ftue", "adConfirm", "tryAgain", "noInternet", "reconnect", "sessionEnded", "freeGame",
                              "update", "unavailable", "consent"}),
                            [](DriveShowContext& c) {
                                Ref<KivoUIManager> manager = KivoUIManager::instance();
                                if (!manager) return c.Fail("there is no UI manager");
                                TavoOnlineGameUIManager* ui = OnlineUI(*manager);
                                const std::string& v = c.variant;
                                TavoOnlineUpdateAppPrompt gate;
                                if (v == "ftue" || v.empty())
                                    ui->ShowOnlineGameFTUEPopup(nullptr);
                                else if (v == "adConfirm")
                                    ui->ShowMatchmakingConfirmationPopup(nullptr);
                                else if (v == "tryAgain")
                                    ui->ShowMatchmakingTryAgainPopup(nullptr);
                                else if (v == "noInternet")
                                    ui->ShowMatchmakingTryAgainNoInternetPopup(nullptr);
                                else if (v == "reconnect")
                                    ui->ShowReconnectPopup(nullptr, nullptr);
                                else if (v == "sessionEnded")
                                    ui->ShowSessionEndedPopup(nullptr);
                                else if (v == "freeGame")
                                    ui->ShowFreeGamePopup();
                                else if (v == "update")
                                    gate.ShowUpdatePrompt();
                                else if (v == "unavailable")
                                    gate.ShowTemporarilyUnavailablePrompt();
                                else if (v == "consent")
                                    return ShowConsent(c, *manager);
                                else
                                    return c.Fail("no such online popup: " + v);
                                return true;
                            });

// The online game's own screens: the matchmaking loading screen as a match is looked for (caught
// before the in-process matchmaker answers), and the table of a game hosted with three computer
// seats, a turn timer running.
CORVANE_DRIVE_SHOW(onlineMatchmaking, "online", R"({"_args": ["--dormant", "online"], "_settle": 0.2})",
                   "wait 5\npages\nwait 4\nonline start", [](DriveShowContext& c) {
                       if (!TavoOnlineGameManager::IsWaitingForAnOnlineGame())
                           return c.Fail("no match is being looked for");
                       return true;
                   });

// On to a trick in which the user's time runs (the seat's fill drains and the count stands at its trick
// spot), or with `bidding` to the partner's bid (the label says who bids below the turned-up card).
// The user's discard, when the user deals and trump is called, is timed too, but it is no trick: it is
// made as the user would. Pictured at once: a computer seat's bid is over within the tour's usual wait.
CORVANE_DRIVE_SHOW_VARIANTS(onlineTable, "online", R"({"_args": ["--dormant", "online"], "_settle": 0.2})",
                            "wait 5\npages\nwait 1\nonline start", ({"bidding"}), [](DriveShowContext& c) {
                                CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
                                CorvaneGameManager* gm = CorvaneGameManager::AsGM();
                                const bool bidding = c.variant == "bidding";
                                auto timed = [&] {
                                    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
                                    if (!huds || !logic || !logic->model || logic->model->IsBiddingPhase() != bidding)
                                        return false;
                                    const CorvaneModelRound* round = logic->round();
                                    if (!bidding && (!round || round->state != CorvaneModelRoundState::TrickTaking))
                                        return false;
                                    const int seat = bidding ? 2 : 0;
                                    // A computer seat bids a tenth to three tenths into its time: its count is
                                    // caught as soon as it runs.
                                    const float ran = bidding ? 0.0f : 0.2f;
                                    return huds->turnCountdownTimers[seat] && huds->timerCompletionAmounts[seat] > ran;
                                };
                                auto discarding = [&] {
                                    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
                                    const CorvaneModelRound* round = logic ? logic->round() : nullptr;
                                    // A dealer who called trump discards while the round still reads as bidding.
                                    return round && round->IsTrumpSuitEstablished() &&
                                           round->state != CorvaneModelRoundState::TrickTaking;
                                };
                                // Two rounds of bids may pass first, each seat taking up to a third of its time.
                                for (int step = 0; step < 60 * 10 && !timed(); ++step)
                                    if (bidding || !discarding() || !c.playStep()) c.frames(15);
                                if (!TavoOnlineGameManager::IsPlayingAnOnlineGame())
                                    return c.Fail("no online game is being played");
                                if (!timed())
                                    return c.Fail(bidding ? "the partner's bid was not timed"
                                                          : "the user's turn time did not run in a trick");
                                return true;
                            });

// Between online rounds, in a room that still waits on a seat: the round played out as the user would,
// its results revealed and closed as the user's ready-up closes them, and the waiting text over the empty
// table. The results put the seats and the score boxes away, and only the next round's deal brings them
// back; the room's ready marks, with the partner not yet ready, are set on the seats all the same. This
// room's only other seats are computer seats, ready at once, and it would deal the next round within a
// frame: so the user's ready-up is not sent, and the room waits out its ready-up time.
CORVANE_DRIVE_SHOW(onlineWaiting, "online", R"({"_args": ["--dormant", "online"], "_settle": 0.5})",
                   "wait 5\npages\nwait 1\nonline start", [](DriveShowContext& c) {
                       CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
                       CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
                       if (!ui || !huds) return c.Fail("there is no game UI");
                       if (!PlayToRevealedResults(c, ui)) return false;
                       ui->DismissResultsMenu(false, nullptr);
                       huds->StartOnlineWaitingForNextRoundUI();
                       const std::vector<int> ready = {0, 1, 3};
                       huds->RefreshReadyStatusVisualsForOnline(&ready);
                       return true;
                   });

// The results of an online round, reached by playing the round out as the user would, pictured once
// their reveal has filled the pips and counted the points up: at once, as the user's ready-up time runs
// out soon after and closes them.
CORVANE_DRIVE_SHOW(onlineRoundResults, "online", R"({"_args": ["--dormant", "online"], "_settle": 0.2})",
                   "wait 5\npages\nwait 1\nonline start", [](DriveShowContext& c) {
                       CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
                       if (!ui) return c.Fail("there is no game UI");
                       return PlayToRevealedResults(c, ui);
                   });
