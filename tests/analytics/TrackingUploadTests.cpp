/*
 * Drives the tracking uploader against HTTP servers on the loopback address. Events join a queue,
 * Upload() posts what is queued as one batch, and a test pumps until the request is over before it
 * reads the counters or the bodies the server kept. Retry pauses run on the fixture's clock_, so a
 * test passes them by advancing it instead of waiting. Two tests go through QNESManager and the
 * installed plugins; the others own a DesktopTrackingUploader. Unsent events also lie in
 * QUEUE_FILE, which is how they pass from one uploader to the next.
 */
#include "../services/net/ServicesTestSupport.h"
#include "analytics/qnes/QNESManager.h"
#include "platform/DesktopPlugins.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "platform/analytics/DesktopTrackingUploader.h"

#include <mutex>

#include "engine/host/Files.h"

namespace {

// A tracking endpoint that answers each post with the next scripted status (200 once the script
// is used up) and keeps every body it was sent.
class TrackingServer {
  public:
    explicit TrackingServer(std::vector<int> statuses) : statuses_(std::move(statuses)) {}
    // Returns a copy made under the lock, because the server's handler may add a body on another
    // thread while the test reads.
    std::vector<JsonValue> bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    size_t count() {
        std::lock_guard lock(mutex_);
        return bodies_.size();
    }
    // Url() is the full address an uploader takes. Host() leaves the path off for
    // QNESManager::endpointHost, yet the post still has to arrive at the path registered below.
    std::string Url() const { return server.Url("/tracking-td/v2"); }
    std::string Host() const { return server.Url(); }

  private:
    std::mutex mutex_;
    std::vector<int> statuses_;
    std::vector<JsonValue> bodies_;

  public:
    // Declared after the mutex and the vectors its handler uses, so it is built after them and
    // destroyed before them. Moved further up, a late request could touch members that are already
    // gone.
    LoopbackServer server{[this](httplib::Server& s) {
        s.Post("/tracking-td/v2", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            bodies_.push_back(JsonValue::Parse(req.body));
            // The body is already stored, so the size is the number of this post counted from 1.
            // With {503, 200, 400, 200} the third post reads index 2 and gets 400; a fifth finds
            // no entry and gets 200.
            res.status = statuses_.size() >= bodies_.size() ? statuses_[bodies_.size() - 1] : 200;
            res.set_content("{}", "application/json");
        });
    }};
};

JsonValue Event(const std::string& name) {
    JsonValue::Object o;
    o.emplace_back("qnes_session_event", name);
    return JsonValue(std::move(o));
}

std::vector<std::string> Names(const JsonValue& body) {
    std::vector<std::string> out;
    for (auto& e : body["events"].array()) out.push_back(e["qnes_session_event"].AsString());
    return out;
}

// The server outlives the test's HTTP client, so that closing it waits on no open connection.
class TrackingUploadTest : public ServicesTest {
  protected:
    // emplace builds the server in place, as its mutex and the captured this rule out a move. A
    // second call would destroy the first server, and with it the reference returned earlier.
    TrackingServer& Serve(std::vector<int> statuses) { return server.emplace(std::move(statuses)); }
    std::optional<TrackingServer> server;
};

TEST_F(TrackingUploadTest, TheTrackingServiceEventsReachAConfiguredEndpointInOrder) {
    TrackingServer& endpoint = Serve({});
    // Keeps the local record in memory for the captured() check below. The switch outlasts the
    // test, so it is turned off again at the end.
    DesktopAnalyticsLog::CaptureForTests(true);
    DesktopPlugins::Install();
    DesktopAnalyticsPlugins::Install();
    QNESManager::endpointHost = endpoint.Host();
    auto& qnes = QNESManager::instance();
    qnes.Initialize("corvane", true);
    for (const char* name : {"Game dealt", "Game won"}) {
        AnalyticsEvent event;
        event.Set("qnes_session_event", std::string(name));
        event.Set("parameter_round", int32_t{3});
        qnes.AddEvent(event);
    }
    qnes.UploadEvents();
    // Two events were added but a single post is awaited: they must travel together in one body.
    ASSERT_TRUE(PumpUntil([&] { return endpoint.count() == 1; }));
    JsonValue body = endpoint.bodies()[0];
    EXPECT_EQ(body["database"].AsString(), "database");
    EXPECT_EQ(body["table"].AsString(), "engine_events");
    EXPECT_EQ(Names(body), (std::vector<std::string>{"Game dealt", "Game won"}));
    EXPECT_EQ(body["events"][0]["parameter_round"].AsInt(), 3);
    // The local record is kept as well.
    EXPECT_NE(DesktopAnalyticsLog::captured().find("\"service\":\"qnes\""), std::string::npos);
    DesktopAnalyticsLog::CaptureForTests(false);
}

TEST_F(TrackingUploadTest, AFailedBatchIsRetriedAfterAPauseAndARefusedOneIsDropped) {
    // One status for each expected post: 503 fails the first batch, 200 accepts its retry, 400
    // refuses "bad" and 200 accepts "after".
    TrackingServer& endpoint = Serve({503, 200, 400, 200});
    DesktopTrackingUploader uploader;
    uploader.SetEndpoint(endpoint.Url());
    uploader.Add(Event("a"));
    uploader.Add(Event("b"));
    uploader.Upload();
    ASSERT_TRUE(PumpUntil([&] { return !uploader.sending(); }));
    // A 503 counts as a failure that may pass, so both events stay queued.
    EXPECT_EQ(uploader.queued(), 2u);
    EXPECT_EQ(uploader.failures(), 1);
    uploader.Upload();  // the pause still runs: nothing is sent
    EXPECT_FALSE(uploader.sending());
    // Advances by exactly the first pause, so an upload must be allowed at the very moment the
    // pause ends, not just after it.
    clock_->AdvanceSeconds(DesktopTrackingUploader::FIRST_RETRY_SECONDS);
    uploader.Upload();
    // Both conditions are needed. The server counts a post before its answer gets back, so the
    // count alone could be right while the uploader is still sending and its queue not yet
    // settled.
    ASSERT_TRUE(PumpUntil([&] { return !uploader.sending() && endpoint.count() == 2; }));
    EXPECT_EQ(uploader.queued(), 0u);
    EXPECT_EQ(Names(endpoint.bodies()[1]), (std::vector<std::string>{"a", "b"}));

    uploader.Add(Event("bad"));
    uploader.Upload();
    ASSERT_TRUE(PumpUntil([&] { return !uploader.sending() && endpoint.count() == 3; }));
    EXPECT_EQ(uploader.queued(), 0u);
    // A 400 is final: the event leaves the queue and is counted as dropped instead of being tried
    // again.
    EXPECT_EQ(uploader.dropped(), 1u);
    uploader.Add(Event("after"));
    uploader.Upload();  // a refusal sets no pause
    ASSERT_TRUE(PumpUntil([&] { return !uploader.sending() && endpoint.count() == 4; }));
    EXPECT_EQ(Names(endpoint.bodies()[3]), std::vector<std::string>{"after"});
}

TEST_F(TrackingUploadTest, ARefusedConnectionKeepsTheEventsAndThePauseGrows) {
    std::string url;
    {
        // The server lives just long enough to give out an address. Once the block ends nothing
        // listens there, so connections are refused.
        TrackingServer gone({});
        url = gone.Url();
    }
    DesktopTrackingUploader uploader;
    uploader.SetEndpoint(url);
    uploader.Add(Event("kept"));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        uploader.Upload();
        ASSERT_TRUE(PumpUntil([&] { return !uploader.sending(); }));
        EXPECT_EQ(uploader.failures(), attempt);
        // The pause doubles with each failure in a row: the shift gives factors 1, 2 and 4 for
        // attempts 1, 2 and 3.
        EXPECT_DOUBLE_EQ(uploader.retryAt() - clock_->RealtimeSeconds(),
                         DesktopTrackingUploader::FIRST_RETRY_SECONDS * (1 << (attempt - 1)));
        // Moves the clock right up to retryAt. Any less and the next Upload() would send nothing,
        // leaving failures() one short of attempt.
        clock_->AdvanceSeconds(uploader.retryAt() - clock_->RealtimeSeconds());
    }
    // Three failed tries must neither lose the event nor queue it again.
    EXPECT_EQ(uploader.queued(), 1u);
}

TEST_F(TrackingUploadTest, ASlowEndpointTimesOutAndTheBatchWaitsForAnotherTry) {
    LoopbackServer slow{[](httplib::Server& s) {
        s.Post("/tracking-td/v2", [](const httplib::Request&, httplib::Response& res) {
            // Sleeps 1.5 s, five times the 0.3 s timeout set below, so the client gives up well
            // before the answer comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("{}", "application/json");
        });
    }};
    DesktopTrackingUploader uploader;
    uploader.timeoutSeconds = 0.3;
    uploader.SetEndpoint(slow.Url("/tracking-td/v2"));
    uploader.Add(Event("late"));
    uploader.Upload();
    ASSERT_TRUE(PumpUntil([&] { return !uploader.sending(); }));
    EXPECT_EQ(uploader.failures(), 1);
    EXPECT_EQ(uploader.queued(), 1u);
    // This server is a local and closes before the fixture does, so the client is shut down first;
    // otherwise closing could wait on its open connection.
    Http::Shutdown();
}

TEST_F(TrackingUploadTest, EventsLeftWaitingAreSentByTheNextRun) {
    std::string gone;
    {
        TrackingServer closed({});
        gone = closed.Url();
    }
    {
        // Stands for the earlier run. It ends with the block, so the file is all that carries
        // "one" and "two" over.
        DesktopTrackingUploader first;
        first.SetEndpoint(gone);
        first.Add(Event("one"));
        first.Add(Event("two"));
        first.Upload();
        ASSERT_TRUE(PumpUntil([&] { return !first.sending(); }));
    }
    ASSERT_TRUE(Files::current()->Exists(DesktopTrackingUploader::QUEUE_FILE));
    // Adds a half-written record, as a run stopped in mid-write would leave. The next uploader has
    // to skip it and still read the whole ones before it.
    Files::current()->Append(DesktopTrackingUploader::QUEUE_FILE, "{\"cut short");
    TrackingServer& endpoint = Serve({});
    DesktopTrackingUploader next;
    next.SetEndpoint(endpoint.Url());
    next.Add(Event("three"));
    next.Upload();
    ASSERT_TRUE(PumpUntil([&] { return !next.sending() && endpoint.count() == 1; }));
    // Events from the file go ahead of the new one, so the order holds across runs.
    EXPECT_EQ(Names(endpoint.bodies()[0]), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(Files::current()->Exists(DesktopTrackingUploader::QUEUE_FILE));
}

// A player who has their data deleted while tracked events wait for a lost connection: none of
// them is tried again, in this run or the next.
TEST_F(TrackingUploadTest, EventsWaitingWhenTheDataIsDeletedAreNeverSent) {
    std::string gone;
    {
        TrackingServer closed({});
        gone = closed.Host();
    }
    DesktopAnalyticsLog::CaptureForTests(true);
    DesktopPlugins::Install();
    DesktopAnalyticsPlugins::Install();
    QNESManager::endpointHost = gone;
    auto& qnes = QNESManager::instance();
    qnes.Initialize("corvane", true);
    AnalyticsEvent event;
    event.Set("qnes_session_event", std::string("Game dealt"));
    qnes.AddEvent(event);
    qnes.UploadEvents();
    // The uploader behind the plugin is out of reach here, so the test waits for the HTTP layer to
    // fall idle instead of asking sending().
    ASSERT_TRUE(PumpUntil([&] { return Http::activeCount() == 0; }));
    ASSERT_TRUE(Files::current()->Exists(DesktopTrackingUploader::QUEUE_FILE));

    DesktopAnalyticsLog::DeleteLogs();
    EXPECT_FALSE(Files::current()->Exists(DesktopTrackingUploader::QUEUE_FILE));
    // Passes the longest possible pause, so that a pause still running cannot be the reason
    // nothing is sent.
    clock_->AdvanceSeconds(DesktopTrackingUploader::MAX_RETRY_SECONDS);
    qnes.UploadEvents();
    // Checked straight after UploadEvents() with no pumping: a request that had started would
    // still be counted.
    EXPECT_EQ(Http::activeCount(), 0);
    EXPECT_FALSE(Files::current()->Exists(DesktopTrackingUploader::QUEUE_FILE));
    DesktopAnalyticsLog::CaptureForTests(false);
}

TEST_F(TrackingUploadTest, WithoutAWebAddressNothingIsSentOrKept) {
    DesktopTrackingUploader uploader;
    for (const char* address : {"", "/tracking-td/v2", "file:///tmp/x", "local://tracking"}) {
        uploader.SetEndpoint(address);
        EXPECT_FALSE(uploader.active()) << address;
    }
    // The uploader still holds the last address of the loop, which is not a web address, so Add()
    // must not even queue the event.
    uploader.Add(Event("x"));
    uploader.Upload();
    EXPECT_EQ(uploader.queued(), 0u);
    EXPECT_EQ(Http::activeCount(), 0);
}

}  // namespace
