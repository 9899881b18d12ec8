// Local leaderboards as a game that ranks its won games would drive them: one kind of deal
// registered before the saved data loads, and each game the user's side wins entered on its boards.
#include <nlohmann/json.hpp>

#include "DriveShow.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/leaderboards/KivoLocalLeaderboardsManager.h"

namespace {

constexpr int SAMPLE_LEADERBOARD_TYPE = 0;
using Scope = KivoLocalLeaderboard::TimeScope;

Ref<KivoLocalLeaderboardsManager> Boards() { return KivoLocalLeaderboardsManager::instance(); }

// The game-won result last entered, so that each won game counts once.
Shared<KivoGameWonResult>& LastEntered() {
    static Shared<KivoGameWonResult> last;
    return last;
}

void EnterWonGame(KivoTimeVals) {
    KivoGameManagerBase* manager = KivoGameManagerBase::current();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    Shared<KivoGameWonResult> won = logic ? logic->gameWonResultBase() : nullptr;
    // The result entered already is the common frame: it is compared before the boards are looked up.
    if (!won || won == LastEntered()) return;
    auto boards = Boards();
    if (!boards) return;
    LastEntered() = won;
    // A result comes with every round scored: only a finished game that the user's side took ranks,
    // and never an event's own deal, which the framework's game-won path keeps off the boards too.
    if (!logic->IsEventDealWon()) return;
    using Type = KivoDealBase::Type;
    Shared<KivoDealBase> deal = logic->currDealBase();
    if (deal && (deal->type == Type::HolidayEvent || deal->type == Type::WeeklyEvent ||
                 deal->type == Type::TravelEvent || deal->type == Type::TravelSouvenirEvent))
        return;
    won->localLeaderboardResults = boards->UpdateLeaderboardsForGameWonResult(SAMPLE_LEADERBOARD_TYPE, won.get());
}

nlohmann::ordered_json Report(KivoLocalLeaderboardsManager& boards) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["unviewed"] = boards.hasUnviewedEntries;
    const std::pair<Scope, const char*> scopes[] = {
        {Scope::Week, "week"}, {Scope::Month, "month"}, {Scope::AllTime, "allTime"}};
    for (auto [scope, name] : scopes) {
        auto rows = nlohmann::ordered_json::array();
        if (KivoLocalLeaderboard* board = boards.GetLeaderboard(SAMPLE_LEADERBOARD_TYPE, scope))
            for (const auto& e : board->entries())
                rows.push_back(
                    {{"score", e.score()}, {"time", e.time()}, {"moves", e.moves()}, {"date", e.date().ToIsoString()}});
        out[name] = std::move(rows);
    }
    return out;
}

// `leaderboards` reports the sample kind's boards; `leaderboards win SCORE` enters a won game now,
// as the game-won path of such a game would.
bool LeaderboardsCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    auto boards = Boards();
    if (!boards) return (error = "there is no local leaderboards manager", false);
    if (!args.empty()) {
        auto score = args.size() == 2 && args[0] == "win" ? ParseInt(args[1]) : std::nullopt;
        if (!score) return (error = "usage: leaderboards [win SCORE]", false);
        KivoGameWonResult result(false, *score, 90, 30, 0, 0, false, false, false);
        auto ranks = nlohmann::ordered_json::array();
        for (const auto& r : boards->UpdateLeaderboardsForGameWonResult(SAMPLE_LEADERBOARD_TYPE, &result))
            ranks.push_back({{"rank", r.rank}, {"scope", static_cast<int>(r.timeScope)}});
        out["ranks"] = std::move(ranks);
    }
    nlohmann::ordered_json report = Report(*boards);
    for (auto& [key, value] : report.items()) out[key] = value;
    return true;
}

CORVANE_DORMANT(leaderboards, {
                                  .setUp =
                                      [](Node&) {
                                          LastEntered().reset();
                                          if (auto boards = Boards())
                                              boards->RegisterLeaderboard(SAMPLE_LEADERBOARD_TYPE);
                                      },
                                  .update = &EnterWonGame,
                                  .commands = {{"leaderboards", &LeaderboardsCommand}},
                                  .present = [] { return static_cast<bool>(Boards()); },
                              });

// The boards after a few weeks of play: wins spread over forty days, the latest one just now.
void FillSampleBoards(KivoLocalLeaderboardsManager& boards) {
    const int scores[] = {1840, 960, 2210, 1530, 780, 2480, 1290, 1710, 640, 2050, 1120, 1990, 870, 1460};
    DateTime now = KivoDateTime::Now();
    for (Scope scope : {Scope::Week, Scope::Month, Scope::AllTime}) {
        KivoLocalLeaderboard* board = boards.GetLeaderboard(SAMPLE_LEADERBOARD_TYPE, scope);
        if (!board) continue;
        for (int i = 0; i < 14; ++i)
            board->InsertNewEntry({now - TimeSpan::FromHours(i * 70.0), scores[i], 180 + i * 7, 20 + i});
        board->ClearExtraEntries();
    }
}

// Opened from the table, once the first start's how-to-play pages are closed.
CORVANE_DRIVE_SHOW_VARIANTS(localLeaderboard, "leaderboards", R"({"_args": ["--dormant", "leaderboards"]})",
                            "wait 5\npages", {"empty"}, [](DriveShowContext& c) {
                                auto boards = Boards();
                                if (!boards) return c.Fail("run the driver with --dormant leaderboards");
                                auto ui = KivoUIManager::instance();
                                if (!ui) return c.Fail("the app has no UI manager");
                                if (c.variant.empty())
                                    FillSampleBoards(*boards);
                                else
                                    boards->ClearAllEntries();
                                if (!ui->ShowLocalLeaderboard(SAMPLE_LEADERBOARD_TYPE, ui->GetLocalLeaderboardNames()))
                                    return c.Fail("the leaderboard screen did not open");
                                return true;
                            });

}  // namespace
