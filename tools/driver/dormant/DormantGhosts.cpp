// Ghost matches as a Corvane that completed them would ask for them: a concrete manager whose batch
// request names the game and the day, answered by the in-process ghost-match server.
#include <nlohmann/json.hpp>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformStrings.h"
#include "dormant/Dormant.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "weekly/ghosts/KivoGhostMatchesLocalService.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"
#include "weekly/ghosts/KivoMultiplayerManager.h"

/// The ghost matches of Corvane: a batch of recorded games of the day.
class CorvaneDormantMultiplayerManager : public KivoMultiplayerManager {
    CORVANE_OBJECT(CorvaneDormantMultiplayerManager, KivoMultiplayerManager)
  public:
    static constexpr const char* GAME_NAME = "corvane";

    // The host part is the local service's own SERVICE_NAME, so the address follows that constant
    // if it changes. The trailing slash matters because the names given in SetUp, "request" and
    // "report", carry none of their own.
    std::string serverBaseAddress() const override {
        return std::string("local://") + KivoGhostMatchesLocalService::SERVICE_NAME + "/";
    }
    void DoRequestMultiplayerMatch() override {
        ParamsDict params;
        params.Set("game", std::string(GAME_NAME));
        // The seed is the day's number within the year, not a full date: every request made on one
        // day sends the same seed, and the same number comes round again the next year.
        params.Set("seed", int64_t{DateTime::Now().dayOfYear()});
        RequestMultiplayerMatch(params);
    }
};

REFLECT(CorvaneDormantMultiplayerManager) {}

namespace {

// Wraps one address in a new settings object holding a single entry. Only productionValue is
// filled in; the entry's other fields keep their defaults. Each call makes its own object, so the
// request and report addresses can be changed separately.
Shared<KivoPlatformStrings> Strings(const std::string& value) {
    auto strings = MakeShared<KivoPlatformStrings>();
    KivoEnvironmentStrings entry;
    entry.productionValue = value;
    strings->values.push_back(entry);
    return strings;
}

// Only attaches the manager and gives it its two addresses; its DoFirstUpdate is left to the
// firstUpdate hook below.
void SetUp(Node& node) {
    auto* manager = node.AddComponent<CorvaneDormantMultiplayerManager>();
    manager->multiplayerRequestURL = Strings("request");
    manager->multiplayerReportURL = Strings("report");
}

nlohmann::ordered_json Describe(const Shared<KivoMultiplayerGhostMatches>& batch) {
    // No batch becomes a JSON null, which a reader can tell from a batch whose "matches" array is
    // empty.
    if (!batch) return nullptr;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["matchIndex"] = batch->matchIndex;
    auto matches = nlohmann::ordered_json::array();
    // Null entries are skipped, so places in the output can differ from places in the batch: of A,
    // null, B, the match B is listed at 1, not 2. Keep this in mind when reading matchIndex beside
    // the list.
    for (const auto& match : batch->matches)
        if (match)
            matches.push_back({{"matchId", match->matchId},
                               {"opponent", match->opponentDisplayName},
                               {"moves", match->numOpponentMoves()},
                               {"playTime", match->playTime}});
    out["matches"] = std::move(matches);
    return out;
}

// `ghosts` reports the batch in use and the manager's flags; `ghosts request` asks for a batch as
// a Multi deal description does, through the game logic.
bool GhostsCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoMultiplayerManager> manager = KivoMultiplayerManager::instance();
    if (!manager) return (error = "there is no ghost-match manager", false);
    if (!args.empty() && args[0] == "request") {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        // A missing game manager gives null here too, so both cases end in the same error.
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        if (!logic) return (error = "there is no game logic", false);
        logic->RequestMultiplayerMatch();
    } else if (!args.empty()) {
        // Any other first word is refused before anything is written to out. Words after "request"
        // are ignored.
        return (error = "ghosts [request]", false);
    }
    // Read straight after the request, without waiting: if the answer comes later, this still
    // shows the earlier batch, and a plain `ghosts` afterwards shows the new one.
    out["batch"] = Describe(manager->multiplayerMatches);
    out["prerequisitesMet"] = manager->AreMultiplayerPrerequisitesMet();
    out["handlingPrerequisites"] = manager->handlingMultiplayerPrerequisites;
    out["submit"] = manager->shouldSubmitMPMatches;
    return true;
}

}  // namespace

CORVANE_DORMANT(ghosts, {
                            .setUp = SetUp,
                            .firstUpdate =
                                [] {
                                    if (auto manager = KivoMultiplayerManager::instance()) manager->DoFirstUpdate();
                                },
                            .update = {},
                            .commands = {{"ghosts", GhostsCommand}},
                            .present = [] { return static_cast<bool>(KivoMultiplayerManager::instance()); },
                        });
