// The playable winning-deals manager against a scripted loopback deal server: the cache filled one
// deal ahead with its retries, racing fills, a deal by game id, and the random-deal report.
#include "../../services/net/ServicesTestSupport.h"

#include <deque>
#include <mutex>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"

namespace {

// Exercises the winning-deals manager over real loopback HTTP while the test decides what the
// server answers. DealServer hands out scripted replies and records the requests; TestWinningDeals
// points the manager at it and supplies the parts a game would. Run alternates between handling
// replies and stepping the retry timers, so a retry needs it to keep going. This template makes a
// readable reply once {0} is filled with a game id.
constexpr const char* kDeal = "<deal><id>{0}</id><deck>1491T1J1</deck><layout>1</layout><solution>s</solution></deal>";

// A deal with just enough behind it to be created: it has no deck object and no solution moves, so
// tests compare ids, flags and boards.
class TestDeal : public KivoDealBase {
  public:
    explicit TestDeal(Type type = Type::Winning) : KivoDealBase(type, DateTime()) {}
    std::string GetAnalyticsNameForLayout() override { return "Test"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

// Knows a single deal type, index 0, which is why the tests look in cache 0 throughout.
class TestWinningDeals : public KivoPlayableWinningDealsManager {
    CORVANE_OBJECT(TestWinningDeals, KivoPlayableWinningDealsManager)
  public:
    std::string address;
    std::string serverBaseAddress() const override { return address; }
    ParamsDict GetPlayableWinningDealRequestParams(const KivoPlayableWinningDealRequestInfo& info) override {
        ParamsDict params;
        params.Set("game", int64_t{info.gameId});
        params.Set("type", int64_t{info.gameTypeIndex});
        return params;
    }
    Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult* result) override {
        // No parse result gives no deal, which is how an unreadable reply reaches the manager.
        if (!result) return nullptr;
        auto deal = MakeShared<TestDeal>();
        deal->LoadParsedWinDeal(result);
        // Set after loading, so it holds whatever the parsed data did to the type.
        deal->type = KivoDealBase::Type::Winning;
        return deal;
    }
    Shared<KivoDealBase> CreateGameDeal() override { return MakeShared<TestDeal>(); }
    int GetCurrentDealTypeIndex() override { return 0; }
    int GetDealTypeIndexFromDeal(const KivoDealBase&) override { return 0; }
    std::string GetWinningDealsKey() override { return "TestWinningDeal{0}"; }
    std::string GetWinningDealsCacheCountKey() override { return "TestWinningDealCount"; }
    KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>&,
                                                               const KivoGameWonResult*) override {
        return KivoWinningDealLeaderboardResults(-1, -1, -1, -1);
    }
    void ReportWinningDealResults(const Shared<KivoDealBase>&, const KivoGameWonResult*) override {}
};

}  // namespace

REFLECT(TestWinningDeals) {}

namespace {

/// Answers each request with the next scripted reply (the last one repeats), keeping every request
/// target in the order it came.
struct DealServer {
    // Guards the script and the recorded targets, as the handler runs on the server's thread while
    // the test reads and changes them.
    std::mutex mutex;
    std::deque<std::pair<int, std::string>> replies;
    // A readable deal to begin with, so a test that scripts nothing still gets a valid answer.
    std::pair<int, std::string> last{200, Format(kDeal, 41)};
    std::vector<std::string> targets;
    // Declared last and so destroyed first, while the mutex and the lists its handler uses still
    // exist.
    std::unique_ptr<LoopbackServer> server;

    DealServer() {
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                // The target keeps the query string, which the tests search for parameters.
                targets.push_back(req.target);
                // With the script used up, `last` stays as it is and is sent again, so setting
                // `last` alone fixes the answer to all later requests.
                if (!replies.empty()) {
                    last = replies.front();
                    replies.pop_front();
                }
                res.status = last.first;
                res.set_content(last.second, "application/xml");
            });
        });
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return targets.size();
    }
};

class TestState : public KivoGameLogicState {
  public:
    Shared<KivoDealBase> deal;
    Shared<KivoDealBase> currDealBase() const override { return deal; }
    void setCurrDealBase(Shared<KivoDealBase> d) override { deal = std::move(d); }
};

class PlayableWinningDealsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Retries wait on this manager's timers, which move when Run updates them.
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        manager = Node::Create("Winning")->AddComponent<TestWinningDeals>();
        manager->address = server.server->Url();
    }
    void TearDown() override {
        // Removes the manager and its timers before the base fixture takes down the services
        // beneath them.
        SceneManager::instance().Reset();
        ServicesTest::TearDown();
    }
    /// Answers and retry timers until `done`.
    template <class F>
    bool Run(F done, double seconds = 8) {
        return PumpUntil(
            [&] {
                // Every poll adds 0.02 s of timer time however long the poll really took, so retry
                // delays do not follow the wall clock.
                timers->DoUpdate(KivoTimeVals(0.02f, 0.02f));
                return done();
            },
            seconds);
    }
    /// Lets answers and timers run for a while.
    void Settle(double seconds) {
        // The condition is never met, so the whole time passes; the false result is expected and
        // dropped.
        Run([] { return false; }, seconds);
    }

    DealServer server;
    KivoTimerManager* timers = nullptr;
    TestWinningDeals* manager = nullptr;
};

TEST_F(PlayableWinningDealsTest, AFailedFillIsRetriedFiveTimesAndThenDropped) {
    // Five failures followed by a deal: the first attempt and five retries make the six requests
    // counted below.
    for (int i = 0; i < 5; ++i) server.replies.push_back({500, "busy"});
    server.replies.push_back({200, Format(kDeal, 41)});
    manager->DoFirstUpdate();
    ASSERT_TRUE(Run([&] { return manager->HasCachedWinningDeals(0); }));
    EXPECT_EQ(server.count(), 6u);
    Shared<KivoDealBase> deal = manager->winningDealsCache[0].front();
    EXPECT_EQ(deal->gameId, 41);
    EXPECT_TRUE(deal->isFromCache);
    // A full cache sends nothing more.
    manager->FillCache();
    Settle(0.3);
    EXPECT_EQ(server.count(), 6u);

    // Six failures in a row: no deal, and no seventh attempt.
    manager->ClearCache();
    {
        std::lock_guard lock(server.mutex);
        server.targets.clear();
        // The script is empty by now, so every attempt gets this reply.
        server.last = {503, "down"};
    }
    manager->FillCache();
    ASSERT_TRUE(Run([&] { return server.count() >= 6; }));
    // Another second of polling gives a seventh attempt the chance to show itself.
    Settle(1.0);
    EXPECT_EQ(server.count(), 6u);
    EXPECT_FALSE(manager->HasCachedWinningDeals(0));
}

TEST_F(PlayableWinningDealsTest, RacingFillsCacheOnlyTheFirstAnswerAndAnUnreadableReplyEndsTheFill) {
    server.replies = {{200, Format(kDeal, 7)}, {200, Format(kDeal, 8)}};
    // Two fills start before either has an answer. Both see an empty cache and send a request, so
    // the second answer finds the place taken.
    manager->FillCache();
    manager->FillCache();
    ASSERT_TRUE(Run([&] { return server.count() == 2; }));
    Settle(0.3);
    // The answer that came back first is the one kept.
    ASSERT_EQ(manager->GetCurrentCacheSize(0), 1);
    const int kept = manager->winningDealsCache[0].front()->gameId;
    // Which reply arrives first is not fixed, so either id is right.
    EXPECT_TRUE(kept == 7 || kept == 8) << kept;

    manager->ClearCache();
    {
        std::lock_guard lock(server.mutex);
        server.targets.clear();
        // Well-formed XML but without a deck, so no deal can be made from it. Unlike a 500, this
        // is not tried again: one request is counted.
        server.last = {200, "<deal><id>3</id></deal>"};
    }
    manager->FillCache();
    Settle(0.6);
    EXPECT_EQ(server.count(), 1u);
    EXPECT_FALSE(manager->HasCachedWinningDeals(0));
}

TEST_F(PlayableWinningDealsTest, ADealByGameIdComesFromTheCacheAtOnceOrIsFetchedWithoutCaching) {
    auto cached = MakeShared<TestDeal>();
    cached->gameId = 12;
    cached->LoadEncodedDealOrder("1491");
    manager->AddWinningDealToCache(cached);
    // Cleared after adding, so the true found below must come from the lookup.
    cached->isFromCache = false;

    Shared<KivoDealBase> received;
    manager->GetWinningDealForGameID(12, {this, [&](const Shared<KivoDealBase>& d) { received = d; }});
    // Checked without pumping: a cached deal is handed over during the call itself.
    EXPECT_EQ(received, cached);
    EXPECT_TRUE(cached->isFromCache);
    // The lookup leaves the deal in the cache; DequeueWinningDeal at the end is what takes it out.
    EXPECT_EQ(manager->GetCurrentCacheSize(0), 1);
    EXPECT_EQ(server.count(), 0u);

    server.last = {200, Format(kDeal, 99)};
    bool answered = false;
    received = nullptr;
    manager->GetWinningDealForGameID(99, {this, [&](const Shared<KivoDealBase>& d) {
                                              received = d;
                                              answered = true;
                                          }});
    ASSERT_TRUE(Run([&] { return answered; }));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->gameId, 99);
    EXPECT_EQ(manager->GetCurrentCacheSize(0), 1);
    {
        std::lock_guard lock(server.mutex);
        EXPECT_NE(server.targets.back().find("game=99"), std::string::npos) << server.targets.back();
    }
    // A failed fetch by id hands over none.
    server.last = {404, ""};
    answered = false;
    manager->GetWinningDealForGameID(5, {this, [&](const Shared<KivoDealBase>& d) {
                                             received = d;
                                             answered = true;
                                         }});
    ASSERT_TRUE(Run([&] { return answered; }));
    // `received` still held deal 99 before this request, so an empty value shows that the callback
    // ran and passed none.
    EXPECT_FALSE(received);

    EXPECT_EQ(manager->DequeueWinningDeal(), cached);
    EXPECT_FALSE(manager->DequeueWinningDeal());
    // A type index that was never filled gives no deal, just like an emptied cache.
    EXPECT_FALSE(manager->DequeueWinningDeal(3));
}

TEST_F(PlayableWinningDealsTest, OnlyAWonRandomDealIsReportedWithItsParametersInOrder) {
    TestState state;
    KivoGameWonResult won(false, 900, 120, 40, 2, 1, false, false, false);
    state.undosUsed = 2;
    state.hintsUsed = 1;
    state.moveDataStack = {KivoMoveData(3, 4, 1, 1.0f, 0, false), KivoMoveData(10, 2, 1, 2.0f, 0, false)};

    state.deal = MakeShared<TestDeal>(KivoDealBase::Type::Winning);
    manager->ReportNewDealOrSolution(&state, &won);
    // Nothing should be sent for a winning deal, and absence can only be seen by waiting a while.
    Settle(0.3);
    EXPECT_EQ(server.count(), 0u);

    // The same game and the same win, now on a random deal, so the deal's type alone makes the
    // difference.
    auto random = MakeShared<TestDeal>(KivoDealBase::Type::Random);
    random->LoadEncodedDealOrder("1491");
    random->layoutId = 2;
    state.deal = random;
    manager->ReportNewDealOrSolution(&state, &won);
    ASSERT_TRUE(Run([&] { return server.count() == 1; }));
    std::string target;
    {
        std::lock_guard lock(server.mutex);
        target = server.targets[0];
    }
    const std::string query = target.substr(target.find('?') + 1);
    std::vector<std::string> names;
    // Splits the query at each '&' and keeps the text before '='. The last pair has no '&' after
    // it, so its end becomes the query's length and the next start lies past it, ending the loop.
    for (size_t at = 0; at < query.size();) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(at, end - at);
        names.push_back(pair.substr(0, pair.find('=')));
        at = end + 1;
    }
    // The order is part of the expectation, with the signature after all the values.
    EXPECT_EQ(names,
              (std::vector<std::string>{"s", "l", "j", "v", "g", "t", "m", "d", "a", "c", "u", "h", "signature"}));
    // %3A is a colon in percent encoding, so the value must have been escaped for the address.
    EXPECT_NE(query.find("s=3%3A"), std::string::npos) << query;
    EXPECT_NE(query.find("a=."), std::string::npos) << query;
    // The 900 given to the won result above.
    EXPECT_NE(query.find("g=900"), std::string::npos) << query;
}

TEST_F(PlayableWinningDealsTest, AReplyNestedDeepIsReadWithoutRunningOutOfStack) {
    // The reply comes from outside: its depth is whatever the sender makes it.
    constexpr int depth = 400000;
    // The deal's own fields come before the nest, and the deal must still be readable once the
    // unknown elements are passed over.
    std::string deep = "<deal><id>23</id><deck>1491T1J1</deck><solution>s</solution>";
    for (int i = 0; i < depth; ++i) deep += "<x>";
    for (int i = 0; i < depth; ++i) deep += "</x>";
    deep += "</deal>";
    server.last = {200, deep};
    manager->FillCache();
    ASSERT_TRUE(Run([&] { return manager->HasCachedWinningDeals(0); }));
    EXPECT_EQ(manager->winningDealsCache[0].front()->gameId, 23);
}

TEST_F(PlayableWinningDealsTest, ACachedDealWithADamagedBoardCountStillLoads) {
    auto parsed = manager->ParseResponseXml(
        "<deal><id>4</id><deck>1491T1J1</deck><solution>s</solution>"
        "<scores><i><alias>Rook</alias><score>5</score></i></scores></deal>");
    ASSERT_TRUE(parsed);
    manager->CacheWinningDealFromParserResult(parsed.get());
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    std::string countKey;
    // The key's beginning is up to the manager and the deal, so it is found by its ending.
    for (const auto& [key, value] : store.GetDictionary())
        if (key.ends_with("ScoreTableNumEntries")) countKey = key;
    ASSERT_FALSE(countKey.empty());
    ASSERT_EQ(store.GetInt(countKey, 0), 1);

    // The saved list reloads as it was; a count that no board reaches reads no entry rather than as
    // many empty ones.
    manager->ClearCache();
    manager->LoadMyData(store);
    ASSERT_EQ(manager->GetCurrentCacheSize(0), 1);
    EXPECT_EQ(manager->winningDealsCache[0].front()->scoreLeaderboard->entries.size(), 1u);
    // The stored list holds one entry, so this count claims 19999 that do not exist.
    store.SetInt(countKey, 20000);
    manager->ClearCache();
    ExpectErrors damaged("damaged");
    manager->LoadMyData(store);
    ASSERT_EQ(manager->GetCurrentCacheSize(0), 1);
    EXPECT_EQ(manager->winningDealsCache[0].front()->gameId, 4);
    // The damage stays within the board: the deal itself, its id included, still loads.
    EXPECT_TRUE(manager->winningDealsCache[0].front()->scoreLeaderboard->entries.empty());
}

}  // namespace
