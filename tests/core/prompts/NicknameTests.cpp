/*
 * Tests the player's nickname from its saved form to the request that registers it with a service.
 * A server client turns an answer into a confirmed, error or duplicate event, the nickname object
 * keeps the name with an id, and static callbacks report the outcome to whoever asked for the
 * change. The first tests call these parts directly. The later ones run the whole flow against a
 * local HTTP server, whose address reaches the client through the platform settings and a deal
 * manager. Those answers arrive while the test pumps, so settings, game and manager must be in
 * place before a name is sent.
 */
#include "../../services/net/ServicesTestSupport.h"
#include "../CoreTestSupport.h"

#include <mutex>

#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "core/env/KivoPlatformStrings.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoNicknameConfig.h"
#include "core/prompts/KivoNicknameCustomServer.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/Regex.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "platform/PlatformSettings.h"
#include "services/net/KivoRESTTypes.h"
#include "support/SettingsGameManager.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"

namespace {

using NicknameTest = CoreTest;

struct Heard {
    int confirmed = 0, errors = 0, duplicates = 0;
};

/// A server client whose three events are counted.
struct CountedServer {
    KivoNicknameCustomServer server;
    Heard heard;
    // Ties the callbacks to this struct. As the last member it is destroyed first, before the
    // counters and the server client. The callbacks hold the struct's own address, so an instance
    // must stay where it was built.
    Lifetime owner;
    CountedServer() {
        server.AddConfirmationMessageReceived({&owner, [this] { ++heard.confirmed; }});
        server.AddErrorMessageReceived({&owner, [this] { ++heard.errors; }});
        server.AddDuplicateResponseReceived({&owner, [this] { ++heard.duplicates; }});
    }
};

TEST_F(NicknameTest, ServiceAnswersMapToTheirEvents) {
    struct Case {
        int status;
        const char* body;
        int confirmed, errors, duplicates;
    };
    // The body counts only with status 200: there "ERR D" means a duplicate and an empty body a
    // confirmation, while the same "ERR D" with status 500 is a plain error.
    const Case cases[] = {
        {200, "ERR D", 0, 0, 1}, {200, "ERR B", 0, 1, 0},
        {200, "ERR 8", 0, 1, 0}, {200, "ERR 9", 1, 0, 0},  // same form, a code not in the list
        {200, "", 1, 0, 0},      {200, "OK", 1, 0, 0},
        {404, "", 0, 1, 0},      {500, "ERR D", 0, 1, 0},
    };
    for (const Case& c : cases) {
        CountedServer s;
        KivoRESTResponse response;
        // Completed in each case, so only the status code and the body make the difference.
        response.responseStatus = KivoResponseStatus::Completed;
        response.statusCode = static_cast<KivoHttpStatusCode>(c.status);
        response.content = c.body;
        // Handed straight to the handler, so no request is sent and the events have fired when the
        // call returns.
        s.server.NicknameResponseHandler(response);
        EXPECT_EQ(s.heard.confirmed, c.confirmed) << c.status << " " << c.body;
        EXPECT_EQ(s.heard.errors, c.errors) << c.status << " " << c.body;
        EXPECT_EQ(s.heard.duplicates, c.duplicates) << c.status << " " << c.body;
    }
}

TEST_F(NicknameTest, AMissingServiceAddressAnswersWithAnErrorAtOnce) {
    CountedServer s;
    // Without an address no request object comes back. The error event still fires, and before the
    // call returns, so a caller that waits for an answer is not left hanging.
    EXPECT_FALSE(s.server.UpdateCreateNickname("Robin", "id", nullptr, nullptr));
    EXPECT_EQ(s.heard.errors, 1);

    // An asset with empty strings must end the same way as no asset, which brings the error count
    // from 1 to 2.
    auto base = DataAsset::Create<KivoPlatformStrings>();
    EXPECT_FALSE(s.server.UpdateCreateNickname("Robin", "id", base.get(), base.get())) << "empty strings";
    EXPECT_EQ(s.heard.errors, 2);
}

TEST_F(NicknameTest, AFreshInstallGetsAnIdThatSurvivesSaveAndLoad) {
    KivoNickname nickname(std::make_unique<KivoNicknameAndroid>());
    KivoDictionaryStorage empty;
    // Loading from an empty store is what creates the id. The pattern asks for lower-case hex
    // digits in groups of 8, 4, 4, 4 and 12.
    nickname.LoadMyData(empty);
    const std::string id = nickname.nicknameUuid().value_or("");
    EXPECT_TRUE(Regex("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").IsMatch(id)) << id;
    // A single dot stands for "no name chosen". It is never valid as a name and, as the next steps
    // show, never reaches the save.
    EXPECT_EQ(nickname.nickname(), ".");
    EXPECT_FALSE(nickname.HasValidNickname());

    // No name chosen: the save holds the id and no name at all, and stays so through a load.
    KivoDictionaryStorage unnamed;
    nickname.SaveMyData(unnamed);
    EXPECT_FALSE(unnamed.HasKey("Nickname"));
    EXPECT_TRUE(unnamed.HasKey("Nickname_UUID"));
    // An empty name, as an older save holds it, is no name and is not written back.
    unnamed.SetString("Nickname", "");
    KivoNickname reloaded(std::make_unique<KivoNicknameAndroid>());
    reloaded.LoadMyData(unnamed);
    EXPECT_EQ(reloaded.nickname(), ".");
    KivoDictionaryStorage resaved;
    reloaded.SaveMyData(resaved);
    EXPECT_FALSE(resaved.HasKey("Nickname"));

    nickname.SetUpdatedNickname("Robin");
    KivoDictionaryStorage store;
    nickname.SaveMyData(store);
    // A second object with the same store plays the next launch: the id must be the same one, not
    // a new one.
    KivoNickname next(std::make_unique<KivoNicknameAndroid>());
    next.LoadMyData(store);
    EXPECT_EQ(next.nicknameUuid(), id);
    EXPECT_EQ(next.nickname(), "Robin");
    EXPECT_TRUE(next.HasValidNickname());
}

TEST_F(NicknameTest, InvalidNamesAreNeverSent) {
    // Keeps the names that reach the server and sends nothing. The event methods ignore their
    // callbacks, so no answer comes back to the nickname object.
    struct Recording : KivoINicknameServer {
        std::vector<std::string> sent;
        void AddConfirmationMessageReceived(const Callback&) override {}
        void RemoveConfirmationMessageReceived(const Callback&) override {}
        void AddErrorMessageReceived(const Callback&) override {}
        void RemoveErrorMessageReceived(const Callback&) override {}
        void AddDuplicateResponseReceived(const Callback&) override {}
        void RemoveDuplicateResponseReceived(const Callback&) override {}
        Shared<KivoRESTRequest> UpdateCreateNickname(const std::string& name, const std::string&,
                                                     const KivoPlatformStrings*, const KivoPlatformStrings*) override {
            sent.push_back(name);
            return {};
        }
    };
    auto server = std::make_unique<Recording>();
    // Taken before the ownership moves on, as the unique_ptr is empty afterwards. The pointer
    // stays good while the nickname object holds the server.
    Recording* recording = server.get();
    KivoNickname nickname(std::make_unique<KivoNicknameAndroid>(std::move(server)));
    // The empty name and the dot are dropped before the server is asked, so only the third one is
    // recorded.
    for (const char* name : {"", ".", "Robin"}) nickname.AttemptNicknameUpdate(name, nullptr, nullptr);
    EXPECT_EQ(recording->sent, std::vector<std::string>{"Robin"});
}

TEST_F(NicknameTest, TheMigrationKindTakesOverTheOtherNameOnce) {
    KivoDictionaryStorage store;
    // The name under the other key, with no nickname and no migration flag stored yet.
    store.SetString("lastKnownGameCenterNickname", "Robin");
    KivoNicknameGameCenterMigration migration;
    migration.LoadMyData(store);
    EXPECT_EQ(migration.nickname(), "Robin");
    EXPECT_TRUE(migration.hasMigratedNickname);

    migration.SetUpdatedNickname("Sparrow");
    KivoDictionaryStorage saved;
    migration.SaveMyData(saved);
    // The saved migration flag is what makes the takeover happen once. Without it, a later load
    // could put the old name over "Sparrow".
    KivoNicknameGameCenterMigration next;
    next.LoadMyData(saved);
    EXPECT_EQ(next.nickname(), "Sparrow") << "already migrated: the chosen name stays";
}

TEST_F(NicknameTest, CancellingAnswersFailureThenCancellation) {
    std::vector<std::string> calls;
    KivoNicknameConfig::failedCB = [&] { calls.push_back("failed"); };
    KivoNicknameConfig::cancelledCB = [&] { calls.push_back("cancelled"); };
    // The failure comes first and the cancellation second, and the test fixes that order.
    KivoNicknameConfig::OnNicknameCancelled();
    EXPECT_EQ(calls, (std::vector<std::string>{"failed", "cancelled"}));

    // A reopened dialog (a retry) has no cancel callback: only the failure is heard.
    calls.clear();
    KivoNicknameConfig::cancelledCB = nullptr;
    KivoNicknameConfig::OnNicknameCancelled();
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
}

}  // namespace

namespace {

// The two deal managers, as a game holding them would make them; nothing here asks them for deals.
class AliasTestWinningDeals : public KivoPlayableWinningDealsManager {
    CORVANE_OBJECT(AliasTestWinningDeals, KivoPlayableWinningDealsManager)
  public:
    // These overrides exist only because the base class asks for them. They return empty or null
    // values, which is enough as long as no deal is parsed or played.
    ParamsDict GetPlayableWinningDealRequestParams(const KivoPlayableWinningDealRequestInfo&) override { return {}; }
    Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult*) override { return nullptr; }
    Shared<KivoDealBase> CreateGameDeal() override { return nullptr; }
    int GetCurrentDealTypeIndex() override { return 0; }
    int GetDealTypeIndexFromDeal(const KivoDealBase&) override { return 0; }
    // The keys differ from those of the daily manager below, so the two never share a cache entry.
    std::string GetWinningDealsKey() override { return "AliasTestWinningDeal{0}"; }
    std::string GetWinningDealsCacheCountKey() override { return "AliasTestWinningDealCount"; }
    KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>&,
                                                               const KivoGameWonResult*) override {
        return KivoWinningDealLeaderboardResults(-1, -1, -1, -1);
    }
    void ReportWinningDealResults(const Shared<KivoDealBase>&, const KivoGameWonResult*) override {}
};

// The daily counterpart. It needs a class of its own because its base passes a date to the deal
// parser's hook and has its own request type.
class AliasTestDaily : public KivoDailyChallengesManager {
    CORVANE_OBJECT(AliasTestDaily, KivoDailyChallengesManager)
  public:
    Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult*, const DateTime&) override {
        return nullptr;
    }
    ParamsDict GetDailyChallengeRequestParams(const KivoDailyChallengeRequestInfo&) override { return {}; }
    Shared<KivoDealBase> CreateGameDeal() override { return nullptr; }
    int GetCurrentDealTypeIndex() override { return 0; }
    int GetDealTypeIndexFromDeal(const KivoDealBase&) override { return 0; }
    std::string GetWinningDealsKey() override { return "AliasTestDaily{0}"; }
    std::string GetWinningDealsCacheCountKey() override { return "AliasTestDailyCount"; }
    KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>&,
                                                               const KivoGameWonResult*) override {
        return KivoWinningDealLeaderboardResults(-1, -1, -1, -1);
    }
    void ReportWinningDealResults(const Shared<KivoDealBase>&, const KivoGameWonResult*) override {}
};

}  // namespace

REFLECT(SettingsGameManager) {}
REFLECT(AliasTestWinningDeals) {}
REFLECT(AliasTestDaily) {}

namespace {

/// The alias service: "ERR D" for the name "Taken", "OK" for any other; keeps each request.
struct AliasServer {
    // The handler runs on the HTTP server's threads while the test reads the lists on its own, so
    // both sides take this lock.
    std::mutex mutex;
    std::vector<std::string> paths;
    std::vector<httplib::Params> queries;
    // Declared last and so destroyed first, before the mutex and the lists that its handler uses.
    std::unique_ptr<LoopbackServer> server;
    AliasServer() {
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            // Matches any path, so a request to an unexpected address is recorded as well and can
            // be seen by the tests.
            s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                paths.push_back(req.path);
                queries.push_back(req.params);
                // A request without the parameter "a" gives an empty name and is answered with
                // "OK".
                res.set_content(req.get_param_value("a") == "Taken" ? "ERR D" : "OK", "text/plain");
            });
        });
    }
};

class NicknameServiceTest : public ServicesTest {
  protected:
    void TearDown() override {
        SceneManager::instance().Reset();
        // Puts back settings that name no alias service, so a later test does not send to a server
        // that has gone.
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9"})"));
        ServicesTest::TearDown();
    }

    // Outlives the client's open connection, which the tear-down closes.
    AliasServer alias;

    /// With either deal manager present, the name goes to the alias service that the settings name,
    /// a confirmed name is kept and a taken one is not, and nothing is logged as an error.
    template <class Manager>
    void SendsToTheConfiguredAliasService() {
        // Must come before the manager is created below. The address is put into the JSON at run
        // time because it belongs to this test's own server.
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9","services":{"alias":")" +
                                                                alias.server->Url("/alias") + R"("}})"));
        auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
        game->setEnabled(false);
        // An empty store makes the nickname object create its id, which the request is later
        // expected to carry.
        KivoDictionaryStorage fresh;
        game->nicknameManager->LoadMyData(fresh);
        Node::Create("Deals")->AddComponent<Manager>();
        // Opened after the setup, so the error check at the end covers just the two name changes.
        LogCapture log;

        std::vector<std::string> confirmed;
        int failed = 0;
        KivoNicknameConfig::successCB = [&](const std::string& name) { confirmed.push_back(name); };
        KivoNicknameConfig::failedCB = [&] { ++failed; };
        KivoNicknameConfig::AttemptToSetNickname("Robin");
        // Waits for either outcome, so a failed attempt shows in the checks at once and does not
        // use up the time limit.
        ASSERT_TRUE(PumpUntil([&] { return !confirmed.empty() || failed > 0; }));
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(confirmed, std::vector<std::string>{"Robin"});
        EXPECT_EQ(game->nicknameManager->nickname(), "Robin");

        // A taken name ends the flow without changing the stored one (no message box here to explain it).
        KivoNicknameConfig::AttemptToSetNickname("Taken");
        // The count was 0 until here, so the first failure seen belongs to "Taken". It must be
        // exactly 1: an answer that reached the flow twice would make it 2.
        ASSERT_TRUE(PumpUntil([&] { return failed > 0; }));
        EXPECT_EQ(failed, 1) << "each answer reaches the flow once";
        EXPECT_EQ(confirmed.size(), 1u);
        EXPECT_EQ(game->nicknameManager->nickname(), "Robin");
        EXPECT_EQ(log.errors(), std::vector<std::string>{});

        // Guards the lists against the server's threads. The size is asserted before they are
        // indexed.
        std::lock_guard lock(alias.mutex);
        ASSERT_EQ(alias.paths.size(), 2u);
        EXPECT_TRUE(alias.paths[0].starts_with("/alias/")) << alias.paths[0];
        // The first request is the one for "Robin": "a" carries the name, "p" the platform and "u"
        // the id that the game's nickname object holds.
        const httplib::Params& query = alias.queries[0];
        EXPECT_EQ(query.find("a")->second, "Robin");
        EXPECT_EQ(query.find("p")->second, "android");
        EXPECT_EQ(query.find("u")->second, game->nicknameManager->nicknameUuid().value_or("none"));
    }
};

TEST_F(NicknameServiceTest, TheWinningDealsManagerCarriesTheAliasService) {
    // The same scenario runs once with each manager, so either of them alone has to be enough to
    // bring the service address.
    SendsToTheConfiguredAliasService<AliasTestWinningDeals>();
}

TEST_F(NicknameServiceTest, TheDailyChallengesManagerCarriesTheAliasService) {
    SendsToTheConfiguredAliasService<AliasTestDaily>();
}

TEST_F(NicknameServiceTest, TheDealsAreNeverAskedOfTheAliasService) {
    // The alias service's address stands in for the nickname alone: with no deal server set (the
    // daily challenges' service left empty), a deal request fails as it would without one.
    PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9","services":{"alias":")" +
                                                            alias.server->Url("/alias") +
                                                            R"(","dailyChallenges":""}})"));
    auto* daily = Node::Create("Daily")->AddComponent<AliasTestDaily>();
    auto* winning = Node::Create("Winning")->AddComponent<AliasTestWinningDeals>();
    // Both managers do hold an address, which is what makes the test worthwhile: a deal request
    // could go there by mistake.
    ASSERT_TRUE(daily->baseURL && winning->baseURL) << "the nickname's address";
    int answered = 0;
    Lifetime owner;
    // Counts the logged errors with this text and marks them as expected. One is awaited from each
    // manager.
    ExpectErrors noAddress("Invalid URI");
    // The casts bring both managers to their common base, and the qualified call runs that base's
    // own request method even where a derived class overrides it.
    for (KivoWinningDealsService* manager :
         {static_cast<KivoWinningDealsService*>(daily), static_cast<KivoWinningDealsService*>(winning)})
        manager->KivoWinningDealsService::RequestWinningDealAsynch(
            {}, {&owner, [&](const KivoRESTResponse&) { ++answered; }});
    // Stops once both requests were answered or both failed for want of an address. The result is
    // not checked, because what counts is that the alias server saw nothing.
    PumpUntil([&] { return answered == 2 || noAddress.count() == 2; }, 2);
    std::lock_guard lock(alias.mutex);
    EXPECT_EQ(alias.paths, std::vector<std::string>{});
}

}  // namespace
