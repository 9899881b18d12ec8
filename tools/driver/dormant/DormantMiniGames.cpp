// Mini games as an event that owns one would drive them: a sample game that the driver activates
// in the card screen through the mini-game manager, so that the table stands aside while it runs.
#include <nlohmann/json.hpp>

#include "core/timers/KivoTimerBase.h"
#include "dormant/Dormant.h"
#include "events/framework/minigames/KivoMiniGameBase.h"
#include "events/framework/minigames/KivoMiniGameManager.h"

namespace {

/// Counts taps on the table: the first is its first move, the third wins it.
class DriveSampleMiniGame : public KivoMiniGameBase {
  public:
    static constexpr int TAPS_TO_WIN = 3;
    int taps = 0;

    bool HasGameInProgress() override { return IsActive() && taps < TAPS_TO_WIN; }
    std::string GetMiniGameTypeName() override { return "Sample"; }
    void Deal() {
        taps = 0;
        HandleMiniGameDealt(nullptr);
        miniGameFirstMove = false;
    }
    void OnTouchEnded(Vector3) override {
        if (!IsActive() || taps >= TAPS_TO_WIN) return;
        if (++taps == 1) {
            HandleMiniGameFirstMove(nullptr);
            miniGameFirstMove = true;
        }
        if (taps == TAPS_TO_WIN) {
            Delegate<void()> complete = onGameCompleteCallback;
            complete();
        }
    }
};

Shared<DriveSampleMiniGame>& Sample() {
    static Shared<DriveSampleMiniGame> game;
    return game;
}

// `minigame` reports the mini-game manager; `minigame start` deals and activates the sample game,
// `minigame stop` deactivates it, `minigame lose` ends it as lost.
bool MiniGameCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    auto manager = KivoMiniGameManager::instance();
    if (!manager) return (error = "there is no mini-game manager", false);
    std::string action = args.empty() ? "" : args[0];
    if (!Sample()) Sample() = MakeShared<DriveSampleMiniGame>();
    auto& game = Sample();
    if (action == "start") {
        game->Deal();
        manager->ActivateGame(game);
    } else if (action == "stop") {
        // After a restart the sample is a new game that was never activated.
        if (manager->GetActiveGame() == game) manager->DeactivateGame(game);
    } else if (action == "lose") {
        game->HandleMiniGameLost(nullptr);
    } else if (!action.empty() || args.size() > 1) {
        return (error = "usage: minigame [start|stop|lose]", false);
    }
    out["active"] = manager->IsMiniGameActive();
    out["inProgress"] = game->HasGameInProgress();
    out["taps"] = game->taps;
    out["firstMove"] = game->miniGameFirstMove;
    out["seconds"] = game->miniGameplayTimer()->time();
    return true;
}

CORVANE_DORMANT(events, {
                            .setUp = [](Node&) { Sample().reset(); },
                            .update =
                                [](KivoTimeVals timeVals) {
                                    if (auto* manager = KivoMiniGameManager::current()) manager->DoUpdate(timeVals);
                                },
                            .commands = {{"minigame", &MiniGameCommand}},
                            .present = [] { return static_cast<bool>(KivoMiniGameManager::instance()); },
                        });

}  // namespace
