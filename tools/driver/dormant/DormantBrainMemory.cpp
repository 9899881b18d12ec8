// The brain-training event's memory game as the driver plays it: the `memory` command, which reports
// the grid and plays it card by card, and the game's pictures for `show` and the tour (a new deal,
// and a game continued with five pairs found).
#include <nlohmann/json.hpp>

#include "DriveShow.h"
#include "DriveTable.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "dormant/Dormant.h"
#include "dormant/DormantBrain.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "ui/manager/KivoUIManager.h"

namespace {

Ref<DriveBrainTrainingEventsManager> Brain() {
    return Ref<DriveBrainTrainingEventsManager>(
        dynamic_cast<DriveBrainTrainingEventsManager*>(KivoBrainTrainingEventsManager::instance().get()));
}

/// The grid as text, row by row: "##" face down, the card's code face up, ".." the empty middle.
std::string Grid(const DriveMiniGameMemory& game) {
    static constexpr char ranks[] = "?A23456789TJQK";
    std::string out;
    const std::vector<Ref<KivoCard>>& cards = game.gameCards();
    for (int cell = 0, k = 0; cell < KivoMiniGameMemory::GRID_SIZE * KivoMiniGameMemory::GRID_SIZE; ++cell) {
        if (cell && cell % KivoMiniGameMemory::GRID_SIZE == 0) out += '/';
        if (cell == 12) {
            out += "..";
            continue;
        }
        const KivoCard* card = size_t(k) < cards.size() ? cards[size_t(k)].get() : nullptr;
        ++k;
        if (!card || card->sideShown() == KivoCard::Side::Back) {
            out += "##";
        } else {
            out += ranks[int(card->rank)];
            out += char('0' + int(card->suit));
        }
    }
    return out;
}

/// The index of the other card of a pair not found yet, from the first such card; -1 when none.
std::pair<int, int> NextPair(const DriveMiniGameMemory& game) {
    const std::vector<KivoMiniGameMemory::CardData>& data = game.cardData();
    for (size_t a = 0; a < data.size(); ++a) {
        if (data[a].isFacingFront) continue;
        for (size_t b = a + 1; b < data.size(); ++b)
            if (data[b].rank == data[a].rank && data[b].suit == data[a].suit) return {int(a), int(b)};
    }
    return {-1, -1};
}

bool Touch(DriveMiniGameMemory& game, int index) {
    const std::vector<Ref<KivoCard>>& cards = game.gameCards();
    if (index < 0 || size_t(index) >= cards.size() || !cards[size_t(index)]) return false;
    game.OnCardTouched(*cards[size_t(index)]);
    return true;
}

// `memory` reports the game; `memory play` opens it over the table, `memory touch K` turns card K
// (grid order, the middle skipped), `memory pairs N` finds N pairs, `memory close` closes it.
bool MemoryCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<DriveBrainTrainingEventsManager> brain = Brain();
    DriveMiniGameMemory* game = brain ? brain->memoryGame() : nullptr;
    if (!game) return (error = "there is no memory game (--dormant brain)", false);
    const std::string verb = args.empty() ? "" : args[0];
    if (verb == "play" && args.size() == 1) {
        out["opened"] = brain->PlayMemoryGame();
    } else if (verb == "touch" && args.size() == 2) {
        if (!Touch(*game, std::atoi(args[1].c_str()))) return (error = "no such card", false);
    } else if (verb == "pairs" && args.size() == 2) {
        int found = 0;
        for (int n = std::atoi(args[1].c_str()); n > 0; --n) {
            auto [a, b] = NextPair(*game);
            if (a < 0 || !Touch(*game, a) || !Touch(*game, b)) break;
            ++found;
        }
        out["found"] = found;
    } else if (verb == "close" && args.size() == 1) {
        brain->CloseMemoryGame(true);
    } else if (!verb.empty()) {
        return (error = "usage: memory [play|touch K|pairs N|close]", false);
    }
    out["active"] = game->IsActive();
    out["inProgress"] = game->HasGameInProgress();
    out["dealing"] = game->IsDealing();
    out["pairs"] = game->GetNumberOfCardsMatched();
    out["pending"] = game->memoryPointsPending();
    out["grid"] = Grid(*game);
    // Where each card is drawn, in grid order, as `ui` reports its boxes.
    if (Camera* camera = game->GetMainCamera()) {
        nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
        for (const Ref<KivoCard>& card : game->gameCards())
            if (card) boxes.push_back(DriveTable::CardRect(*card, *camera));
        out["cards"] = boxes;
    }
    // The board's size in the game's world, and the body it is fitted to on the canvas.
    if (KivoMiniGameMemoryReferences* refs = game->gameReferences()) {
        if (refs->backgroundMeshFilter && refs->backgroundMeshFilter->mesh) {
            const Bounds b = refs->backgroundMeshFilter->mesh->bounds();
            out["board"] = {b.size().x, b.size().y};
        }
        if (refs->uiController)
            if (RectTransform* body = refs->uiController->GetBodyBackgroundTransform())
                out["body"] = {body->rect().width, body->rect().height};
    }
    return true;
}

CORVANE_DORMANT(brain, {
                           .commands = {{"memory", &MemoryCommand}},
                           .present = [] { return static_cast<bool>(Brain()); },
                       });

constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "brain", "--date", "2026-02-03T12:00:00"]})";

bool OpenMemory(DriveShowContext& c, const std::string& variant) {
    Ref<DriveBrainTrainingEventsManager> brain = Brain();
    DriveMiniGameMemory* game = brain ? brain->memoryGame() : nullptr;
    if (!game) return c.Fail("the brain-training event is not laid (--dormant brain)");
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = manager->baseSettings()) settings->eventsEnabled = true;
    if (!brain->activeEvent()) return c.Fail("no brain-training week runs on this date");
    // The game opens from the table at rest: prompts that other laid features raised at the start
    // would otherwise stand over it.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    // A new deal each time: what an earlier picture left is forgotten.
    game->ClearGameInProgress();
    if (!brain->PlayMemoryGame()) return c.Fail("there is no mini-game manager");
    // The show and the deal: 24 cards, the last one landing 1.745 s after the first leaves.
    c.frames(150);
    if (variant == "resumed") {
        for (int n = 0; n < 5; ++n) {
            auto [a, b] = NextPair(*game);
            if (a < 0) break;
            Touch(*game, a);
            Touch(*game, b);
            c.frames(20);
        }
        // Points on their way read on the frame; the game then closes and is opened again.
        c.frames(90);
        brain->CloseMemoryGame(false);
        c.frames(40);
        brain->PlayMemoryGame();
        c.frames(60);
    }
    c.out["pairs"] = game->GetNumberOfCardsMatched();
    c.out["grid"] = Grid(*game);
    return game->IsActive() || c.Fail("the memory game did not open");
}

}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(brainMemory, "brain", kGates, kClosePages, ({"resumed"}),
                            [](DriveShowContext& c) { return OpenMemory(c, c.variant); });
