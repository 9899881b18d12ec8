// The garden event as a game that ran it would: nothing in the game ticks, loads or saves its
// manager or tells it of won rounds, so a sub-manager of the game manager does all four, a won
// round of its deals earning cans as the results screen opens. The `garden` command reports the
// week, its cans and boards, and plays the board's steps.
#include <nlohmann/json.hpp>

#include <charconv>

#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "core/storage/KivoStorageManager.h"
#include "dormant/Dormant.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/board/KivoRoyalGardenMoveCounter.h"
#include "events/garden/screen/KivoRoyalGardenEarnedAnimationSequence.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBadge.h"
#include "util/ui/KivoWorldSpaceButton2D.h"

namespace {

Ref<KivoRoyalGardenEventsManager> Garden() { return KivoRoyalGardenEventsManager::instance(); }

std::string Iso(const DateTime& date) { return date.ToString("yyyy-MM-dd HH:mm"); }

nlohmann::ordered_json Week(const Shared<KivoRoyalGardenEventInstance>& week) {
    nlohmann::ordered_json out;
    if (!week) return out;
    Shared<KivoRoyalGardenEventDefinition> definition = week->eventDefinition();
    out["start"] = Iso(week->GetEventStartTime());
    out["end"] = Iso(week->GetEventEndTime());
    out["definition"] = week->eventDefinitionId();
    out["name"] = definition ? definition->GetEventName().GetEnglish() : std::string();
    return out;
}

nlohmann::ordered_json BoardJson(const KivoRoyalGardenMiniGameData& board) {
    nlohmann::ordered_json out;
    out["size"] = {board.gridWidth, board.gridHeight};
    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (const auto& piece : board.boardPieces) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (Vector2Int p : piece->positions) cells.push_back({p.x, p.y});
        pieces.push_back({{"shape", piece->shapeIndex}, {"cells", cells}, {"done", board.IsPieceFullyRevealed(piece)}});
    }
    out["pieces"] = pieces;
    std::string rows;
    for (int32_t y = 0; y < board.gridHeight; ++y) {
        for (int32_t x = 0; x < board.gridWidth; ++x)
            rows += board.IsRevealed(x, y) ? (board.GetPieceAtPosition(x, y) ? '*' : '.') : '#';
        if (y + 1 < board.gridHeight) rows += '/';
    }
    out["cells"] = rows;
    out["complete"] = board.AreAllPiecesRevealed();
    return out;
}

bool Number(const std::string& text, int32_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The game's results, Corvane's own or the framework's.
bool ResultsShowing() {
    // Asked every frame: the manager is taken as it stands, without a handle made for it.
    KivoUIManager* ui = KivoUIManager::current();
    if (!ui) return false;
    auto* corvane = Dormant::KeptCast<CorvaneUIManager>(ui);
    return (corvane && corvane->isShowingGameResultsController) || ui->IsResultsUIShowing();
}

// Spends one can on the cell as the board does: the can, the bookkeeping, the cell, the progress.
bool SpendOn(KivoRoyalGardenEventsManager& garden, KivoRoyalGardenEventInstance& week, int32_t x, int32_t y) {
    KivoRoyalGardenMiniGameData& board = *week.gardenGameData;
    if (week.unusedWateringCans < 1 || !board.revealedSpots.Inside(x, y) || board.IsRevealed(x, y)) return false;
    --week.unusedWateringCans;
    garden.SyncNumWateringCansSeenCollected();
    garden.OnWateringCanSpent();
    board.revealedSpots(x, y) = 1;
    week.UpdateEventProgress();
    return true;
}

// The in-game events button: whether it should show, whether it does, the event it stands for
// and its badge.
nlohmann::ordered_json EventsButtonJson() {
    nlohmann::ordered_json out;
    if (!KivoEventsHubManager::IsFeatureAvailable()) return out;
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton();
    if (!button) return out;
    const Shared<KivoIEventInstance>& shown = button->eventToShow();
    out["shows"] = hub->ShouldShowPlayfieldButton();
    KivoEventsPlayfieldButtonElements* layout = button->currentlyDisplayedElement();
    out["onScreen"] = layout && layout->buttonRoot && layout->buttonRoot->node().activeInHierarchy();
    out["event"] = shown ? shown->eventDefinitionId() : 0;
    out["badge"] = shown ? shown->GetPlayfieldButtonBadgeNumber() : 0;
    // The number drawn on the button: none below 1.
    std::string drawn;
    if (layout && layout->buttonRoot)
        layout->buttonRoot->node().ForEachChild([&](Node& child) {
            if (auto* badge = child.GetComponent<KivoBadge>(); badge && badge->textComponent)
                drawn = badge->textComponent->text();
        });
    out["drawnBadge"] = drawn;
    return out;
}

// Where each covered cell of the board on screen stands, as window pixels to tap: [x, y, px, py].
nlohmann::ordered_json CoveredCellPoints(const KivoRoyalGardenMiniGameData& board) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    Ref<KivoRoyalGardenBoardView> view = KivoRoyalGardenBoardView::instance();
    Ref<KivoRoyalGardenScreen> screen = KivoRoyalGardenScreen::instance();
    if (!view || !screen || !screen->screenCamera) return out;
    const float height = static_cast<float>(Camera::screenHeight());
    for (int32_t y = 0; y < board.gridHeight; ++y)
        for (int32_t x = 0; x < board.gridWidth; ++x) {
            if (board.IsRevealed(x, y)) continue;
            const Vector3 at = screen->screenCamera->WorldToScreenPoint(view->GetWorldPositionForGridPosition({x, y}));
            out.push_back({x, y, std::lround(at.x), std::lround(height - at.y)});
        }
    return out;
}

// The move counter's plate on screen as window pixels, top left first: [x, y, width, height].
nlohmann::ordered_json CounterBox() {
    Ref<KivoRoyalGardenScreen> screen = KivoRoyalGardenScreen::instance();
    KivoRoyalGardenMoveCounter* counter = screen ? screen->GetMoveCounter() : nullptr;
    const auto* plate =
        counter && counter->moveCounterButton ? counter->moveCounterButton->GetComponent<BoxCollider2D>() : nullptr;
    if (!plate || !screen->screenCamera || !counter->node().activeInHierarchy()) return nullptr;
    const Bounds b = plate->bounds();
    const Vector3 low = screen->screenCamera->WorldToScreenPoint(b.min());
    const Vector3 high = screen->screenCamera->WorldToScreenPoint(b.max());
    const float height = static_cast<float>(Camera::screenHeight());
    return {std::lround(low.x), std::lround(height - high.y), std::lround(high.x - low.x), std::lround(high.y - low.y)};
}

// `garden` reports the week; `garden win` earns a won round's cans; `garden spend [N]` waters the
// first N hidden cells (all the cans when N is left out); `garden tap X Y` waters one cell;
// `garden finish` completes the board when its flowers are all out and makes the next one;
// `garden restore N` restores N past weeks.
bool GardenCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoRoyalGardenEventsManager> garden = Garden();
    if (!garden) return (error = "there is no garden events manager", false);
    Shared<KivoRoyalGardenEventInstance> active = garden->activeEvent();
    if (!args.empty()) {
        const std::string& verb = args[0];
        int32_t n = 0, x = 0, y = 0;
        if (verb == "restore" && args.size() == 2 && Number(args[1], n)) {
            out["restored"] =
                garden->HandleMultiRestoreParameters({{KivoRoyalGardenEventsManager::MULTI_RESTORE_KEY, args[1]}});
        } else if (!active) {
            return (error = "no garden week is running", false);
        } else if (verb == "win" && args.size() == 1) {
            garden->OnDealComplete();
        } else if (verb == "spend" && (args.size() == 1 || (args.size() == 2 && Number(args[1], n)))) {
            garden->PrepareToShow();
            const int32_t wanted = args.size() == 2 ? n : active->unusedWateringCans;
            int32_t spent = 0;
            const KivoRoyalGardenMiniGameData& board = *active->gardenGameData;
            for (int32_t cy = 0; cy < board.gridHeight && spent < wanted; ++cy)
                for (int32_t cx = 0; cx < board.gridWidth && spent < wanted; ++cx)
                    if (!board.IsRevealed(cx, cy) && SpendOn(*garden, *active, cx, cy)) ++spent;
            out["spent"] = spent;
        } else if (verb == "tap" && args.size() == 3 && Number(args[1], x) && Number(args[2], y)) {
            garden->PrepareToShow();
            out["spent"] = SpendOn(*garden, *active, x, y) ? 1 : 0;
        } else if (verb == "finish" && args.size() == 1) {
            if (!garden->IsCurrentGardenCompleted()) return (error = "the garden still hides flowers", false);
            active->gardenGameData->revealedSpots.FillArrayWithValue(1);
            garden->OnBoardWonImmediate();
            garden->OnBoardWonAnimationComplete();
        } else {
            return (error = "usage: garden [win|spend [N]|tap X Y|finish|restore N]", false);
        }
    }
    out["available"] = KivoRoyalGardenEventsManager::IsFeatureAvailable();
    out["active"] = Week(active);
    out["upcoming"] = Week(garden->upcomingEvent());
    out["expired"] = Week(garden->expiredEvent());
    out["tier"] = active ? active->currentTierIndex : -1;
    out["cans"] = active ? active->unusedWateringCans : 0;
    out["cansUsed"] = active ? active->totalCansUsedCurrentEvent : 0;
    out["cansEarned"] = active ? active->totalCansEarnedCurrentEvent : 0;
    out["pending"] = garden->NumberOfAwardedWateringCansPending();
    out["eventDeal"] = garden->IsPlayingEventDeal();
    out["results"] = ResultsShowing();
    out["badge"] = active ? active->GetEventHubBadgeNumber() : 0;
    out["gardenStatus"] = active ? int32_t(active->gardenStatus()) : 0;
    out["completed"] = active && active->IsEventCompleted();
    out["board"] = active && active->gardenGameData ? BoardJson(*active->gardenGameData) : nlohmann::ordered_json();
    out["finishedBoards"] = active ? active->completedGardensGameData.size() : 0;
    out["archives"] = garden->royalGardenEventArchiveCollection().GetEventArchivesTyped().size();
    nlohmann::ordered_json archived = nlohmann::ordered_json::array();
    for (const auto& archive : garden->royalGardenEventArchiveCollection().GetEventArchivesTyped())
        if (archive)
            archived.push_back({{"start", Iso(archive->startTime())},
                                {"completed", archive->eventCompleted()},
                                {"progress", archive->eventProgress}});
    out["archived"] = archived;
    out["timeLeft"] = garden->GetTimeRemainingStringForCurrentEvent(true);
    out["eventsButton"] = EventsButtonJson();
    out["screen"] = static_cast<bool>(KivoRoyalGardenScreen::instance());
    out["covered"] =
        active && active->gardenGameData ? CoveredCellPoints(*active->gardenGameData) : nlohmann::ordered_json::array();
    out["counter"] = CounterBox();
    return true;
}

// A won game of a garden deal earns its cans once, as it is won after being played in this run, and
// they are saved at once: a run that ends before the results loses none, and a restart that shows a
// finished game's results again earns nothing. They fly into the events button as the results open.
bool resultsShowing = false;
bool gamePlayed = false;
bool flightDue = false;

KivoRoyalGardenEarnedAnimationSequence& EarnedStep() {
    static KivoRoyalGardenEarnedAnimationSequence step;
    return step;
}

void Tick(KivoTimeVals timeVals) {
    // Every frame: the manager is taken as it stands, without a handle made for it.
    KivoRoyalGardenEventsManager* garden = KivoRoyalGardenEventsManager::current();
    if (!garden) return;
    garden->DoUpdate(timeVals);
    KivoGameManagerBase* game = KivoGameManagerBase::current();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    const bool showing = ResultsShowing();
    if (!gamePlayed && !showing && logic && logic->IsGameInProgress() && !logic->IsEventDealWon()) gamePlayed = true;
    if (gamePlayed && logic && logic->IsEventDealWon() && garden->IsPlayingEventDeal()) {
        gamePlayed = false;
        garden->OnDealComplete();
        flightDue = true;
    }
    if (showing && !resultsShowing && flightDue) {
        flightDue = false;
        // The cans just earned fly in over the results, as a game's end-of-game queue would show them.
        if (garden->IsAwardedWateringCansPending() && garden->ShouldShowRoyalGardenWinningSequence(true))
            EarnedStep().StartSequence(nullptr);
    }
    resultsShowing = showing;
}

/// Starts, ticks, loads and saves the manager with the game manager's own chains.
class GardenSubManager : public Lifetime, public KivoIUpdatable, public KivoISaveable {
  public:
    void DoFirstUpdate() override {
        Ref<KivoRoyalGardenEventsManager> garden = Garden();
        if (!garden) return;
        // Laid after the game manager had loaded: the manager reads the store it loaded.
        if (!loaded) {
            loaded = true;
            Ref<KivoStorageManager> storage = KivoStorageManager::instance();
            KivoDictionaryStorage empty;
            KivoPlayerPrefs* prefs = storage ? storage->thePlayerPrefs() : nullptr;
            if (prefs)
                garden->LoadMyData(*prefs);
            else
                garden->LoadMyData(empty);
        }
        resultsShowing = false;
        gamePlayed = false;
        flightDue = false;
        garden->DoFirstUpdate();
    }
    void DoUpdate(KivoTimeVals timeVals) override { Tick(timeVals); }
    void LoadMyData(KivoIStorageReader& reader) override {
        loaded = true;
        if (Ref<KivoRoyalGardenEventsManager> garden = Garden()) garden->LoadMyData(reader);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        if (Ref<KivoRoyalGardenEventsManager> garden = Garden()) garden->SaveMyData(writer);
    }

  private:
    bool loaded = false;
};

bool& DrivenByGameManager() {
    static bool driven = false;
    return driven;
}

void SetUpGarden(Node& node) {
    DrivenByGameManager() = false;
    // A game keeps its event managers under the hub's node, where the hub looks for a restore
    // link's takers.
    if (KivoEventsHubManager::IsFeatureAvailable()) node.SetParent(&KivoEventsHubManager::instance()->node(), false);
    if (TavoGameManager* game = TavoGameManager::tavoInstance()) {
        game->AddSubManager(MakeShared<GardenSubManager>());
        DrivenByGameManager() = true;
    }
}

}  // namespace

CORVANE_DORMANT(garden, {
                            .setUp = &SetUpGarden,
                            .firstUpdate =
                                [] {
                                    if (DrivenByGameManager()) return;
                                    resultsShowing = false;
                                    gamePlayed = false;
                                    flightDue = false;
                                    if (Ref<KivoRoyalGardenEventsManager> garden = Garden()) garden->DoFirstUpdate();
                                },
                            .update =
                                [](KivoTimeVals t) {
                                    if (!DrivenByGameManager()) Tick(t);
                                },
                            .commands = {{"garden", &GardenCommand}},
                            .present = [] { return static_cast<bool>(Garden()); },
                        });
