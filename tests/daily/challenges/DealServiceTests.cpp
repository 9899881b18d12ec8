// The deal service: the signed request, replies from a loopback server (good, failed, late and
// unreadable), the in-process stand-in, and the cache of the next date with its save.
#include "DailyTestSupport.h"

#include <mutex>

#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "daily/challenges/service/KivoDailyChallengesLocalService.h"
#include "services/net/KivoRESTRequest.h"
#include "util/core/KivoUtil.h"

namespace {

// Format puts the id in place of {0}. The eight characters of the deck make four cards, two
// characters to a card.
constexpr const char* kDeal = "<deal><id>{0}</id><deck>1491T1J1</deck><layout>1</layout><solution>s</solution></deal>";

/// The deal server: answers what the test sets, and keeps the query of each request.
struct DealServer {
    // The handler runs on the server's thread while the test changes the reply and reads the
    // records, so both sides take this lock once requests are under way.
    std::mutex mutex;
    int status = 200;
    std::string body = Format(kDeal, 41);
    int delayMs = 0;
    std::vector<httplib::Params> queries;
    std::vector<std::string> paths;
    // Declared last so that it is destroyed first: its handler captures this and uses the members
    // above.
    std::unique_ptr<LoopbackServer> server;

    DealServer() {
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            // The pattern takes any path, so a request to a wrong one is still answered and shows
            // up in paths.
            s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                int delay = 0;
                {
                    std::lock_guard lock(mutex);
                    queries.push_back(req.params);
                    paths.push_back(req.path);
                    res.status = status;
                    res.set_content(body, "application/xml");
                    delay = delayMs;
                }
                // The delay is copied under the lock and slept after its release, so a held-back
                // reply does not block a test that wants the records.
                if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            });
        });
    }
};

class DealServiceTest : public DailyTest {
  protected:
    /// The deal the manager hands back for a date, or none; false when no answer came.
    bool Fetch(const DateTime& date, Shared<KivoDealBase>& deal) {
        // Keeps two outcomes apart: the return value says whether the callback ran, and deal says
        // what it brought, which may be null. The callback may come at once or while PumpUntil
        // runs, and both work because the flag is read afterwards.
        bool answered = false;
        manager->GetChallengeForDay(
            date, date, Delegate<void(const Shared<KivoDealBase>&)>::Unowned([&](const Shared<KivoDealBase>& d) {
                deal = d;
                answered = true;
            }));
        return PumpUntil([&] { return answered; });
    }
    void UseServer(DealServer& server) { UseSettings(server.server->Url("/deals"), ""); }
};

TEST_F(DealServiceTest, TheRequestIsSignedOverItsSortedParameters) {
    DealServer server;
    UseServer(server);
    KivoUtil::RequestParameters params;
    // Added in the order b, a, while the expected signature is the MD5 of "a=1&b=2". An
    // implementation that signed in insertion order would fail. The integer is signed and sent as
    // the plain text 1.
    params.Set("b", std::string("2"));
    params.Set("a", int64_t{1});
    bool answered = false;
    manager->RequestWinningDealAsynch(
        params, Delegate<void(const KivoRESTResponse&)>::Unowned([&](const KivoRESTResponse&) { answered = true; }));
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    std::lock_guard lock(server.mutex);
    // Checked before queries[0] is read, and it also shows that one call sends one request.
    ASSERT_EQ(server.queries.size(), 1u);
    const httplib::Params& query = server.queries[0];
    ASSERT_EQ(query.count("signature"), 1u);
    EXPECT_EQ(query.find("signature")->second, KivoUtil::CalcMD5("a=1&b=2"));
    EXPECT_EQ(query.find("a")->second, "1");
    EXPECT_EQ(server.paths[0], "/deals");
}

TEST_F(DealServiceTest, ARepliedDealIsMadeAndEveryFailureGivesNone) {
    DealServer server;
    UseServer(server);
    Shared<KivoDealBase> deal;
    ASSERT_TRUE(Fetch(DateTime(2025, 3, 16), deal));
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal->gameId, 41);
    // The reply holds no date, so this one can come just from the request.
    EXPECT_EQ(deal->date, DateTime(2025, 3, 16));
    EXPECT_EQ(deal->cardOrderList.size(), 4u);
    EXPECT_FALSE(deal->isFromCache);
    {
        // The inner block releases the lock before the next Fetch. If it were held on, the handler
        // would wait for it and no reply would come.
        std::lock_guard lock(server.mutex);
        EXPECT_EQ(server.queries.back().find("date")->second, "2025-03-16");
    }

    // In turn: an error status with an otherwise good body, a deal without a solution, text that
    // does not parse, and a deal without an id.
    const std::vector<std::pair<int, std::string>> failures = {
        {500, Format(kDeal, 41)},
        {200, "<deal><id>3</id><deck>1491</deck></deal>"},
        {200, "this is no XML <"},
        {200, "<deal><deck>1491</deck><solution>s</solution></deal>"},
    };
    for (const auto& [status, body] : failures) {
        {
            std::lock_guard lock(server.mutex);
            server.status = status;
            server.body = body;
        }
        // Starts from a real deal, so a null afterwards proves that the callback delivered none,
        // and not that the variable was left untouched.
        deal = MakeShared<DailyTestDeal>();
        ASSERT_TRUE(Fetch(DateTime(2025, 3, 16), deal)) << body;
        EXPECT_FALSE(deal) << status << " " << body;
    }
}

TEST_F(DealServiceTest, ALateReplyTimesOutToNone) {
    DealServer server;
    UseServer(server);
    // The manager gives up after 1 second and the reply is held for 2.5, so the answer comes from
    // the timeout. The 10 seconds given to PumpUntil leave ample room for it.
    manager->timeoutSeconds = 1;
    server.delayMs = 2500;
    Shared<KivoDealBase> deal = MakeShared<DailyTestDeal>();
    bool answered = false;
    manager->GetChallengeForDay(
        DateTime(2025, 3, 16), DateTime(2025, 3, 16),
        Delegate<void(const Shared<KivoDealBase>&)>::Unowned([&](const Shared<KivoDealBase>& d) {
            deal = d;
            answered = true;
        }));
    ASSERT_TRUE(PumpUntil([&] { return answered; }, 10));
    EXPECT_FALSE(deal);
}

TEST_F(DealServiceTest, TheInProcessServiceDealsTheSameDealForTheSameDate) {
    Shared<KivoDealBase> first, again, next;
    // No DealServer is used here: the fixture's settings name the in-process service.
    ASSERT_TRUE(Fetch(DateTime(2025, 3, 16), first));
    ASSERT_TRUE(Fetch(DateTime(2025, 3, 16), again));
    ASSERT_TRUE(Fetch(DateTime(2025, 3, 17), next));
    ASSERT_TRUE(first && again && next);
    // The id is the date written as digits, so 16 March 2025 gives 20250316.
    EXPECT_EQ(first->gameId, 20250316);
    EXPECT_EQ(first->GetEncodedDealOrder(), again->GetEncodedDealOrder());
    EXPECT_NE(first->GetEncodedDealOrder(), next->GetEncodedDealOrder());
    EXPECT_EQ(first->cardOrderList.size(), 24u);
    EXPECT_FALSE(first->solution.empty());

    std::map<std::string, std::string> query = {{"date", "2025-03-16"}, {"signature", "0"}};
    // A signature that does not match is answered with 403, a missing one with 400.
    EXPECT_EQ(KivoDailyChallengesLocalService::Reply(query).status, 403);
    query.erase("signature");
    EXPECT_EQ(KivoDailyChallengesLocalService::Reply(query).status, 400);
}

// A reported win is on the day's boards when the deal is asked for again: the better result of a
// player stays, the first play is never replaced, and a result with no name is refused.
TEST_F(DealServiceTest, TheInProcessServiceListsTheResultsReportedForTheDay) {
    auto report = [](const std::string& alias, int score, int time, int moves, bool first) {
        std::map<std::string, std::string> query = {{"date", "2025-03-16"},           {"alias", alias},
                                                    {"score", std::to_string(score)}, {"time", std::to_string(time)},
                                                    {"moves", std::to_string(moves)}, {"first", first ? "1" : "0"}};
        KivoUtil::RequestParameters signedPart;
        for (const auto& [key, value] : query) signedPart.Set(key, value);
        // The signature is worked out over the other fields and added last, since it cannot be
        // part of what it signs.
        query["signature"] = KivoUtil::CalcServerSignatureFromDictionary(signedPart, true, "");
        return KivoDailyChallengesLocalService::Reply(query, KivoDailyChallengesLocalService::REPORT_PATH).status;
    };
    EXPECT_EQ(report("Robin", 300, 200, 30, true), 200);
    EXPECT_EQ(report("Ada", 500, 400, 36, true), 200);
    // Robin's second result has the better score, 700 against 300, but needs 34 moves against 30
    // and is not a first play. It should therefore change the score board and leave the other two
    // boards alone.
    EXPECT_EQ(report("Robin", 700, 250, 34, false), 200);
    // The name holds markup characters, and it has to come back unchanged in the boards of the
    // fetched deal.
    EXPECT_EQ(report("<Kit & co>", 100, 90, 28, true), 200);
    // A lone dot counts as no name, just like the empty text below. Either result would have led
    // the score board with 900 had it been accepted.
    EXPECT_EQ(report(".", 900, 10, 10, true), 400);
    EXPECT_EQ(report("", 900, 10, 10, true), 400);

    Shared<KivoDealBase> deal, other;
    ASSERT_TRUE(Fetch(DateTime(2025, 3, 16), deal));
    ASSERT_TRUE(Fetch(DateTime(2025, 3, 17), other));
    ASSERT_TRUE(deal && other);
    auto names = [](const KivoWinDealLeaderboard& board) {
        std::vector<std::string> out;
        for (const auto& entry : board.entries) out.push_back(entry.name + " " + std::to_string(entry.score()));
        return out;
    };
    using Names = std::vector<std::string>;
    // Highest score first: 700, 500, 100.
    EXPECT_EQ(names(*deal->scoreLeaderboard), (Names{"Robin 700", "Ada 500", "<Kit & co> 100"}));
    // Fewest moves first: 28, 30, 36. Robin is listed with 300, the score of the 30-move game, so
    // an entry keeps the figures of one game together.
    EXPECT_EQ(names(*deal->movesLeaderboard), (Names{"<Kit & co> 100", "Robin 300", "Ada 500"}));
    // Ordered by score, with Robin still at 300 from the first play.
    EXPECT_EQ(names(*deal->firstPlayLeaderboard), (Names{"Ada 500", "Robin 300", "<Kit & co> 100"}));
    // The time belongs to the 700-point game, not to Robin's quicker first one of 200.
    EXPECT_EQ(deal->scoreLeaderboard->entries[0].time(), 250);
    EXPECT_EQ(deal->scoreLeaderboard->numSlots, 25);
    EXPECT_TRUE(other->scoreLeaderboard->entries.empty()) << "another day's boards";
}

TEST_F(DealServiceTest, TheCacheHoldsTheNextOpenDateAndMovesOnWhenItIsWon) {
    manager->FillCache();
    ASSERT_TRUE(PumpUntil([&] { return manager->IsCacheFull(); }));
    // The clock is pinned to 15 March and that day is not yet won, so today is the next open date.
    EXPECT_EQ(manager->GetDailyChallengeDatesInCache(0), std::vector<DateTime>{DateTime(2025, 3, 15)});

    Shared<KivoDealBase> cached;
    bool answered = false;
    // The call returns false and the callback has already run by then, which is why nothing is
    // pumped before the check.
    EXPECT_FALSE(manager->GetChallengeForDay(
        DateTime(2025, 3, 15), DateTime(2025, 3, 15),
        Delegate<void(const Shared<KivoDealBase>&)>::Unowned([&](const Shared<KivoDealBase>& d) {
            cached = d;
            answered = true;
        })));
    EXPECT_TRUE(answered) << "from the cache at once";
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->isFromCache);

    Complete(DateTime(2025, 3, 15));
    // Winning the cached day makes the cache invalid, and the next FillCache moves on to 16 March.
    EXPECT_FALSE(manager->CheckIfCacheIsValid());
    manager->FillCache();
    ASSERT_TRUE(PumpUntil([&] { return manager->IsCacheFull(); }));
    EXPECT_EQ(manager->GetDailyChallengeDatesInCache(0), std::vector<DateTime>{DateTime(2025, 3, 16)});
}

TEST_F(DealServiceTest, TheCachedDealSurvivesARestartAndABadOneIsDropped) {
    // The deal is built by hand, so the test needs no service and knows the id to look for.
    auto deal = MakeShared<DailyTestDeal>(DateTime(2025, 3, 15));
    deal->LoadEncodedDealOrder("1491T1J1");
    deal->gameId = 9;
    manager->AddWinningDealToCache(deal);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_EQ(store.GetInt("DailyTestCacheCount", 0), 1);

    // Emptied before loading, so whatever is found afterwards came from the store.
    manager->ClearCache();
    manager->LoadMyData(store);
    ASSERT_TRUE(manager->CacheContainsDate(DateTime(2025, 3, 15)));
    EXPECT_EQ(manager->GetDailyChallengeFromCache(DateTime(2025, 3, 15))->gameId, 9);
    EXPECT_TRUE(manager->CacheContainsDealId(deal));

    // The count now promises two deals while one was saved. Loading the second logs the error and
    // drops it, and the good one stays, which leaves a size of 1.
    store.SetInt("DailyTestCacheCount", 2);
    manager->ClearCache();
    ExpectError("Bad cached winning deal");
    manager->LoadMyData(store);
    EXPECT_EQ(manager->GetCurrentCacheSize(0), 1);
}

TEST_F(DealServiceTest, ARequestInfoOfAnotherKindIsRefused) {
    // An info of the base type, not the daily kind that carries a date. It is refused with a null
    // result, as a null pointer is, and the guard stands over both calls.
    KivoWinningDealRequestInfoBase other(1, 0);
    ExpectErrors guard{"Info object is null or an incorrect type."};
    EXPECT_FALSE(manager->GetRequestParams(&other));
    EXPECT_FALSE(manager->GetRequestParams(nullptr));
}

}  // namespace
