/*
 * These tests drive WebSocket against a real libwebsockets server in the same process, and against
 * listeners and name servers that never answer. The socket works on a thread of its own, but its
 * callbacks and state changes reach the test only when MainThread::RunPending runs, so the tests
 * wait by pumping that queue until a condition holds. Events gathers what was reported, and the
 * tests then check both what came and that nothing more follows. The lookup tests run in forked
 * children, because they change the network and the resolver's configuration for the whole
 * process, and they answer through exit codes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libwebsockets.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Lifetime.h"
#include "engine/net/MainThread.h"
#include "engine/net/WebSocket.h"
#include "support/Testing.h"
#include "support/ThreadSleeps.h"

namespace {
/// A WebSocket server on 127.0.0.1 and a free port, serving on its own thread. It greets each
/// connection with "hello PATH?QUERY", echoes every message, and obeys two texts: "close CODE
/// REASON" closes with that code, "drop" cuts the TCP link without a close frame.
class LoopbackWebSocketServer {
  public:
    // Port 0 lets the system choose a free port, which is read back once the context exists. If
    // the context cannot be created, port_ stays 0 and no thread starts; the fixture's SetUp turns
    // that into a failed assertion.
    LoopbackWebSocketServer() {
        lws_set_log_level(LLL_ERR, nullptr);
        lws_context_creation_info info;
        std::memset(&info, 0, sizeof info);
        info.port = 0;
        info.iface = "127.0.0.1";
        info.protocols = protocols_;
        info.user = this;
        // Minus one leaves the process's group and user as they are.
        info.gid = gid_t(-1);
        info.uid = uid_t(-1);
        context_ = lws_create_context(&info);
        if (!context_) return;
        port_ = lws_get_vhost_listen_port(lws_get_vhost_by_name(context_, "default"));
        // Started last, because from here on the service thread uses the context, and the port has
        // to be read before that.
        thread_ = std::thread([this] {
            while (!stop_) lws_service(context_, 0);
        });
    }
    ~LoopbackWebSocketServer() {
        // The order matters: the flag is set first, then the cancel wakes lws_service so that the
        // loop sees it. The context may be destroyed only after the join, since the thread uses it
        // until then.
        stop_ = true;
        if (context_) lws_cancel_service(context_);
        if (thread_.joinable()) thread_.join();
        if (context_) lws_context_destroy(context_);
    }
    std::string Url(const std::string& pathAndQuery) const {
        return "ws://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }
    int port() const { return port_; }
    /// The code and reason of the last close frame a client sent.
    std::pair<int, std::string> lastPeerClose() {
        std::lock_guard guard(lock_);
        return peerClose_;
    }

  private:
    // One connection's state: messages waiting to go out, each with its binary flag, and the
    // message being assembled. The callback alone touches it, so it needs no lock, unlike
    // peerClose_. A closeCode of 0 means that no close was asked for.
    struct Session {
        std::deque<std::pair<bool, std::string>> out;
        std::string in;
        int closeCode = 0;
        std::string closeReason;
    };

    static int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
        auto* server = static_cast<LoopbackWebSocketServer*>(lws_context_user(lws_get_context(wsi)));
        // The library hands out raw memory for each connection and runs no C++ constructors on it,
        // so that memory holds just a pointer to a Session made when the connection is established
        // and deleted when it closes.
        auto** slot = static_cast<Session**>(user);
        switch (reason) {
            case LWS_CALLBACK_ESTABLISHED: {
                *slot = new Session;
                char path[256] = {};
                lws_hdr_copy(wsi, path, sizeof path, WSI_TOKEN_GET_URI);
                std::string greeting = std::string("hello ") + path;
                char arg[256];
                // The library stores the query split at each "&", so the loop puts it together
                // again: fragment 0 gets "?" before it and later ones "&", giving
                // "?entityId=e1&matchId=m1".
                for (int i = 0; lws_hdr_copy_fragment(wsi, arg, sizeof arg, WSI_TOKEN_HTTP_URI_ARGS, i) > 0; ++i)
                    greeting += (i ? "&" : "?") + std::string(arg);
                (*slot)->out.push_back({false, greeting});
                lws_callback_on_writable(wsi);
                break;
            }
            case LWS_CALLBACK_RECEIVE: {
                Session& s = **slot;
                // A message may arrive over several calls, either as several frames or as one
                // frame read in pieces. The text is cleared at the first frame and acted on only
                // when the frame is the final one and none of its payload remains.
                if (lws_is_first_fragment(wsi)) s.in.clear();
                s.in.append(static_cast<const char*>(in), len);
                if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) break;
                bool binary = lws_frame_is_binary(wsi);
                if (!binary && s.in == "drop") {
                    ::shutdown(lws_get_socket_fd(wsi), SHUT_RDWR);
                    break;
                }
                if (!binary && s.in.rfind("close ", 0) == 0) {
                    // In "close 4212 room..." the code starts at index 6 and the space is found at
                    // 10, so four characters are read and the reason starts at 11. In "close 1001"
                    // no space is found; the count is then huge, and substr stops at the end of
                    // the text.
                    size_t space = s.in.find(' ', 6);
                    s.closeCode = std::stoi(s.in.substr(6, space - 6));
                    s.closeReason = space == std::string::npos ? "" : s.in.substr(space + 1);
                } else {
                    s.out.push_back({binary, s.in});
                }
                lws_callback_on_writable(wsi);
                break;
            }
            case LWS_CALLBACK_SERVER_WRITEABLE: {
                Session& s = **slot;
                // One message is written per writeable callback, and another callback is requested
                // while anything is left. Queued echoes therefore go out before a requested close,
                // which is reached only once the queue is empty.
                if (!s.out.empty()) {
                    auto [binary, data] = std::move(s.out.front());
                    s.out.pop_front();
                    // lws_write puts the frame header in the LWS_PRE bytes before the payload, so
                    // the buffer must have that room in front.
                    std::vector<unsigned char> buffer(LWS_PRE + data.size());
                    std::memcpy(buffer.data() + LWS_PRE, data.data(), data.size());
                    lws_write(wsi, buffer.data() + LWS_PRE, data.size(), binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
                    if (!s.out.empty() || s.closeCode) lws_callback_on_writable(wsi);
                } else if (s.closeCode) {
                    lws_close_reason(wsi, static_cast<lws_close_status>(s.closeCode),
                                     reinterpret_cast<unsigned char*>(s.closeReason.data()), s.closeReason.size());
                    // A nonzero result tells the library to close the connection, and the close
                    // frame carries the code and reason set just above.
                    return -1;
                }
                break;
            }
            case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: {
                auto* bytes = static_cast<const unsigned char*>(in);
                // The service thread writes this pair while the test's thread reads it through
                // lastPeerClose.
                std::lock_guard guard(server->lock_);
                // A close payload starts with the code, high byte first: 4000 arrives as 0x0f,
                // 0xa0, and (15 << 8) | 160 gives 4000 back. A close frame without a payload is
                // recorded as code 0 and an empty reason.
                server->peerClose_ = {len >= 2 ? (bytes[0] << 8) | bytes[1] : 0,
                                      len > 2 ? std::string(reinterpret_cast<const char*>(bytes) + 2, len - 2) : ""};
                break;
            }
            case LWS_CALLBACK_CLOSED:
                delete *slot;
                *slot = nullptr;
                break;
            default:
                break;
        }
        return 0;
    }

    // The second, empty entry marks the end of the list for the library.
    lws_protocols protocols_[2] = {
        {"loopback-room", &Callback, sizeof(Session*), 0, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    };
    lws_context* context_ = nullptr;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex lock_;
    std::pair<int, std::string> peerClose_;
};

/// What a socket reported, each entry stamped with the thread it ran on.
struct Events : Lifetime {
    // The counts add up over the life of the object, also when one socket connects twice, so a
    // test that reconnects waits for the second open with opens == 2.
    int opens = 0, errors = 0, closes = 0;
    std::vector<WebSocketMessage> messages;
    int closeCode = 0;
    std::string closeReason, error;
    bool offMainThread = false;

    // Each delegate names this object as its owner as well as capturing it, and the tests rely on
    // a delegate falling silent once its owner is destroyed. Attaching replaces the four delegates
    // the socket had.
    void Attach(WebSocket& ws) {
        ws.onOpen = {this, [this] { Seen(), ++opens; }};
        ws.onMessage = {this, [this](const WebSocketMessage& m) { Seen(), messages.push_back(m); }};
        ws.onError = {this, [this](const std::string& e) { Seen(), ++errors, error = e; }};
        ws.onClose = {this, [this](int code, const std::string& reason) {
                          Seen(), ++closes, closeCode = code, closeReason = reason;
                      }};
    }
    void Seen() {
        // Once set, the flag stays set, so one check at the end of a test covers all the callbacks
        // before it.
        if (!MainThread::IsMainThread()) offMainThread = true;
    }
};

/// Ticks the main-thread queue until `done`; the deadline only ends a test that is failing anyway.
template <class F>
bool PumpUntil(F done, double seconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the queue runs, so one that already holds returns at once
    // without delivering anything that is still queued.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
void PumpFor(double seconds) {
    // The condition never holds, so the queue is pumped for the whole time. Tests use this to give
    // an unwanted late callback the chance to show itself.
    PumpUntil([] { return false; }, seconds);
}

/// A port that nothing listens on: bound once, then released.
int ClosedPort() {
    // The address starts with port 0, so bind picks a free one and getsockname reads it back. The
    // socket never listens, and closing it gives the port up, so a connection there is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace

class WebSocketTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The thread running the test becomes the main thread, the one that pumps the queue and
        // that Events::Seen checks against.
        MainThread::SetMainThread();
        ASSERT_GT(server.port(), 0);
    }
    // The test's own sockets are gone by now, so running what they left in the queue keeps it from
    // reaching the next test.
    void TearDown() override { MainThread::RunPending(); }
    LoopbackWebSocketServer server;
};

TEST_F(WebSocketTest, OpensEchoesMessagePackAndClosesWithItsCodeOnTheMainThread) {
    WebSocket ws;
    Events ev;
    ev.Attach(ws);
    ASSERT_TRUE(ws.Connect(server.Url("/room42?entityId=e1&matchId=m1")));
    EXPECT_FALSE(ws.Connect(server.Url("/other"))) << "a second connect while one is under way";
    // The queue is deliberately not pumped here. The server has time to answer, yet the socket
    // must still say Connecting, because its state changes with the tick just as the callbacks do.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(ev.opens, 0) << "a callback ran outside the main thread's tick";
    EXPECT_EQ(ws.state(), WebSocket::State::Connecting);
    EXPECT_FALSE(ws.Send("early"));

    ASSERT_TRUE(PumpUntil([&] { return ev.opens == 1 && !ev.messages.empty(); }));
    EXPECT_TRUE(ws.isOpen());
    EXPECT_FALSE(ev.messages[0].binary);
    EXPECT_EQ(ev.messages[0].data, "hello /room42?entityId=e1&matchId=m1");

    auto body = JsonValue::MakeObject();
    body["roomId"] = "room42";
    body["sessionId"] = "s-1";
    body["now"] = int64_t(1767100000123);
    body["blob"] = std::string(300000, 'q');  // arrives in many pieces
    JsonValue frame = JsonValue::Array{"$joined", body};
    ASSERT_TRUE(ws.Send(frame.ToMsgPack()));
    ASSERT_TRUE(ws.SendText("plain words"));
    // Three messages: the greeting, the binary echo and the text echo. The checks by index below
    // also require the echoes to come in the order they were sent.
    ASSERT_TRUE(PumpUntil([&] { return ev.messages.size() == 3; }));
    EXPECT_TRUE(ev.messages[1].binary);
    auto echoed = JsonValue::TryParseMsgPack(ev.messages[1].data);
    ASSERT_TRUE(echoed);
    EXPECT_EQ(*echoed, frame);
    EXPECT_FALSE(ev.messages[2].binary);
    EXPECT_EQ(ev.messages[2].data, "plain words");

    ws.Close(4000, "leaving");
    // Close changes the state at once, without a tick, and from then on sends are refused although
    // the close frame may not have left yet.
    EXPECT_EQ(ws.state(), WebSocket::State::Closing);
    EXPECT_FALSE(ws.Send("late"));
    ASSERT_TRUE(PumpUntil([&] { return ev.closes == 1; }));
    EXPECT_EQ(ev.closeCode, 4000);
    EXPECT_EQ(ev.closeReason, "leaving");
    // The socket reports its own close once the frame is sent; the server reads it on its own thread.
    ASSERT_TRUE(PumpUntil([&] { return server.lastPeerClose().first != 0; }));
    EXPECT_EQ(server.lastPeerClose(), std::make_pair(4000, std::string("leaving")));
    EXPECT_EQ(ws.state(), WebSocket::State::Closed);
    EXPECT_EQ(ev.errors, 0);
    EXPECT_FALSE(ev.offMainThread);
    // Some more pumping, so that a second close report would be counted.
    PumpFor(0.1);
    EXPECT_EQ(ev.closes, 1);
}

TEST_F(WebSocketTest, AnIdleOpenSocketsWorkerSleeps) {
    // Taken before the socket exists but after the fixture has started its server, so the server's
    // thread is not counted among the new ones.
    auto before = SleepsByThread();
    WebSocket ws;
    Events ev;
    ev.Attach(ws);
    ws.Connect(server.Url("/quiet"));
    ASSERT_TRUE(PumpUntil([&] { return ev.opens == 1 && ev.messages.size() == 1; }));
    auto started = ThreadsStartedSince(before);
    ASSERT_EQ(started.size(), 1u);  // the socket's worker
    // The map goes from thread id to number of sleeps. The count held in started is the baseline
    // subtracted after the quiet second, and a difference of up to two is accepted.
    const int worker = started.begin()->first;
    PumpFor(1);
    // Nothing was sent or received in that second: a worker polling on a short timer would have
    // woken hundreds of times.
    EXPECT_LE(SleepsByThread()[worker] - started.begin()->second, 2);
    // It still wakes for work at once.
    ASSERT_TRUE(ws.SendText("still here"));
    ASSERT_TRUE(PumpUntil([&] { return ev.messages.size() == 2; }));
    EXPECT_EQ(ev.messages[1].data, "still here");
}

TEST_F(WebSocketTest, ReportsThePeersCloseAndADropWithoutACloseFrame) {
    struct Case {
        const char* command;
        int code;
        const char* reason;
    } cases[] = {
        {"close 4212 room \"r9\" not found", 4212, "room \"r9\" not found"},
        {"close 1001", 1001, ""},
        {"drop", WebSocket::AbnormalCode, ""},
    };
    // Losing a connection that had opened is reported as a close and not as an error, even for
    // "drop", where no close frame arrives and the code is WebSocket::AbnormalCode.
    for (const auto& c : cases) {
        WebSocket ws;
        Events ev;
        ev.Attach(ws);
        ws.Connect(server.Url("/r9"));
        ASSERT_TRUE(PumpUntil([&] { return ev.opens == 1; })) << c.command;
        // Sent as text, because the server echoes a binary message even if it spells a command.
        ws.SendText(c.command);
        ASSERT_TRUE(PumpUntil([&] { return ev.closes == 1; })) << c.command;
        EXPECT_EQ(ev.closeCode, c.code) << c.command;
        EXPECT_EQ(ev.closeReason, c.reason) << c.command;
        EXPECT_EQ(ev.errors, 0) << c.command;
        EXPECT_EQ(ws.state(), WebSocket::State::Closed);
        EXPECT_FALSE(ev.offMainThread);
        // The same socket connects again once closed.
        ASSERT_TRUE(ws.Connect(server.Url("/again")));
        ASSERT_TRUE(PumpUntil([&] { return ev.opens == 2; })) << c.command;
    }
}

// The error never repeats the address's query, where a room's session key travels.
TEST_F(WebSocketTest, AFailedConnectionReportsAnErrorThen1006) {
    const std::string query = "?entityId=alice&sessionId=s5ec2e7";
    // Three ways to fail: a port where nothing listens, a scheme that is not a WebSocket's
    // although a server is there, and text that is no address at all.
    const std::string cases[] = {
        "ws://127.0.0.1:" + std::to_string(ClosedPort()) + "/room" + query,
        "http://127.0.0.1:" + std::to_string(server.port()) + "/room" + query,
        "not an address" + query,
    };
    for (const auto& url : cases) {
        WebSocket ws(WebSocket::Options{.connectTimeoutSeconds = 3});
        Events ev;
        ev.Attach(ws);
        // Connect accepts even an address it cannot use; the failure comes later through onError
        // and onClose, so callers have one path to handle.
        ASSERT_TRUE(ws.Connect(url));
        ASSERT_TRUE(PumpUntil([&] { return ev.closes == 1; })) << url;
        EXPECT_EQ(ev.opens, 0) << url;
        EXPECT_EQ(ev.errors, 1) << url;
        EXPECT_FALSE(ev.error.empty()) << url;
        EXPECT_EQ(ev.error.find("s5ec2e7"), std::string::npos) << ev.error;
        EXPECT_EQ(ev.closeCode, WebSocket::AbnormalCode) << url;
    }
}

TEST_F(WebSocketTest, AMessageOverTheLimitCloses1009) {
    // The limit applies to what is received: the greeting "hello /big" has 10 bytes and passes,
    // the 5000 bytes go out, and their echo is what breaks the limit.
    WebSocket ws(WebSocket::Options{.maxMessageBytes = 1000});
    Events ev;
    ev.Attach(ws);
    ws.Connect(server.Url("/big"));
    ASSERT_TRUE(PumpUntil([&] { return ev.opens == 1; }));
    ws.Send(std::string(5000, 'z'));
    ASSERT_TRUE(PumpUntil([&] { return ev.closes == 1; }));
    EXPECT_EQ(ev.closeCode, WebSocket::TooBigCode);
    EXPECT_EQ(ev.messages.size(), 1u);  // the greeting only
}

TEST_F(WebSocketTest, ClosingBeforeItOpensDropsTheAttempt) {
    WebSocket ws;
    Events ev;
    ev.Attach(ws);
    ws.Connect(server.Url("/soon"));
    // No tick runs between Connect and Close, so the socket cannot have reported itself open. The
    // code and reason given here are not reported back: without a connection the close carries
    // AbnormalCode, and since the caller asked for it there is no error.
    ws.Close(1000, "changed my mind");
    ASSERT_TRUE(PumpUntil([&] { return ev.closes == 1; }));
    EXPECT_EQ(ev.closeCode, WebSocket::AbnormalCode);
    EXPECT_EQ(ev.opens, 0);
    EXPECT_EQ(ev.errors, 0);
}

TEST_F(WebSocketTest, NothingArrivesOnceTheSocketOrTheOwnerIsGone) {
    // The socket destroyed while connecting, while open with traffic in flight, and inside its
    // own callback.
    Events ev;
    {
        // Destroying a socket is not the same as closing it: no close is reported for either of
        // these two, and the single open counted below belongs to the second.
        WebSocket connecting;
        ev.Attach(connecting);
        connecting.Connect(server.Url("/a"));
    }
    {
        auto open = std::make_unique<WebSocket>();
        ev.Attach(*open);
        open->Connect(server.Url("/b"));
        ASSERT_TRUE(PumpUntil([&] { return ev.opens == 1; }));
        open->Send(std::string(200000, 'y'));
        open.reset();
    }
    PumpFor(0.3);
    EXPECT_EQ(ev.opens, 1);
    EXPECT_EQ(ev.closes, 0);
    EXPECT_EQ(ev.errors, 0);

    auto self = std::make_unique<WebSocket>();
    bool gone = false;
    // The server's greeting sets this off, so the socket is destroyed while it is delivering its
    // first message.
    self->onMessage = {&ev, [&](const WebSocketMessage&) {
                           self.reset();
                           gone = true;
                       }};
    self->Connect(server.Url("/c"));
    ASSERT_TRUE(PumpUntil([&] { return gone; }));
    PumpFor(0.1);

    // An owner gone while the socket lives: its delegates do nothing.
    WebSocket ws;
    auto owner = std::make_unique<Events>();
    owner->Attach(ws);
    ws.Connect(server.Url("/d"));
    // The owner goes before the first tick, so the open and the greeting find nobody to tell. The
    // state must still reach Open, which is why the test waits on isOpen and not on a count.
    owner.reset();
    Events later;
    // A new delegate with a living owner shows that the socket itself still works after its
    // earlier owner has gone.
    ws.onClose = {&later, [&](int code, const std::string&) { later.closeCode = code; }};
    ASSERT_TRUE(PumpUntil([&] { return ws.isOpen(); }));  // opened with nobody to tell
    ASSERT_TRUE(ws.SendText("close 4100 bye"));
    ASSERT_TRUE(PumpUntil([&] { return later.closeCode == 4100; }));
}

TEST_F(WebSocketTest, AnAttemptNotOpenByItsTimeOutFailsWithTheTimeOutsText) {
    // A listener whose queue is full lets the connect hang, ended by the library's own time-out,
    // which counts whole seconds; one that takes the connection but never answers leaves the
    // handshake waiting, which the library itself never ends.
    struct Case {
        const char* what;
        int backlog;
        int fillers;
        double timeout;
    };
    // In the first case four fillers overfill a queue of length 0, so the socket's own connect
    // gets no answer. In the second there is room for 16, and the kernel completes the connect
    // without any accept, so only the WebSocket handshake is left waiting.
    for (const Case& c : {Case{"the connect hangs", 0, 4, 1.5}, Case{"the handshake is never answered", 16, 0, 1}}) {
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        ASSERT_EQ(::listen(listener, c.backlog), 0);
        socklen_t size = sizeof at;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
        std::vector<int> fillers;
        for (int i = 0; i < c.fillers; ++i) {
            // Non-blocking, because a filler that finds the queue full would otherwise hang the
            // test in connect. They stay open until the case ends, so that the queue stays full.
            fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
            ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&at), sizeof at);
        }
        // Gives the fillers time to take their places before the socket under test tries to
        // connect.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

        WebSocket ws(WebSocket::Options{.connectTimeoutSeconds = c.timeout});
        Events ev;
        ev.Attach(ws);
        ASSERT_TRUE(ws.Connect("ws://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/slow"));
        EXPECT_TRUE(PumpUntil([&] { return ev.closes == 1; }, 10)) << c.what;
        // Both the socket and the library may end the attempt, so the extra pumping would reveal a
        // second error or close.
        PumpFor(0.3);
        EXPECT_EQ(ev.errors, 1) << c.what;
        EXPECT_EQ(ev.error, "closed before established") << c.what;
        EXPECT_EQ(ev.closes, 1) << c.what;
        EXPECT_EQ(ev.closeCode, WebSocket::AbnormalCode) << c.what;
        EXPECT_EQ(ev.opens, 0) << c.what;
        EXPECT_EQ(ws.state(), WebSocket::State::Closed) << c.what;
        for (int fd : fillers) ::close(fd);
        ::close(listener);
    }
}

namespace {
// The exit codes of the forked children, which are the only way a child reports to the test that
// started it.
enum LookupOutcome {
    Prompt = 0,
    Waited = 1,
    NoPrivateNetwork = 2,
    NoQueryAsked = 3,
    WrongReport = 4,
    MoreAfter = 5,
    TooEarly = 6,
};

/// Enters a network and mount namespace of its own, where the resolver asks a name server on
/// 127.0.0.1 that never answers (`options`: the resolver's time-outs). Answers that server's socket.
int EnterSilentNetwork(const char* options) {
    // The first call needs privileges; the second makes a user namespace as well, which grants
    // them inside it on systems that allow this. A step that fails ends the child with
    // NoPrivateNetwork, and the test is then skipped.
    if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0)
        ::_exit(NoPrivateNetwork);
    // Makes every mount private to this namespace, so that the later mount over /etc/resolv.conf
    // does not spread to the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(NoPrivateNetwork);
    // A new network namespace starts with its loopback interface down. This socket serves only as
    // a handle for the calls that bring it up.
    int control = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq loopback{};
    std::strcpy(loopback.ifr_name, "lo");
    ::ioctl(control, SIOCGIFFLAGS, &loopback);
    loopback.ifr_flags |= IFF_UP;
    if (::ioctl(control, SIOCSIFFLAGS, &loopback) != 0) ::_exit(NoPrivateNetwork);
    // The socket has to be bound although it never replies: with nothing on port 53 the kernel
    // would report the port unreachable, and the lookup would fail at once instead of waiting.
    int silent = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(53);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(silent, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) ::_exit(NoPrivateNetwork);
    char conf[] = "/tmp/silent-resolver-XXXXXX";
    int fd = ::mkstemp(conf);
    std::string text = std::string("nameserver 127.0.0.1\n") + options + "\n";
    if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size())) ::_exit(NoPrivateNetwork);
    ::close(fd);
    // The bind mount keeps the file alive, so its name in /tmp can be removed straight afterwards,
    // whether or not the mount worked.
    bool mounted = ::mount(conf, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    ::unlink(conf);
    if (!mounted) ::_exit(NoPrivateNetwork);
    ::fcntl(silent, F_SETFL, O_NONBLOCK);
    return silent;
}

/// Waits up to two seconds for a query to reach the silent name server.
void AwaitQuery(int silent) {
    char query[512];
    for (int i = 0; i < 200; ++i) {
        // The receive does not block, so 200 tries with pauses of 10 milliseconds make up the two
        // seconds. A query arriving proves that a lookup is under way before the caller goes on.
        if (::recv(silent, query, sizeof query, 0) > 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::_exit(NoQueryAsked);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A socket connecting to a name is dropped while its lookup waits.
[[noreturn]] void DropWhileTheLookupWaits() {
    // Two attempts of five seconds each keep the lookup waiting for about ten seconds, far beyond
    // the two-second bound that separates Prompt from Waited.
    int silent = EnterSilentNetwork("options timeout:5 attempts:2");
    auto socket = std::make_unique<WebSocket>();
    socket->Connect("ws://room.corvane.invalid:7000/r1");
    AwaitQuery(silent);
    // The clock starts only once the query has been seen, so it measures the destructor alone.
    auto start = std::chrono::steady_clock::now();
    socket.reset();
    ::_exit(SecondsSince(start) < 2 ? Prompt : Waited);
}

/// Two sockets with a one-second time-out, one of them closed at once, wait on their lookups; the
/// resolver gives up after four seconds.
[[noreturn]] void TimeOutWhileTheLookupWaits() {
    // One attempt of four seconds outlasts the sockets' one-second time-out, so a report between
    // 0.9 and 2 seconds can only come from the time-out and not from the resolver giving up.
    int silent = EnterSilentNetwork("options timeout:4 attempts:1");
    MainThread::SetMainThread();
    auto before = SleepsByThread();
    WebSocket failing(WebSocket::Options{.connectTimeoutSeconds = 1});
    WebSocket closed(WebSocket::Options{.connectTimeoutSeconds = 1});
    Events failed, dropped;
    failed.Attach(failing);
    dropped.Attach(closed);
    auto start = std::chrono::steady_clock::now();
    failing.Connect("ws://room.corvane.invalid:7000/r1");
    closed.Connect("ws://lobby.corvane.invalid:7000/r2");
    closed.Close();
    AwaitQuery(silent);
    PumpUntil([&] { return failed.closes == 1 && dropped.closes == 1; });
    // Time and report are both taken before the wait for the workers, which lasts until the
    // resolver gives up and would hide a late failure.
    double seconds = SecondsSince(start);
    bool reported = failed.errors == 1 && failed.error == "closed before established" &&
                    failed.closeCode == WebSocket::AbnormalCode && dropped.errors == 0 &&
                    dropped.closeCode == WebSocket::AbnormalCode && failing.state() == WebSocket::State::Closed &&
                    closed.state() == WebSocket::State::Closed;
    // The workers end alone once their lookups give up; nothing of theirs may come through.
    PumpUntil([&] { return ThreadsStartedSince(before).empty(); });
    PumpFor(0.2);
    // The earliest fault decides the exit code. At the end the expected total is three: one error
    // and one close from the failing socket, and one close from the closed one. Anything a worker
    // adds later raises it and gives MoreAfter.
    if (seconds < 0.9) ::_exit(TooEarly);
    if (seconds >= 2) ::_exit(Waited);
    if (!reported) ::_exit(WrongReport);
    ::_exit(failed.errors + failed.closes + dropped.errors + dropped.closes == 3 ? Prompt : MoreAfter);
}

/// Runs `child` in a process of its own and answers its outcome.
int OutcomeOf(void (*child)()) {
    // The child leaves through _exit, so it never returns into the test runner and does not wait
    // for a worker still in its lookup. Its namespaces and mounts vanish with it.
    pid_t pid = ::fork();
    if (pid == 0) child();
    int status = 0;
    // A child that crashed or could not be started gives -1, which matches no LookupOutcome and so
    // fails the comparison with Prompt.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
}  // namespace

TEST(WebSocketLookup, ASocketDroppedWhileItsHostIsLookedUpGoesAtOnce) {
    // The lookup would take the resolver's time-outs, ten seconds and more: the caller's thread
    // must not wait for it.
    int outcome = OutcomeOf(DropWhileTheLookupWaits);
    if (outcome == NoPrivateNetwork) GTEST_SKIP() << "no network namespace of our own here";
    ASSERT_NE(outcome, NoQueryAsked) << "the socket never asked for its host";
    EXPECT_EQ(outcome, Prompt) << "dropping the socket waited for the lookup";
}

TEST(WebSocketLookup, ASocketWhoseHostIsStillLookedUpFailsAtItsTimeOut) {
    int outcome = OutcomeOf(TimeOutWhileTheLookupWaits);
    if (outcome == NoPrivateNetwork) GTEST_SKIP() << "no network namespace of our own here";
    ASSERT_NE(outcome, NoQueryAsked) << "no socket asked for its host";
    // These checks only name the particular fault; the last one alone would fail for each of them,
    // and for -1 too.
    EXPECT_NE(outcome, WrongReport) << "not the time-out's failure, or the closed socket reported one";
    EXPECT_NE(outcome, MoreAfter) << "a worker's late answer came through";
    EXPECT_NE(outcome, TooEarly) << "failed before its time-out";
    EXPECT_EQ(outcome, Prompt) << "the failure waited for the resolver";
}
