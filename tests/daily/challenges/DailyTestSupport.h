/*
 * Sets up the small scene in which daily challenge tests run, and takes it down again. SetUp
 * installs settings, creates the time manager, pins the clock and then adds the game and daily
 * managers, in that order. For a date, the daily manager supplies the request parameters, and the
 * parsed reply comes back to it to be turned into a DailyTestDeal. Tests reach the stored days
 * through archives() and Complete, and point the services elsewhere by calling UseSettings, which
 * replaces the current settings as a whole.
 */
#pragma once
// A daily challenge of the framework's own: a plain deal, a manager that asks for a date with one
// parameter and makes its deal from the reply, and a fixture with a pinned clock, the server-time
// manager and a small game manager.
#include "../../services/net/ServicesTestSupport.h"

#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/PlatformSettings.h"

class DailyTestDeal : public KivoDealBase {
  public:
    explicit DailyTestDeal(const DateTime& date = DateTime()) : KivoDealBase(Type::Daily, date) {}
    std::string GetAnalyticsNameForLayout() override { return "Test"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

class DailyTestManager : public KivoDailyChallengesManager {
    CORVANE_OBJECT(DailyTestManager, KivoDailyChallengesManager)
  public:
    // RequestTimeout reads this at the time of the call, so a test can shorten the wait before it
    // sends a request.
    int timeoutSeconds = 5;
    int RequestTimeout() override { return timeoutSeconds; }
    Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult* result,
                                                    const DateTime& date) override {
        // The date is the one asked for, not one read from the reply. The parsed result then fills
        // in the rest, such as the id and the cards.
        auto deal = MakeShared<DailyTestDeal>(date);
        deal->LoadParsedWinDeal(result);
        return deal;
    }
    ParamsDict GetDailyChallengeRequestParams(const KivoDailyChallengeRequestInfo& info) override {
        ParamsDict params;
        // The month is the capital MM. A request for 16 March 2025 carries date=2025-03-16, which
        // is also the form the in-process service is queried with.
        params.Set("date", info.date.ToString("yyyy-MM-dd"));
        return params;
    }
    Shared<KivoDealBase> CreateGameDeal() override { return MakeShared<DailyTestDeal>(); }
    int GetCurrentDealTypeIndex() override { return 0; }
    int GetDealTypeIndexFromDeal(const KivoDealBase&) override { return 0; }
    std::string GetWinningDealsKey() override { return "DailyTestCache{0}"; }
    std::string GetWinningDealsCacheCountKey() override { return "DailyTestCacheCount"; }
    KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>&,
                                                               const KivoGameWonResult*) override {
        return KivoWinningDealLeaderboardResults(-1, -1, -1, -1);
    }
    void ReportWinningDealResults(const Shared<KivoDealBase>&, const KivoGameWonResult*) override {}
};

class DailyTestGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(DailyTestGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

class DailyTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The settings name the in-process time service, so they are in place before the component
        // that fetches from it is created.
        UseSettings("local://daily-challenges", "");
        time = Node::Create("Time")->AddComponent<KivoServerTimeManager>();
        MainThread::RunPending();  // its first fetch answers before the clock is pinned
        // Fixes today as 15 March 2025 for the tests, at noon, well away from either midnight.
        Pin(DateTime(2025, 3, 15, 12, 0, 0));
        game = Node::Create("Game")->AddComponent<DailyTestGameManager>();
        // Tests call this manager directly, as with LaunchUrl, so the component can stay disabled.
        game->setEnabled(false);
        manager = Node::Create("Daily")->AddComponent<DailyTestManager>();
    }
    void TearDown() override {
        // The scene goes first, while the test's settings are still current. The settings put back
        // afterwards hold neither services nor salts, so no service address or crown secret
        // carries over to the next test.
        SceneManager::instance().Reset();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
        ServicesTest::TearDown();
    }

  public:
    static void UseSettings(const std::string& service, const std::string& crownSecret) {
        // Both arguments are pasted into the JSON text as they are, without escaping, so a quote
        // or a backslash in either would break it. Nothing is merged with earlier settings: a test
        // that changes one value has to pass the other again.
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            R"({"saveCipherKey":"Cv4n3Kq9","services":{"time":"local://time","dailyChallenges":")" + service +
            R"("},"salts":{"dailyChallengeCrownRestore":")" + crownSecret + R"("}})"));
    }

  protected:
    /// The device's clock, in UTC with no zone offset; the server-time manager answers it too.
    void Pin(const DateTime& utc) {
        // The device clock and the server-time manager are set to the same instant, so code
        // reading either one sees the same date. The manager gets it as a reply would bring it, in
        // whole Unix seconds: noon on 15 March 2025 becomes <string>1742040000</string>. The null
        // check lets Pin run before the manager exists.
        clock_->SetUtcNow(utc);
        if (time) time->HandleTimeResponse(true, "<string>" + std::to_string(utc.ToUnixTimeSeconds()) + "</string>");
    }
    KivoDailyChallengesArchives& archives() { return manager->archives(); }
    void Complete(const DateTime& day, KivoDailyChallengeStatus status = KivoDailyChallengeStatus::CompletedOnTime) {
        // The three figures are the same for each day, so days recorded this way differ just in
        // date and status.
        archives().SetDataForDay(day, status, 10, 100, 50);
    }

    // These point at components that belong to scene nodes. The fixture does not own them, and
    // they are not to be used once TearDown has reset the scene.
    KivoServerTimeManager* time = nullptr;
    DailyTestGameManager* game = nullptr;
    DailyTestManager* manager = nullptr;
};
