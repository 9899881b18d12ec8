// The jigsaw event as a game that ran it would: nothing in the game ticks its manager, so the
// dormant hooks give it its first update and its frames. The `jigsaw` command reports the week's
// event, its pending pieces and holding slots, and plays its steps as the table and the jigsaw
// screen would.
#include <nlohmann/json.hpp>

#include <charconv>

#include "dormant/Dormant.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawScreenController.h"

namespace {

Ref<KivoJigsawEventsManager> Jigsaw() { return KivoJigsawEventsManager::instance(); }

std::string Iso(const DateTime& date) { return date.ToString("yyyy-MM-dd HH:mm"); }

nlohmann::ordered_json Week(const Shared<KivoJigsawEventInstance>& week) {
    nlohmann::ordered_json out;
    if (!week) return out;
    Shared<KivoJigsawEventDefinition> definition = week->eventDefinition();
    out["start"] = Iso(week->GetEventStartTime());
    out["end"] = Iso(week->GetEventEndTime());
    out["definition"] = week->eventDefinitionId();
    out["name"] = definition ? definition->GetEventName().GetEnglish() : std::string();
    return out;
}

nlohmann::ordered_json Puzzles(const KivoJigsawEventInstance& week) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Shared<KivoJigsawPuzzleData>& puzzle : week.puzzleData) {
        nlohmann::ordered_json entry;
        entry["size"] = puzzle->eventPuzzleRows();
        entry["placed"] =
            std::vector<int32_t>(puzzle->completedPieceList().begin(), puzzle->completedPieceList().end());
        entry["pending"] = puzzle->pendingAwardedPieces();
        entry["completed"] = puzzle->IsPuzzleCompleted();
        entry["collected"] = puzzle->rewardCollected();
        list.push_back(entry);
    }
    return list;
}

bool Number(const std::string& text, int32_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// `jigsaw` reports the event; `jigsaw win` awards a won deal's pieces, `jigsaw hold` moves the
// pending pieces into the holding slots, `jigsaw tap` also places them one slot after the other,
// `jigsaw collect` takes the finished puzzle, `jigsaw restore N` restores N past weeks.
bool JigsawCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoJigsawEventsManager> jigsaw = Jigsaw();
    if (!jigsaw) return (error = "there is no jigsaw events manager", false);
    Shared<KivoJigsawEventInstance> active = jigsaw->activeEvent();
    if (!args.empty()) {
        const std::string& verb = args[0];
        int32_t weeks = 0;
        if (verb == "win" && args.size() == 1) {
            jigsaw->OnDealComplete();
        } else if (verb == "tap" && args.size() == 1) {
            if (!active) return (error = "no jigsaw event is running", false);
            int32_t placed = 0;
            // Each round empties the slots, so a few rounds hand out any award.
            for (int round = 0; round < 8; ++round) {
                active->TransferPiecesToHoldingArea(false, nullptr);
                for (int32_t slot = 0; slot < int32_t(active->holdingAreaPieces().size()); ++slot)
                    placed += active->PlacePieceByHoldingAreaIndex(slot) ? 1 : 0;
            }
            out["placed"] = placed;
        } else if (verb == "hold" && args.size() == 1) {
            if (!active) return (error = "no jigsaw event is running", false);
            out["held"] = active->TransferPiecesToHoldingArea(false, nullptr);
        } else if (verb == "collect" && args.size() == 1) {
            if (!active) return (error = "no jigsaw event is running", false);
            active->HandleRewardCollected();
        } else if (verb == "restore" && args.size() == 2 && Number(args[1], weeks)) {
            out["restored"] =
                jigsaw->HandleMultiRestoreParameters({{KivoJigsawEventsManager::MULTI_RESTORE_KEY, args[1]}});
        } else {
            return (error = "usage: jigsaw [win|hold|tap|collect|restore N]", false);
        }
    }
    out["available"] = KivoJigsawEventsManager::IsFeatureAvailable();
    out["active"] = Week(active);
    out["upcoming"] = Week(jigsaw->upcomingEvent());
    out["expired"] = Week(jigsaw->expiredEvent());
    out["puzzle"] = active ? active->currentPuzzleIndex() : -1;
    out["puzzles"] = active ? Puzzles(*active) : nlohmann::ordered_json::array();
    out["slots"] = active ? active->holdingAreaPieces() : std::vector<int32_t>{};
    out["piecesPerWin"] = active ? active->numPiecesToAward : 0;
    out["awarded"] = jigsaw->GetPendingAwardedPieces();
    Shared<KivoJigsawEventRewardsStatus> status = active ? active->rewardsStatus() : nullptr;
    out["puzzleStatus"] = status ? int32_t(status->puzzleStatus()) : 0;
    out["archives"] = jigsaw->jigsawEventArchiveCollection().GetEventArchivesTyped().size();
    // The board once made: whether it shows, and whether it stands on a canvas that the pieces' own
    // camera draws, so that the pieces show over it.
    if (KivoJigsawScreenController* board = jigsaw->jigsawController.get()) {
        const Canvas* canvas = board->GetComponentInParent<Canvas>(true);
        const KivoJigsawEventProgressView* view = jigsaw->jigsawProgressView.get();
        out["board"] = {{"shown", jigsaw->IsPuzzleUIShowing()},
                        {"underPieces", canvas && view && view->puzzleCamera &&
                                            canvas->worldCamera.get() == view->puzzleCamera.get()}};
    }
    return true;
}

}  // namespace

CORVANE_DORMANT(jigsaw, {
                            .firstUpdate =
                                [] {
                                    if (Ref<KivoJigsawEventsManager> jigsaw = Jigsaw()) jigsaw->DoFirstUpdate();
                                },
                            .update =
                                [](KivoTimeVals t) {
                                    if (KivoJigsawEventsManager* jigsaw = KivoJigsawEventsManager::current())
                                        jigsaw->DoUpdate(t);
                                },
                            .commands = {{"jigsaw", &JigsawCommand}},
                            .present = [] { return static_cast<bool>(Jigsaw()); },
                        });
