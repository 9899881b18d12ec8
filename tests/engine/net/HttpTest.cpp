#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/net/Http.h"
#include "engine/net/MainThread.h"
#include "support/Testing.h"
#include "support/ThreadSleeps.h"

namespace {
/// A loopback server on a free port, serving on its own thread.
class LoopbackServer {
  public:
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", req.get_header_value("X-Token"));
            res.set_content("hi there", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_content(req.body, "application/json");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300000, 'x'), "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The server says it runs before its pool of threads is made: one request answered shows the
        // pool there, so that a test counting the threads a request starts does not count the pool's.
        AskOnce();
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  private:
    // A plain request over a socket of its own, read to its end (the engine's client would start its
    // own worker; the library's client is built here with other options than in the engine).
    void AskOnce() const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const char ask[] = "GET /hello HTTP/1.0\r\nConnection: close\r\n\r\n";
            if (::send(fd, ask, sizeof ask - 1, 0) > 0) {
                char buffer[512];
                while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
                }
            }
        }
        if (fd >= 0) ::close(fd);
    }
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

/// Ticks the main-thread queue until `done` or a few seconds pass.
template <class F>
bool PumpUntil(F done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct Result {
    bool called = false;
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
    Http::Done Sink() {
        return Http::Done::Unowned([this](const HttpResponse& r) {
            called = true;
            ++calls;
            response = r;
            thread = std::this_thread::get_id();
        });
    }
};

}  // namespace

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override { MainThread::SetMainThread(); }
    void TearDown() override {
        Http::Shutdown();
        MainThread::RunPending();
    }
    LoopbackServer server;
};

TEST_F(HttpTest, CompletesOnTheMainThreadAtItsTick) {
    Result r;
    HttpRequest req;
    req.url = server.Url("/hello");
    req.headers = {{"X-Token", "abc"}};
    auto call = Http::Send(req, r.Sink());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(r.called) << "completion ran outside the main thread's tick";
    ASSERT_TRUE(PumpUntil([&] { return r.called; }));
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_TRUE(r.response.ok());
    EXPECT_EQ(r.response.status, 200);
    EXPECT_EQ(r.response.body, "hi there");
    EXPECT_EQ(r.response.Header("x-echo"), "abc");
    EXPECT_TRUE(call->isDone());
}

TEST_F(HttpTest, AWorkerLeftIdleTakesTheNextRequestAtOnce) {
    for (int n = 0; n < 3; ++n) {
        Result r;
        HttpRequest req;
        req.url = server.Url("/hello");
        Http::Send(req, r.Sink());
        ASSERT_TRUE(PumpUntil([&] { return r.called; }, 2)) << "request " << n;
        EXPECT_EQ(r.response.body, "hi there");
        // Idle past any spacing of its own between two requests.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

TEST_F(HttpTest, TheWorkerSleepsWhileAnAnswerIsAwaited) {
    auto before = SleepsByThread();
    Result r;
    HttpRequest req;
    req.url = server.Url("/slow");
    Http::Send(req, r.Sink());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The worker is the thread that the request started and that is still there.
    auto started = ThreadsStartedSince(before);
    if (started.size() != 1u) {
        ADD_FAILURE() << started.size() << " threads started for one request";
        // The answer still comes to `r`, which must outlive it.
        PumpUntil([&] { return r.called; });
        return;
    }
    const int worker = started.begin()->first;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // Nothing comes from the server in that second: a worker that turned over on a timer of its
    // own would have woken several times.
    EXPECT_LE(SleepsByThread()[worker] - started.begin()->second, 2);
    ASSERT_TRUE(PumpUntil([&] { return r.called; }));
    EXPECT_EQ(r.response.body, "late");
}

TEST_F(HttpTest, PostsABodyAndReportsStatuses) {
    Result post, missing;
    HttpRequest req;
    req.method = "POST";
    req.url = server.Url("/echo");
    req.body = R"({"a":1})";
    req.headers = {{"Content-Type", "application/json"}};
    Http::Send(req, post.Sink());
    HttpRequest get;
    get.url = server.Url("/missing");
    Http::Send(get, missing.Sink());
    ASSERT_TRUE(PumpUntil([&] { return post.called && missing.called; }));
    EXPECT_EQ(post.response.status, 201);
    EXPECT_EQ(post.response.body, R"({"a":1})");
    EXPECT_EQ(missing.response.error, HttpError::None);
    EXPECT_EQ(missing.response.status, 404);
    EXPECT_FALSE(missing.response.ok());
}

TEST_F(HttpTest, ReportsProgressBeforeCompletion) {
    Result r;
    uint64_t lastSeen = 0, total = 0;
    int reports = 0;
    HttpRequest req;
    req.url = server.Url("/big");
    Http::Send(req, r.Sink(), Http::Progress::Unowned([&](uint64_t got, uint64_t all) {
                   EXPECT_FALSE(r.called) << "progress after completion";
                   EXPECT_GE(got, lastSeen);
                   lastSeen = got;
                   total = all;
                   ++reports;
               }));
    ASSERT_TRUE(PumpUntil([&] { return r.called; }));
    EXPECT_EQ(r.response.body.size(), 300000u);
    EXPECT_GE(reports, 1);
    EXPECT_EQ(total, 300000u);
}

TEST_F(HttpTest, TimesOutAbortsAndFailsToConnect) {
    Result timedOut, aborted, refused;
    HttpRequest slow;
    slow.url = server.Url("/slow");
    slow.timeoutSeconds = 0.2;
    Http::Send(slow, timedOut.Sink());
    HttpRequest slow2;
    slow2.url = server.Url("/slow");
    auto call = Http::Send(slow2, aborted.Sink());
    HttpRequest nowhere;
    nowhere.url = "http://127.0.0.1:1/";
    Http::Send(nowhere, refused.Sink());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    call->Abort();
    ASSERT_TRUE(PumpUntil([&] { return timedOut.called && aborted.called && refused.called; }));
    EXPECT_EQ(timedOut.response.error, HttpError::Timeout);
    EXPECT_EQ(aborted.response.error, HttpError::Aborted);
    EXPECT_EQ(refused.response.error, HttpError::Connection);
    // Each callback ran once, also after the slow server finally answers.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MainThread::RunPending();
    EXPECT_EQ(aborted.calls, 1);
}

// A transfer ended by the shutdown whose answer is dropped unrun, as at the app's end: callbacks that
// hold their own call (as a caller keeping its request does) are let go with it, not kept by it.
TEST_F(HttpTest, AnAnswerDroppedAtTheEndLetsItsCallbacksGo) {
    struct Holder {
        Shared<HttpCall> call;
    };
    auto holder = std::make_shared<Holder>();
    std::weak_ptr<Holder> seen = holder;
    HttpRequest slow;
    slow.url = server.Url("/slow");
    holder->call = Http::Send(slow, Http::Done::Unowned([holder](const HttpResponse&) {}),
                              Http::Progress::Unowned([holder](uint64_t, uint64_t) {}));
    holder.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Http::Shutdown();
    MainThread::Clear();
    EXPECT_TRUE(seen.expired()) << "the call and its callbacks keep each other";
}

TEST_F(HttpTest, CallbacksOfDeadOwnersAreSkippedAndHeadersCannotInject) {
    struct Owner : Lifetime {
        int calls = 0;
    };
    auto owner = std::make_unique<Owner>();
    Owner* raw = owner.get();
    int* calls = &raw->calls;
    HttpRequest req;
    req.url = server.Url("/hello");
    Http::Send(req, Http::Done(raw, [calls](const HttpResponse&) { ++*calls; }));
    owner.reset();
    Result bad;
    HttpRequest inject;
    inject.url = server.Url("/hello");
    inject.headers = {{"X-Token", "a\r\nX-Admin: 1"}};
    Http::Send(inject, bad.Sink());
    ASSERT_TRUE(PumpUntil([&] { return bad.called && Http::activeCount() == 0; }));
    MainThread::RunPending();
    EXPECT_EQ(bad.response.error, HttpError::Other);
    EXPECT_NE(bad.response.errorText.find("invalid header"), std::string::npos);
}

TEST(MainThread, RunsPostedJobsInOrderAndSurvivesAThrow) {
    std::vector<int> seen;
    std::thread t([&] {
        for (int i = 0; i < 3; ++i) MainThread::Post([&seen, i] { seen.push_back(i); });
    });
    t.join();
    MainThread::Post([] { throw std::runtime_error("boom"); });
    MainThread::Post([&] { seen.push_back(9); });
    ExpectError("boom");
    EXPECT_EQ(MainThread::RunPending(), 5);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 9}));
}
