// Winning deals as a Corvane that completed them would run them: a concrete manager that asks the
// winning-deal server (the in-process stand-in) for one deal ahead, deals it as a Corvane deal, and
// enters a won game on the deal's boards.
#include <algorithm>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "DriveShow.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformStrings.h"
#include "dormant/Dormant.h"
#include "engine/base/Parse.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "game/logic/CorvaneDeal.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"
#include "weekly/winningdeals/KivoWinningDealsLocalService.h"

namespace {

Shared<KivoPlatformStrings> Strings(const std::string& value) {
    auto strings = MakeShared<KivoPlatformStrings>();
    KivoEnvironmentStrings entry;
    entry.productionValue = value;
    strings->values.push_back(entry);
    return strings;
}

// The names the leaderboard looks for the player by: a player without a nickname is entered as
// the anonymous one, and still finds their row.
std::vector<std::string> Aliases() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->GetPlayerAliases() : std::vector<std::string>{};
}

}  // namespace

/// The winning deals of Corvane: one kind of deal, asked for by game id, dealt as a Corvane deal.
class CorvaneDormantWinningDealsManager : public KivoPlayableWinningDealsManager {
    CORVANE_OBJECT(CorvaneDormantWinningDealsManager, KivoPlayableWinningDealsManager)
  public:
    std::string serverBaseAddress() const override {
        return std::string("local://") + KivoWinningDealsLocalService::SERVICE_NAME + "/";
    }
    ParamsDict GetPlayableWinningDealRequestParams(const KivoPlayableWinningDealRequestInfo& info) override {
        ParamsDict params;
        params.Set(KivoWinningDealsLocalService::GAME_PARAMETER, int64_t{info.gameId});
        params.Set("type", int64_t{info.gameTypeIndex});
        return params;
    }
    Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult* result) override {
        if (!result) return nullptr;
        auto deal = MakeShared<CorvaneDeal>(KivoDealBase::Type::Winning, DateTime::Now(), false);
        deal->LoadParsedWinDeal(result);
        deal->type = KivoDealBase::Type::Winning;
        // An order that is not this table's 24 cards only seeds a shuffle of them.
        if (!HoldsTheTable(*deal)) {
            deal->cardOrderList.clear();
            deal->CreateRandomShuffle(result->gameId);
        }
        return deal;
    }
    Shared<KivoDealBase> CreateGameDeal() override { return MakeShared<CorvaneDeal>(); }
    int GetCurrentDealTypeIndex() override { return 0; }
    int GetDealTypeIndexFromDeal(const KivoDealBase&) override { return 0; }
    std::string GetWinningDealsKey() override { return "WinningDealCachedDeal{0}"; }
    std::string GetWinningDealsCacheCountKey() override { return "WinningDealCachedDealCount"; }
    KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>& deal,
                                                               const KivoGameWonResult* result) override {
        if (!deal) return KivoWinningDealLeaderboardResults(-1, -1, -1, -1);
        return deal->UpdateLeaderboards(result, Aliases());
    }
    void ReportWinningDealResults(const Shared<KivoDealBase>& deal, const KivoGameWonResult* result) override {
        if (!deal || !result) return;
        ParamsDict params;
        params.Set(KivoWinningDealsLocalService::GAME_PARAMETER, int64_t{deal->gameId});
        params.Set("score", int64_t{result->score()});
        params.Set("time", int64_t{result->time()});
        params.Set("moves", int64_t{result->moves()});
        ReportWinningDealStatsAsynch(std::move(params), {this, [](const KivoRESTResponse&) {}});
    }

  private:
    static bool HoldsTheTable(const KivoDealBase& deal) {
        std::vector<std::string> codes;
        for (const auto& card : deal.cardOrderList) codes.push_back(card.ToEncodedString());
        std::vector<std::string> table;
        const std::string order = CorvaneDeal::STARTING_ORDER;
        for (size_t i = 0; i + 1 < order.size(); i += 2) table.push_back(order.substr(i, 2));
        std::sort(codes.begin(), codes.end());
        std::sort(table.begin(), table.end());
        return codes == table;
    }
};

REFLECT(CorvaneDormantWinningDealsManager) {}

namespace {

/// Hands the game manager's hooks to the manager while it lives, so that its cache loads and saves
/// with the game's data.
class WinningDealsSubManager : public Lifetime, public KivoIUpdatable, public KivoISaveable {
  public:
    explicit WinningDealsSubManager(Ref<KivoPlayableWinningDealsManager> target) : manager(std::move(target)) {}
    void DoFirstUpdate() override {
        if (manager) manager->DoFirstUpdate();
    }
    // The manager's frame is the winning-deal base's empty one: the game manager's pass, which asks this
    // at every frame, is not sent on through the handle to do nothing.
    static_assert(std::is_same_v<decltype(&CorvaneDormantWinningDealsManager::DoUpdate),
                                 void (KivoWinningDealsManagerBase<KivoPlayableWinningDealsManager>::*)(KivoTimeVals)>,
                  "the winning-deals manager has a frame of its own now: send DoUpdate on");
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override {
        if (manager) manager->LoadMyData(reader);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        if (manager) manager->SaveMyData(writer);
    }
    Ref<KivoPlayableWinningDealsManager> manager;
};

// Whether the card-game manager drives the manager; otherwise the dormant hooks do.
bool& DrivenByGameManager() {
    static bool driven = false;
    return driven;
}

void SetUp(Node& node) {
    auto* manager = node.AddComponent<CorvaneDormantWinningDealsManager>();
    manager->winningDealsRequestURL = Strings("deal");
    manager->winningDealsReportURL = Strings("report");
    manager->randomDealsReportURL = Strings("random");
    DrivenByGameManager() = false;
    if (TavoGameManager* game = TavoGameManager::tavoInstance()) {
        game->AddSubManager(MakeShared<WinningDealsSubManager>(Ref<KivoPlayableWinningDealsManager>(manager)));
        DrivenByGameManager() = true;
    }
}

// `winningdeals` reports the cache; `winningdeals fill` fills it; `winningdeals deal [ID]` deals
// game ID (a cached one at once) as a Winning deal description of that number would.
bool WinningDealsCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoPlayableWinningDealsManager> manager = KivoPlayableWinningDealsManager::instance();
    if (!manager) return (error = "there is no winning-deals manager", false);
    if (!args.empty() && args[0] == "fill") {
        manager->FillCache();
    } else if (!args.empty() && args[0] == "deal") {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        if (!logic) return (error = "there is no game logic", false);
        int id = 0;
        if (args.size() > 1) id = ParseInt(args[1]).value_or(-1);
        if (id < 0) return (error = "winningdeals deal [GAME_ID]", false);
        if (id == 0 && manager->HasCachedWinningDeals()) id = manager->winningDealsCache[0].front()->gameId;
        if (id == 0) return (error = "no deal is cached yet: winningdeals fill, or name a game id", false);
        logic->DealWinningGame(id, {}, true);
        out["dealing"] = id;
    } else if (!args.empty()) {
        return (error = "winningdeals [fill|deal [GAME_ID]]", false);
    }
    auto cached = nlohmann::ordered_json::array();
    for (const auto& [index, deals] : manager->winningDealsCache)
        for (const auto& deal : deals)
            if (deal)
                cached.push_back({{"index", index}, {"gameId", deal->gameId}, {"cards", deal->cardOrderList.size()}});
    out["cached"] = std::move(cached);
    return true;
}

}  // namespace

CORVANE_DORMANT(winningdeals,
                {
                    .setUp = SetUp,
                    .firstUpdate =
                        [] {
                            if (auto manager = KivoPlayableWinningDealsManager::instance();
                                manager && !DrivenByGameManager())
                                manager->DoFirstUpdate();
                        },
                    .update = {},
                    .commands = {{"winningdeals", WinningDealsCommand}},
                    .present = [] { return static_cast<bool>(KivoPlayableWinningDealsManager::instance()); },
                });

namespace {

// Names a server may hand out that a screen must still hold: the longest word, letters outside the
// fonts, right-to-left and combining letters, invisible and control characters, blanks, bytes that
// are not UTF-8 and text that reads as markup.
const std::vector<std::string>& TryingNames() {
    static const std::vector<std::string> names = {
        std::string(400, 'W'),
        "Ace \xF0\x9F\x98\x80\xF0\x9F\x83\x8F\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xE6\xBC\xA2\xE5\xAD\x97 \xED\x95\x9C",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
        "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E",
        "\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80",
        "Ze\xCC\x81\xCC\x81\xCC\x81ro Z\xCC\xB6"
        "a\xCC\xB6l",
        "a\xE2\x80\x8B"
        "b\xE2\x80\xAE"
        "cd\xEF\xBB\xBF",
        "two\nlines\tand\x01"
        "bell",
        "     ",
        "cut \xE6\xBC",
        "bad \xC3\x28 \xFF\xFE bytes",
        "<b>bold</b> <color=red>red <sprite=x>",
        "word word word word word word word word word word word word word word word word",
    };
    return names;
}

}  // namespace

// The deal's leaderboard as its toolbar button opens it, once a winning deal is dealt (`show
// winningLeaderboard`), or with its best-score board holding names that try the screen (`show
// winningLeaderboard names`).
CORVANE_DRIVE_SHOW_VARIANTS(
    winningLeaderboard, "winningdeals", R"({"_args": ["--dormant", "winningdeals"]})",
    "wait 5\npages\nwinningdeals fill\nwait 3\nwinningdeals deal\nwait 5", ({"names"}), [](DriveShowContext& c) {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
        if (!deal || deal->type != KivoDealBase::Type::Winning || !deal->scoreLeaderboard)
            return c.Fail("deal a winning deal first (winningdeals fill, winningdeals deal)");
        if (c.variant == "names")
            for (const auto& board : {deal->firstPlayLeaderboard, deal->scoreLeaderboard, deal->movesLeaderboard}) {
                if (!board) continue;
                board->numSlots = static_cast<int>(TryingNames().size());
                board->entries.clear();
                int score = 990;
                for (const std::string& name : TryingNames()) board->entries.emplace_back(name, score -= 10, score, 40);
            }
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        if (!ui) return c.Fail("the app has no UI manager");
        ui->OnWinningDealsLeaderboardButtonPressed();
        c.frames(60);
        return true;
    });
