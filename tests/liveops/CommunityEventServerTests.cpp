// The community event's server: what a request carries and how it is signed, the in-process stand-in,
// and a loopback server for the cycle of total requests, posts, time-outs, refusals and bad replies.
#include "../services/net/ServicesTestSupport.h"

#include <condition_variable>
#include <mutex>

#include "core/env/KivoPlatformStrings.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/host/Application.h"
#include "engine/host/Files.h"
#include "liveops/community/KivoCommunityEventData.h"
#include "liveops/community/KivoCommunityEventLocalService.h"
#include "platform/PlatformSettings.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"

namespace {

// Must be the salt the server under test signs with, because the signature test works out the same
// hash by itself.
constexpr const char* SALT = "test-salt";

class CommunityServerTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Settings("local://community");
        clock_->SetUtcNow(DateTime(2024, 5, 2, 12, 0, 0));
        KivoCommunityEventDefinition definition;
        definition.eventId = "spring";
        definition.serverEventId = 12;
        definition.startDate = DateTime(2024, 5, 1);
        definition.endDate = DateTime(2024, 5, 8);
        definition.tierRequirements = {{10}, {20}};
        event = MakeShared<KivoCommunityEventData>();
        event->SetTimedEventDefinition(MakeShared<KivoCommunityEventDefinition>(definition));
        event->SetTimedEventStatus(-1);
        Rebuild();
    }
    // Replaces the settings for the whole process. Both arguments are pasted into the JSON as they
    // are, so they must not contain quotes or backslashes. The tests build a new server after
    // changing the settings.
    void Settings(const std::string& address, const std::string& salt = SALT) {
        PlatformSettings::SetCurrent(
            PlatformSettings::FromText(R"({"saveCipherKey": "Cv8kQ2pZ", "salts": {"communityEvents": ")" + salt +
                                       R"("}, "services": {"communityEvents": ")" + address + R"("}})"));
    }
    // The server gets a function that reads the fixture's `event` when called, not a copy of it. A
    // test can therefore put another event in the field, and the server will see that one.
    void Rebuild() {
        KivoCommunityEventServerConfiguration config;
        server = std::make_unique<KivoCommunityEventServerManager>(
            config, [this] { return event; }, nullptr);
    }
    bool Pump(const std::function<bool()>& done) { return PumpUntil(done, 30); }
    // Signs a request that raises stat 1 by the given amount; 0 just asks for the total. A map
    // loses the order of the parameters but makes it easy to look one up or to alter it after
    // signing.
    std::map<std::string, std::string> Query(int statIncrease) {
        std::map<std::string, std::string> query;
        for (auto& [name, value] : server->GetRequestParams(*event, {{1, statIncrease}})) query[name] = value;
        return query;
    }

    Shared<KivoCommunityEventData> event;
    // Declared after `event` and so destroyed before it, while the event its getter returns still
    // exists.
    std::unique_ptr<KivoCommunityEventServerManager> server;
};

TEST_F(CommunityServerTest, ARequestCarriesNineParametersSignedOverItsValuesInNameOrder) {
    auto params = server->GetRequestParams(*event, {{1, 1}});
    std::vector<std::string> names;
    for (auto& [name, value] : params) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"v", "g", "e", "p", "sd", "ed", "s[0]", "sv[0]", "signature"}));
    auto query = Query(1);
    EXPECT_EQ(query["p"], "android");
    EXPECT_EQ(query["sd"], "2024-05-01");
    // The eight values before the signature, sorted by name, are e 12, ed 2024-05-08, g 1, p
    // android, s[0] 1, sd 2024-05-01, sv[0] 1 and v 0. They are joined without separators and the
    // salt follows at the end, so a change in the order of names changes the hash.
    EXPECT_EQ(query["signature"], KivoUtil::CalcMD5(std::string("122024-05-081android12024-05-0110") + SALT));
    event->eventDefinition->usesSharedPlatform = true;
    EXPECT_EQ(Query(0)["p"], "both");
}

TEST_F(CommunityServerTest, TheStandInAddsSignedValuesKeepsTotalsAndRefusesForgeries) {
    auto answer = [](const std::map<std::string, std::string>& query) {
        return ServerResponseContent::Read(KivoCommunityEventLocalService::Reply(query).body);
    };
    EXPECT_EQ(answer(Query(2))->GetStatValue(1), 2);
    EXPECT_EQ(answer(Query(3))->GetStatValue(1), 5);
    EXPECT_EQ(answer(Query(0))->GetStatValue(1), 5);
    // Signed for 100 and then changed to 1000, so the signature no longer fits the values. The
    // refusal must also leave the total alone, which is why it is asked for again and is still 5.
    auto forged = Query(100);
    forged["sv[0]"] = "1000";
    auto refusal = KivoCommunityEventLocalService::Reply(forged).body;
    EXPECT_EQ(refusal, R"({"success":false,"payload":"bad signature"})");
    EXPECT_FALSE(ServerResponseContent::Read(refusal));
    EXPECT_EQ(answer(Query(0))->GetStatValue(1), 5);
    // Another event's total is its own.
    event->eventDefinition->serverEventId = 13;
    EXPECT_EQ(answer(Query(1))->GetStatValue(1), 1);
}

// A total the data folder could not take was answered all the same, and the next answer fell below it.
TEST_F(CommunityServerTest, TheStandInRefusesAValueItCouldNotKeep) {
    auto reply = [](const std::map<std::string, std::string>& query) {
        return KivoCommunityEventLocalService::Reply(query);
    };
    ASSERT_EQ(ServerResponseContent::Read(reply(Query(2)).body)->GetStatValue(1), 2);
    Files& files = *Files::current();
    const std::string totals = KivoCommunityEventLocalService::TOTALS_FILE;
    const std::string kept = *files.Read(totals);
    // A folder in the file's place: nothing can be written there.
    files.Delete(totals);
    ASSERT_TRUE(files.CreateFolder(totals + "/inside"));
    {
        ExpectErrors failed("cannot replace");
        auto answer = reply(Query(3));
        EXPECT_EQ(answer.status, 500);
        EXPECT_FALSE(ServerResponseContent::Read(answer.body));
    }
    files.Delete(totals);
    ASSERT_TRUE(files.Write(totals, kept));
    // The total goes from 2 to 3. Had the refused 3 been remembered somewhere, the answer would
    // now be 6.
    EXPECT_EQ(ServerResponseContent::Read(reply(Query(1)).body)->GetStatValue(1), 3);
}

TEST_F(CommunityServerTest, TheCachedTotalOnlyRises) {
    event->serverData.cachedCommunityProgress = 1000;
    // `id` is 1 in both kinds of reply and only stat_id changes, so the value has to be found by
    // stat_id. The doubled braces are how the format string writes a single one.
    auto reply = [](int stat, int value) {
        return *ServerResponseContent::Read(
            Format(R"({{"success":true,"payload":{{"event_obj":{{"stats":[{{"id":1,"stat_id":{0},"value":{1}}}]}}}}}})",
                   stat, value));
    };
    // 950 is below the cached 1000, and the 5000 belongs to stat 2 while stat 1 is wanted, so
    // neither is taken. 1200 for stat 1 is higher and replaces the total.
    EXPECT_FALSE(KivoCommunityEventServerManager::UpdateCachedServerValues(reply(1, 950), *event, 1));
    EXPECT_FALSE(KivoCommunityEventServerManager::UpdateCachedServerValues(reply(2, 5000), *event, 1));
    EXPECT_EQ(event->serverData.cachedCommunityProgress, 1000);
    EXPECT_TRUE(KivoCommunityEventServerManager::UpdateCachedServerValues(reply(1, 1200), *event, 1));
    EXPECT_EQ(event->serverData.cachedCommunityProgress, 1200);
}

TEST_F(CommunityServerTest, PostsThroughTheStandInAndNothingBeforeTheEventIsPlayableOrWithoutASalt) {
    if (Application::internetReachability() == NetworkReachability::NotReachable) GTEST_SKIP() << "no network here";
    // Empty until the callback has run, which tells "no answer yet" apart from an answer of false.
    std::optional<bool> taken;
    server->PostStatsToCommunity(event, 1, [&](bool t) { taken = t; });
    ASSERT_TRUE(Pump([&] { return taken.has_value(); }));
    EXPECT_TRUE(*taken);
    EXPECT_EQ(event->serverData.cachedCommunityProgress, 1);

    Settings("local://community", "");
    Rebuild();
    taken.reset();
    server->PostStatsToCommunity(event, 1, [&](bool t) { taken = t; });
    ASSERT_TRUE(Pump([&] { return taken.has_value(); }));
    EXPECT_FALSE(*taken);

    auto early = MakeShared<KivoCommunityEventData>();
    // Shares the definition with the playable event, so the status is the one thing that can make
    // the difference.
    early->SetTimedEventDefinition(event->eventDefinition);
    early->currentEventStatus = KivoTimedEventStatus::BeforePlayable;
    event = early;
    Settings("local://community");
    Rebuild();
    taken.reset();
    server->PostStatsToCommunity(event, 1, [&](bool t) { taken = t; });
    // Checked without pumping: for an event that isn't playable yet, the callback runs before
    // PostStatsToCommunity returns.
    EXPECT_EQ(taken, false);
    server->DoUpdate({});
    EXPECT_FALSE(server->didMakeAtLeastOneUpdateValuesRequest);
}

TEST_F(CommunityServerTest, TotalRequestsCycleAndATimeOutShortensTheWait) {
    if (Application::internetReachability() == NetworkReachability::NotReachable) GTEST_SKIP() << "no network here";
    // Guards `release`, `seen` and `mode`, which the server's thread and the test both use. These
    // are declared before the loopback server, whose handler holds references to them, and so they
    // outlive it.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<std::string> seen;
    std::string mode = "slow";
    auto letGo = [&] {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    };
    LoopbackServer loopback([&](httplib::Server& s) {
        s.set_keep_alive_max_count(1);  // no idle connection holds the server's stop
        s.Get("/community", [&](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex);
            seen.push_back(req.get_param_value("sv[0]"));
            // Copied while the lock is held, so the rest of the handler works with one mode even
            // if the test changes it meanwhile. The wait below gives the lock up while it sleeps,
            // so the test can still count requests and change the mode.
            std::string now = mode;
            // The slow answer comes only once the test has seen the time-out, however long that takes.
            if (now == "slow") released.wait_for(lock, std::chrono::seconds(60), [&] { return release; });
            lock.unlock();
            if (now == "broken") {
                // The body is a valid reply with 99, more than the 40 cached by then. If the
                // status were ignored, the total would rise, and the test would notice.
                res.status = 500;
                res.set_content(R"({"success":true,"payload":{"event_obj":{"stats":[{"stat_id":1,"value":99}]}}})",
                                "application/json");
                return;
            }
            if (now == "garbage") return res.set_content("<html>", "text/html");
            res.set_content(R"({"success":true,"payload":{"event_obj":{"stats":[{"stat_id":1,"value":40}]}}})",
                            "application/json");
        });
    });
    // Also when an assertion ends the test early: the server stops only once its handlers return.
    struct AtEnd {
        std::function<void()> run;
        ~AtEnd() { run(); }
    } atEnd{letGo};
    Settings(loopback.Url("/community"));
    KivoCommunityEventServerConfiguration config;
    config.timeOutSeconds = 1;
    server = std::make_unique<KivoCommunityEventServerManager>(
        config, [this] { return event; }, nullptr);
    auto count = [&] {
        std::lock_guard lock(mutex);
        return seen.size();
    };

    server->DoUpdate({});
    EXPECT_TRUE(server->isUpdateValuesRequestActive);
    server->DoUpdate({});  // one total request at a time
    ASSERT_TRUE(Pump([&] { return !server->isUpdateValuesRequestActive; }));
    EXPECT_TRUE(server->didLastUpdateValuesTimeout);
    EXPECT_EQ(count(), 1u);
    {
        std::lock_guard lock(mutex);
        mode = "fast";
    }
    letGo();
    // After a time-out the wait is 300 seconds. Nothing is sent at 299, and the next update at 301
    // sends the second request.
    clock_->SetUtcNow(clock_->UtcNow().AddSeconds(299));
    server->DoUpdate({});
    EXPECT_FALSE(server->isUpdateValuesRequestActive);
    clock_->SetUtcNow(clock_->UtcNow().AddSeconds(2));
    server->DoUpdate({});
    ASSERT_TRUE(Pump([&] { return !server->isUpdateValuesRequestActive; }));
    EXPECT_EQ(event->serverData.cachedCommunityProgress, 40);
    EXPECT_FALSE(server->didLastUpdateValuesTimeout);
    // Completed once: back to the hour.
    clock_->SetUtcNow(clock_->UtcNow().AddSeconds(600));
    server->DoUpdate({});
    EXPECT_FALSE(server->isUpdateValuesRequestActive);

    // A refusal status and an unreadable reply change nothing.
    for (const char* bad : {"broken", "garbage"}) {
        {
            std::lock_guard lock(mutex);
            mode = bad;
        }
        if (std::string(bad) == "garbage") ExpectError("Community Event | Unable to deserialize server JSON");
        std::optional<bool> taken;
        server->PostStatsToCommunity(event, 1, [&](bool t) { taken = t; });
        ASSERT_TRUE(Pump([&] { return taken.has_value(); })) << bad;
        EXPECT_FALSE(*taken) << bad;
        EXPECT_EQ(event->serverData.cachedCommunityProgress, 40) << bad;
    }
    // The last request was a post, and it carried its increase of 1 in sv[0].
    EXPECT_EQ(seen.back(), "1");
}

// A request at 01:50 summer time, a quarter of an hour before London's clocks, gone back, read 01:05:
// a quarter of an hour has passed, not three quarters fewer than none, here and after a restart, so
// the next total is not held back an hour.
TEST(CommunityServerData, TheTimeSinceTheLastRequestIsRealAcrossTheClocksGoingBack) {
    // 00:50 UTC is 01:50 in summer time, and 15 minutes later the local clock reads 01:05.
    // Subtracting local times would give -2700 seconds; the real distance is 900.
    auto zone = SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 50, 0, DateTimeKind::Utc));
    Clock::Set(zone);
    KivoCommunityEventServerData data;
    data.DidMakeServerRequest();
    KivoDictionaryStorage store;
    // Saved before the clock moves, so the loaded copy has to work out the 900 seconds from the
    // stored moment.
    data.SaveEventData(store);
    zone->Advance(TimeSpan::FromMinutes(15));
    KivoCommunityEventServerData loaded;
    loaded.LoadEventData(store);
    EXPECT_DOUBLE_EQ(data.GetSecondsSinceLastRequest(), 900);
    EXPECT_DOUBLE_EQ(loaded.GetSecondsSinceLastRequest(), 900);
    // This test has no fixture to tidy up after it, so it takes its clock off itself.
    Clock::Set(nullptr);
}

TEST_F(CommunityServerTest, WithoutASaltTheEveryFrameAttemptWarnsOnceAndSendsNothing) {
    if (Application::internetReachability() == NetworkReachability::NotReachable) GTEST_SKIP() << "no network here";
    Settings("local://community", "");
    Rebuild();
    std::vector<std::string> warnings;
    auto listener =
        Delegate<void(const std::string&)>::Unowned([&warnings](const std::string& t) { warnings.push_back(t); });
    KivoLogger::onWarningLogged.Add(listener);
    for (int frame = 0; frame < 100; ++frame) server->DoUpdate({});
    // The listener writes to a local vector, so it must be removed before the test ends; otherwise
    // a later warning would reach a vector that is gone.
    KivoLogger::onWarningLogged.Remove(listener);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(server->didMakeAtLeastOneUpdateValuesRequest);
    // An attempt that sends nothing isn't recorded as a request, so it doesn't start the wait for
    // the next one.
    EXPECT_EQ(event->serverData.lastRequestTime, DateTime::MinValue);
}

}  // namespace
