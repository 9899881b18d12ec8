// The daily challenge as a Corvane that completed it would run it: a concrete manager that asks the
// deal service for a date and deals the reply as a Corvane deal, registered with the card-game
// manager as a sub-manager, so that its load, save, first update and per-frame update follow the
// game manager's. Without a card-game manager (the tests' overlay) the dormant hooks drive it.
#include <algorithm>
#include <optional>
#include <set>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformStrings.h"
#include "daily/challenger/TavoDailyChallengerConfiguration.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengeTheme.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/service/KivoDailyChallengesLocalService.h"
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"
#include "dormant/Dormant.h"
#include "engine/base/Culture.h"
#include "engine/base/EnumNames.h"
#include "engine/host/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/CorvaneDeal.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/widgets/banks/KivoHotSwappers.h"

/// The daily challenges of Corvane, each against a challenger: a date's request names the date and the
/// game; the reply's deck becomes the deal when it holds the table's 24 cards, and otherwise seeds a
/// shuffle.
class CorvaneDormantDailyChallengesManager : public TavoDailyChallengerManager {
    CORVANE_OBJECT(CorvaneDormantDailyChallengesManager, TavoDailyChallengerManager)
  public:
    static constexpr const char* GAME_NAME = "corvane";

    Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult* result,
                                                    const DateTime& date) override {
        if (!result) return nullptr;
        auto deal = MakeShared<CorvaneDeal>(KivoDealBase::Type::Daily, date, false);
        deal->LoadParsedWinDeal(result);
        if (!HoldsTheTable(*deal)) {
            deal->cardOrderList.clear();
            deal->CreateRandomShuffle(result->gameId);
        }
        return deal;
    }
    ParamsDict GetDailyChallengeRequestParams(const KivoDailyChallengeRequestInfo& info) override {
        ParamsDict params;
        params.Set("date", info.date.ToString("yyyy-MM-dd"));
        params.Set("game", std::string(GAME_NAME));
        return params;
    }
    Shared<KivoDealBase> CreateGameDeal() override { return MakeShared<CorvaneDeal>(); }
    int GetCurrentDealTypeIndex() override { return 0; }
    int GetDealTypeIndexFromDeal(const KivoDealBase&) override { return 0; }
    std::string GetWinningDealsKey() override { return "DailyChallengeCachedDeal{0}"; }
    std::string GetWinningDealsCacheCountKey() override { return "DailyChallengeCachedDealCount"; }
    // The player is entered under the names the leaderboard looks for them by.
    KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>& deal,
                                                               const KivoGameWonResult* result) override {
        if (!deal) return KivoWinningDealLeaderboardResults(-1, -1, -1, -1);
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        return deal->UpdateLeaderboards(result, game ? game->GetPlayerAliases() : std::vector<std::string>{});
    }
    // The deal service keeps the day's results, so that the day's boards, fetched again, list the player.
    void ReportWinningDealResults(const Shared<KivoDealBase>& deal, const KivoGameWonResult* result) override {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        if (!deal || !result || !game) return;
        ParamsDict params;
        params.Set(KivoDailyChallengesLocalService::DATE_PARAMETER, deal->date.ToString("yyyy-MM-dd"));
        params.Set("game", std::string(GAME_NAME));
        params.Set("alias", game->GetPlayerAlias());
        params.Set("score", int64_t{result->score()});
        params.Set("time", int64_t{result->time()});
        params.Set("moves", int64_t{result->moves()});
        params.Set("first", int64_t{result->wasReplay() ? 0 : 1});
        ReportWinningDealStatsAsynch(std::move(params), {this, [](const KivoRESTResponse&) {}});
    }

  private:
    static bool HoldsTheTable(const KivoDealBase& deal) {
        std::vector<std::string> codes;
        for (const auto& card : deal.cardOrderList) codes.push_back(card.ToEncodedString());
        std::vector<std::string> table;
        std::string order = CorvaneDeal::STARTING_ORDER;
        for (size_t i = 0; i + 1 < order.size(); i += 2) table.push_back(order.substr(i, 2));
        std::sort(codes.begin(), codes.end());
        std::sort(table.begin(), table.end());
        return codes == table;
    }
};

REFLECT(CorvaneDormantDailyChallengesManager) {}

namespace {

// The manager's frame is the winning-deal base's empty one, so neither the game manager's pass nor the
// dormant hooks send a frame on to it.
static_assert(std::is_same_v<decltype(&CorvaneDormantDailyChallengesManager::DoUpdate),
                             void (KivoWinningDealsManagerBase<KivoDailyChallengesManager>::*)(KivoTimeVals)>,
              "the daily manager has a frame of its own now: send DoUpdate on to it");

/// Hands the game manager's hooks to the manager while it lives.
class DailySubManager : public Lifetime, public KivoIUpdatable, public KivoISaveable {
  public:
    explicit DailySubManager(Ref<KivoDailyChallengesManager> target) : manager(std::move(target)) {}
    void DoFirstUpdate() override {
        if (manager) manager->DoFirstUpdate();
    }
    // Asked at every frame of the game manager's pass: the manager has nothing to do in it.
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override {
        if (manager) manager->LoadMyData(reader);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        if (manager) manager->SaveMyData(writer);
    }
    Ref<KivoDailyChallengesManager> manager;
};

constexpr const char* CONFIGURATION_PATH = "data/daily/challenger/DailyChallengerConfiguration";
constexpr const char* THEMES_PATH = "data/daily/challenges/DailyChallengeThemes";

// Whether the card-game manager drives the manager; otherwise the dormant hooks do.
bool& DrivenByGameManager() {
    static bool driven = false;
    return driven;
}

void SetUp(Node& node) {
    auto* manager = node.AddComponent<CorvaneDormantDailyChallengesManager>();
    manager->config = Resources::Load<TavoDailyChallengerConfiguration>(CONFIGURATION_PATH);
    manager->themes = Resources::Load<KivoDailyChallengeThemeList>(THEMES_PATH);
    manager->winningDealsReportURL = MakeShared<KivoPlatformStrings>();
    KivoEnvironmentStrings report;
    report.productionValue = KivoDailyChallengesLocalService::REPORT_PATH;
    manager->winningDealsReportURL->values.push_back(report);
    DrivenByGameManager() = false;
    if (TavoGameManager* game = TavoGameManager::tavoInstance()) {
        game->AddSubManager(MakeShared<DailySubManager>(Ref<KivoDailyChallengesManager>(manager)));
        DrivenByGameManager() = true;
    }
}

// The UI manager's daily-challenge banner, which a game holding the feature would build into its scene, goes
// beside the other end-of-game banners once the UI manager knows its layouts.
void BuildVictoryView(const Ref<Node>& slot) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || ui->dailyChallengeVictoryAnimation || !ui->GetUIRootCanvas().canvas) return;
    Node* made = Instantiate(Template::Load("daily/challenges/victory/DailyChallengeVictory"),
                             &ui->GetUIRootCanvas().canvas->node());
    // It draws where it would have had it been built at the start, over what came before it.
    if (made && slot && slot->parent() == made->parent()) {
        made->SetSiblingIndex(slot->siblingIndex());
        DestroyImmediate(slot);
    }
    auto* view = made ? made->GetComponent<KivoDailyChallengeVictoryAnimation>() : nullptr;
    if (!view) return;
    view->Init(&KivoUIManagerBase::currentLayout(), &ui->supportedLayouts());
    made->SetActive(false);
    ui->dailyChallengeVictoryAnimation = Ref<KivoDailyChallengeVictoryAnimation>(view);
}

// Most games never win a daily challenge: the banner is built when a won one first asks for it, and until
// then an empty node keeps its place among the canvas's children.
void LayVictoryView() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || ui->dailyChallengeVictoryAnimation || !ui->GetUIRootCanvas().canvas) return;
    Node* slot =
        Node::Create("DailyChallengeVictorySlot", &ui->GetUIRootCanvas().canvas->node(), &RectTransform::StaticType());
    slot->SetActive(false);
    ui->buildsDailyChallengeVictoryAnimation = [slot = Ref<Node>(slot)] { BuildVictoryView(slot); };
}

// `daily` reports the archives' totals, the cached dates and a day's status and attempts (today, or the date given);
// `daily deal [DATE]` deals that day's challenge as the calendar's Play would; `daily crowns N [DATE]`
// records the N days of the month before the date as won on their day, as a player with that many crowns
// already would have them; `daily offline [on|off]` takes the device's connection away or gives it back.
bool DailyCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return (error = "there is no daily-challenges manager", false);
    KivoDailyChallengesArchives& archives = manager->archives();
    if (!args.empty() && args[0] == "offline") {
        // The device losing its connection (or getting it back with `daily offline off`).
        const bool off = args.size() > 1 && args[1] == "off";
        if (args.size() > 2 || (args.size() > 1 && !off && args[1] != "on"))
            return (error = "daily offline [on|off]", false);
        Application::setInternetReachabilityOverride(
            off ? std::nullopt : std::optional<NetworkReachability>(NetworkReachability::NotReachable));
        out["offline"] = !off;
        return true;
    }
    DateTime date = KivoDailyChallengesManager::ServerNow().date();
    const bool crowns = !args.empty() && args[0] == "crowns";
    int crownCount = 0;
    if (crowns) {
        size_t used = 0;
        try {
            crownCount = args.size() > 1 ? std::stoi(args[1], &used) : -1;
        } catch (const std::exception&) {
            crownCount = -1;
        }
        if (crownCount < 0 || used != args[1].size()) return (error = "daily crowns N [yyyy-MM-dd]", false);
    }
    if (const size_t dateArg = crowns ? 2 : 1; args.size() > dateArg) {
        std::optional<DateTime> parsed =
            DateTime::TryParseExact(args[dateArg], "yyyy-MM-dd", Culture::Invariant(), DateTimeStyles::None);
        if (!parsed) return (error = "a date is written yyyy-MM-dd", false);
        date = *parsed;
    }
    if (!args.empty() && args[0] == "deal") {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        if (!logic) return (error = "there is no game logic", false);
        logic->DealDailyChallenge(date, {});
    } else if (crowns) {
        if (crownCount >= date.day()) return (error = "the month has fewer days before the date", false);
        for (int back = crownCount; back >= 1; --back)
            archives.SetDataForDay(date.AddDays(-back), KivoDailyChallengeStatus::CompletedOnTime, 0, -1, -1);
    } else if (!args.empty() && args[0] != "status") {
        return (error = "daily [deal|status|crowns N|offline [on|off]] [yyyy-MM-dd]", false);
    }
    out["date"] = date.ToString("yyyy-MM-dd");
    out["status"] = int(archives.GetStatusForDay(date));
    out["attempts"] = archives.GetNumTimesDealAttempted(date, false);
    out["completed"] = archives.totalChallengesCompleted;
    out["onTime"] = archives.totalChallengesCompletedOnTime;
    out["trophies"] = archives.GetTotalNumberOfTrophiesEarned();
    out["monthCrowns"] = archives.GetNumEarnedCrownsForMonth(date, false);
    auto cached = nlohmann::ordered_json::array();
    for (const DateTime& date : manager->GetDailyChallengeDatesInCache(0))
        cached.push_back(date.ToString("yyyy-MM-dd"));
    out["cached"] = std::move(cached);
    out["notifications"] = manager->notificationsEnabled;
    out["replay"] = manager->currentDailyChallengeIsReplay;
    // The won game's banner while it shows: the crown it holds (by its picture's name) or the month trophy.
    out["banner"] = nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (KivoDailyChallengeVictoryAnimation* view = ui ? ui->dailyChallengeVictoryAnimation.get() : nullptr;
        view && view->node().activeInHierarchy()) {
        if (view->trophyView && view->trophyView->node().activeInHierarchy())
            out["banner"] = "trophy";
        else if (view->iconView && view->iconView->node().activeInHierarchy())
            out["banner"] = EnumName(CrownImages(view->iconView->GetCurrentHotSwapImageIndex()));
    }
    return true;
}

}  // namespace

CORVANE_DORMANT(daily, {
                           .setUp = SetUp,
                           .firstUpdate =
                               [] {
                                   LayVictoryView();
                                   if (Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
                                       manager && !DrivenByGameManager())
                                       manager->DoFirstUpdate();
                               },
                           .commands = {{"daily", DailyCommand}},
                           .present = [] { return static_cast<bool>(KivoDailyChallengesManager::instance()); },
                       });
