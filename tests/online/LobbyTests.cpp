/*
 * Drives the PlayFab and QN lobbies end to end against a scripted HTTP server on the loopback
 * address and checks what they send, when they send it, and what they log. A test scripts answers
 * per path, joins a lobby through the handler, and pumps main-thread work and timers until a room
 * is assigned or the lobby is left. It then reads the recorded requests back. The server stamps
 * each request from the fixture's simulated clock, so waits can be compared as exact millisecond
 * values. Scripts must be in place before the join, because a path without an answer gets 404.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "OnlineKit.h"
#include "engine/base/Guid.h"
#include "engine/net/Http.h"
#include "online/TavoOnlineNetworkLobbyRoomPlayFab.h"
#include "online/TavoOnlineNetworkLobbyRoomQN.h"
#include "util/core/KivoUtil.h"

using namespace online_kit;

namespace {
// The two credentials are distinctive strings, so that a plain search of the joined logs is enough
// to prove that neither of them leaked.
constexpr const char* ENTITY_TOKEN = "entity-credential-7731";
constexpr const char* SESSION_TOKEN = "session-credential-4402";

/// A REST server on 127.0.0.1 that answers each path from its script, in order, and keeps every
/// request with the timers' time it came at. A signed body whose signature is wrong gets 403.
class ScriptedServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    struct Seen {
        std::string path, body;
        httplib::Headers headers;
        double atMs = 0;
        JsonValue json() const { return JsonValue::Parse(body); }
        // A missing header and an empty one both come back as an empty string, which is what lets
        // the tests compare with "" to show that a credential was not sent.
        std::string Header(const std::string& name) const {
            auto it = headers.find(name);
            return it == headers.end() ? std::string() : it->second;
        }
    };

    explicit ScriptedServer(std::atomic<double>* clock) : clock_(clock) {
        // Each connection is closed after one request, so no idle kept-alive connection is left to
        // hold up the shutdown.
        server_.set_keep_alive_max_count(1);
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's own threads while the test thread scripts and
            // reads, so the lock covers the script, the repeat flags and the record. The clock is
            // outside the lock and is atomic instead.
            std::lock_guard lock(mutex_);
            // Recording comes before the signature check and the script lookup, so requests
            // answered with 403 or 404 also count in Requests().
            seen_.push_back({req.path, req.body, req.headers, clock_->load()});
            auto body = JsonValue::TryParse(req.body);
            // Only a JSON body that carries a signature is checked. An unsigned body passes
            // through to the script, so a test that requires signing has to look for the
            // "signature" key itself.
            if (body && body->Has("signature")) {
                KivoUtil::RequestParameters signedPart;
                for (auto& [key, value] : body->object())
                    if (key != "signature") signedPart.Set(key, value.AsString());
                // The signature is recomputed over all the other members taken as strings, so a
                // member added after signing, or changed since, gives a mismatch.
                if (body->GetString("signature") != KivoUtil::CalcServerSignatureFromDictionary(signedPart, true, "")) {
                    // Returning here leaves the script untouched: a badly signed request uses up
                    // no answer.
                    res.status = 403;
                    return;
                }
            }
            // This stands when the path has no script or its answers have run out, so one
            // unexpected extra request shows up as a 404 rather than as a hang.
            Answer answer{404, ""};
            auto& queue = script_[req.path];
            if (!queue.empty()) {
                answer = queue.front();
                // The last answer stays queued only when the path repeats. With answers A and B,
                // three requests get A, B, B when repeating, and A, B, 404 when not.
                if (queue.size() > 1 || !repeatLast_[req.path]) queue.pop_front();
            }
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        });
        // Binding happens before the thread starts, so the port is known by the time Url() can be
        // called. The wait below then makes sure the server is running before a test can send to
        // it or the destructor can stop it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        // Stopping makes the listening call return. Joining first would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    /// Answers for a path, in order; with `repeatLast` the last one answers every later request.
    void Script(const std::string& path, std::vector<Answer> answers, bool repeatLast = false) {
        // A new script replaces what was left of the old one for that path, but the recorded
        // requests stay. Tests that need a fresh count use a fresh path.
        std::lock_guard lock(mutex_);
        script_[path] = std::deque<Answer>(answers.begin(), answers.end());
        repeatLast_[path] = repeatLast;
    }
    std::vector<Seen> Requests(const std::string& path = "") {
        // The result is a copy made under the lock, so the caller can walk through it while the
        // server goes on recording. An empty path selects every request.
        std::lock_guard lock(mutex_);
        std::vector<Seen> out;
        for (auto& s : seen_)
            if (path.empty() || s.path == path) out.push_back(s);
        return out;
    }

  private:
    // Not owned: the clock has to outlive the server, because the request handler reads it on the
    // server's threads.
    std::atomic<double>* clock_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::deque<Answer>> script_;
    std::map<std::string, bool> repeatLast_;
    std::vector<Seen> seen_;
};

class LobbyHandler : public RecordingHandler {
  public:
    std::string multiroom;
    std::string GetMultiroomServiceEndpoint() const override { return multiroom; }
    // Joins the logs, then the warnings, then the errors. The lines are therefore grouped by kind
    // and not in the order they were written, which is enough for searching and for failure
    // messages.
    std::string AllLogs() const {
        std::string out;
        for (auto* list : {&logs, &warnings, &errors})
            for (auto& line : *list) out += line + "\n";
        return out;
    }
};

// The title is given in lower case on purpose for the expectations: the login body carries "ab12"
// unchanged, while the request paths and the multiroom body carry "AB12".
class TestPlayFab : public TavoOnlineNetworkLobbyRoomPlayFab {
  public:
    std::optional<TavoOnlineNetworkGameRoomTicket> assignedTicket;
    std::string GetTitleID() override { return "ab12"; }
    std::string GetDefaultClientQueueName() override { return "quick"; }
    void OnRoomAssigned(const TavoOnlineNetworkGameRoomTicket& t) override {
        // Keeps a copy of the ticket for the test, then passes it on, so that the base class still
        // does its own part of the assignment.
        assignedTicket = t;
        TavoOnlineNetworkLobbyRoomPlayFab::OnRoomAssigned(t);
    }
};

// Differs from the PlayFab double in having a settable matchmaker address, which the tests use
// with a trailing slash, without one, and blank.
class TestQN : public TavoOnlineNetworkLobbyRoomQN {
  public:
    std::string base;
    std::optional<TavoOnlineNetworkGameRoomTicket> assignedTicket;
    std::string GetTitleID() override { return "ab12"; }
    std::string GetDefaultClientQueueName() override { return "quick"; }
    std::string GetMatchmakerBaseURL() override { return base; }
    void OnRoomAssigned(const TavoOnlineNetworkGameRoomTicket& t) override {
        assignedTicket = t;
        TavoOnlineNetworkLobbyRoomQN::OnRoomAssigned(t);
    }
};

// The port is pasted into the JSON as it stands, so the caller chooses its type: 2567 gives a
// number and "\"2567\"" gives a string.
std::string Ready(const std::string& port = "2567", int playerIndex = 2) {
    return R"({"status": "SERVER_READY", "ServerDetails": {"address": "10.1.2.3", "port": )" + port +
           R"(, "playerIndex": )" + std::to_string(playerIndex) + "}}";
}
std::string Status(const std::string& status) { return R"({"status": ")" + status + R"("})"; }

// The server matches paths exactly, so these constants also check the upper-cased title: a request
// sent under /ab12/ would find no script and get 404.
const std::string LOGIN = "/AB12/Client/LoginWithCustomID";
const std::string CREATE = "/AB12/Match/CreateMatchmakingTicket";
const std::string POLL = "/AB12/Match/GetMatchmakingTicket";
const std::string CANCEL = "/AB12/Match/CancelMatchmakingTicket";
const std::string MULTIROOM = "/multiroom";

class LobbyTest : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Every address a lobby can call has to point at the local server before a join. Code that
        // replaces the handler or a lobby during a test must set the address again on the new
        // object.
        handler->multiroom = server.Url(MULTIROOM);
        playFab->apiHostFormat = server.Url("/{0}/");
        qn->base = server.Url("/mm");
    }
    void TearDown() override {
        // HTTP work is ended while the server and the lobbies still exist, since the fixture's
        // members are destroyed only after TearDown returns.
        Http::Shutdown();
        OnlineTest::TearDown();
    }
    /// The timers' step at each pass: a power of two, so that the waits add up exactly and the gaps
    /// between requests come out to the millisecond.
    static constexpr double STEP_S = 1.0 / 16;

    /// One pass on the test's own clock: posted work, then one step of the timers, taken only while
    /// no request is on its way. A round trip then takes no timer time however slow the machine, and
    /// a request is stamped with the moment it was sent.
    void Tick() {
        MainThread::RunPending();
        // Leaving early keeps the simulated clock still until the answer has arrived and its
        // posted work has run. The short real sleep only avoids a busy loop.
        if (Http::activeCount() > 0 || MainThread::hasPending()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        // The clock moves before the timers run, so a request sent from a timer in this pass is
        // stamped with the new time. One step is 62.5 ms, which makes a 2 s wait exactly 32 steps
        // and a 3 s wait exactly 48.
        elapsedMs = elapsedMs + STEP_S * 1000;
        timers->DoUpdate(KivoTimeVals(float(STEP_S), float(STEP_S)));
    }
    /// Passes until `done`; the real-time deadline only ends a test that is failing anyway.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 120) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline and before any pass, so one that already
        // holds returns true without moving the clock.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Tick();
        }
        return true;
    }
    /// Passes until the timers have moved on by `seconds`.
    void PumpTimers(double seconds) {
        // The target is on the simulated clock, so ten seconds here take only as long as 160
        // passes need. A failed assertion returns from this helper alone; the calling test goes
        // on.
        const double until = elapsedMs + seconds * 1000;
        ASSERT_TRUE(PumpUntil([&] { return elapsedMs >= until; }));
    }

    /// Joins the lobby and follows it until it assigns a room or leaves.
    void Run(TavoOnlineNetworkLobbyRoomREST& lobby, const std::string& playerId = "player-1") {
        // The handler wants a shared pointer but the lobby comes by reference, so the pointer gets
        // a deleter that does nothing. The caller keeps ownership and must keep the lobby alive
        // while the handler uses it.
        handler->Setup(nullptr, std::shared_ptr<TavoOnlineNetworkLobbyRoom>(&lobby, [](auto*) {}), nullptr, &app);
        // Run() never clears this flag. A test that runs another lobby after a successful one has
        // to reset it first, or the wait below would end at once.
        lobby.OnGameAssignedEvent.Add(Delegate<void()>::Unowned([this] { assigned = true; }));
        handler->JoinLobby(playerId);
        // A lobby that gives up also ends the wait, so returning from here does not mean success;
        // the test must check the flag itself.
        ASSERT_TRUE(PumpUntil([&] { return assigned || lobby.didCallOnLobbyLeft || ended(); })) << handler->AllLogs();
    }
    // Scripts one login and one ticket answer, each good for a single request. The caller adds the
    // poll and multiroom answers, and calls this again before another run.
    void ScriptPlayFabToPolling() {
        server.Script(LOGIN, {{200, R"({"data": {"EntityToken": {"EntityToken": ")" + std::string(ENTITY_TOKEN) +
                                        R"(", "Entity": {"Id": "E-77", "Type": "title_player_account"}}}})"}});
        server.Script(CREATE, {{200, R"({"data": {"TicketId": "T-1"}})"}});
    }
    // Counts lines equal to the whole text, and only in the ordinary logs, not among warnings or
    // errors.
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : handler->logs) n += l == line;
        return n;
    }

    std::shared_ptr<LobbyHandler> handler = std::make_shared<LobbyHandler>();
    std::shared_ptr<TestPlayFab> playFab = std::make_shared<TestPlayFab>();
    std::shared_ptr<TestQN> qn = std::make_shared<TestQN>();
    FakeApp app;
    // The clock belongs to the base fixture and so outlives the server. Being declared after the
    // handler and the lobbies, the server is also destroyed, and its thread joined, before them.
    ScriptedServer server{&elapsedMs};
    bool assigned = false;
    std::function<bool()> ended = [] { return false; };
};
}  // namespace

// Follows the whole path: login, ticket, a poll that still waits, a poll that matches, a multiroom
// answer asking to wait, and the one that names the server.
TEST_F(LobbyTest, PlayFabFindsAMatchAndTheServer) {
    ScriptPlayFabToPolling();
    server.Script(POLL, {{200, R"({"data": {"Status": "WaitingForMatch"}})"},
                         {200, R"({"data": {"Status": "Matched", "MatchId": "M-9"}})"}});
    server.Script(MULTIROOM, {{200, Status("NEW_MATCH_REGISTER_WAIT")}, {200, Ready()}});
    Run(*playFab);
    ASSERT_TRUE(assigned) << handler->AllLogs();

    auto login = server.Requests(LOGIN);
    ASSERT_EQ(login.size(), 1u);
    // Comparing the dumped text fixes the order of the members as well as their values.
    EXPECT_EQ(login[0].json().Dump(), R"({"TitleId":"ab12","CustomId":"player-1","CreateAccount":true})");
    // The token is only obtained by this very call, so it cannot be on it yet; the requests to
    // PlayFab that follow must carry it.
    EXPECT_EQ(login[0].Header("X-EntityToken"), "");
    auto create = server.Requests(CREATE);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].Header("X-EntityToken"), ENTITY_TOKEN);
    JsonValue body = create[0].json();
    EXPECT_EQ(body["Creator"]["Entity"].Dump(), R"({"Id":"E-77","Type":"title_player_account"})");
    EXPECT_EQ(
        body["Creator"]["Attributes"]["DataObject"]["Latencies"].Dump(),
        R"([{"region":"EastUs","latency":99},{"region":"WestUs2","latency":99},{"region":"WestUs","latency":99}])");
    EXPECT_EQ(body.GetInt("GiveUpAfterSeconds"), 15);  // no ad parameter
    EXPECT_EQ(body.GetString("QueueName"), "quick");

    // Polls start 3 s after the ticket and follow the presets (3 s, then 3 s again).
    auto polls = server.Requests(POLL);
    ASSERT_EQ(polls.size(), 2u);
    EXPECT_EQ(polls[0].json().Dump(), R"({"TicketId":"T-1","QueueName":"quick","EscapeObject":false})");
    EXPECT_EQ(polls[0].Header("X-EntityToken"), ENTITY_TOKEN);
    // Exact comparison of doubles is sound here because the clock moves in steps of 62.5 ms, which
    // have an exact binary form.
    EXPECT_EQ(polls[0].atMs - create[0].atMs, 3000.0);
    EXPECT_EQ(polls[1].atMs - polls[0].atMs, 3000.0);

    // The multiroom step: no custom header, a signed body, 6 s after the register wait.
    auto rooms = server.Requests(MULTIROOM);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].Header("X-EntityToken"), "");
    JsonValue request = rooms[0].json();
    EXPECT_EQ(request.Keys(),
              (std::vector<std::string>{"matchId", "queueName", "playerEntityId", "titleId", "signature"}));
    EXPECT_EQ(request.GetString("matchId"), "M-9");
    EXPECT_EQ(request.GetString("playerEntityId"), "E-77");
    EXPECT_EQ(request.GetString("titleId"), "AB12");
    // The repeated request is the same byte for byte, signature included.
    EXPECT_EQ(rooms[1].body, rooms[0].body);
    EXPECT_EQ(rooms[1].atMs - rooms[0].atMs, 6000.0);
    EXPECT_TRUE(handler->Logged("Multiroom returned NEW_MATCH_REGISTER_WAIT. Retrying after longer delay."));

    EXPECT_TRUE(playFab->didAssignGameRoom);
    EXPECT_FALSE(playFab->pollingServerStatus);
    EXPECT_TRUE(handler->Logged("PLAYFAB: Assigned room (ws://10.1.2.3:2567)(M-9)"));
    EXPECT_EQ(app.shownTags, std::vector<std::string>{"room_assigned"});
    // The entity token is sent, never logged.
    EXPECT_EQ(handler->AllLogs().find(ENTITY_TOKEN), std::string::npos) << handler->AllLogs();
    // Shows that the REST traffic was logged at all; otherwise the search for the token could pass
    // merely because nothing was written.
    EXPECT_TRUE(handler->Logged("PLAYFAB: successful REST Request"));
}

// The port comes as a string here and must lead to the same endpoint as the numeric one. The match
// ID fills both the room ID and the match ID of the ticket.
TEST_F(LobbyTest, AServerReadyAnswerMakesTheRoomTicket) {
    ScriptPlayFabToPolling();
    server.Script(POLL, {{200, R"({"data": {"Status": "Matched", "MatchId": "M-9"}})"}});
    server.Script(MULTIROOM, {{200, Ready("\"2567\"", 3)}});
    // Taken before the join, so it is a lower bound for the ticket's timestamp without fixing its
    // exact value.
    int64_t before = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    Run(*playFab);
    ASSERT_TRUE(playFab->assignedTicket);
    auto& t = *playFab->assignedTicket;
    EXPECT_EQ(t.serverEndpoint, "ws://10.1.2.3:2567");
    EXPECT_EQ(t.playerIdx, 3);
    EXPECT_EQ(t.entityId, "E-77");
    EXPECT_EQ(t.roomID, "M-9");
    EXPECT_EQ(t.matchId, "M-9");
    // 600000 ms is a reconnection window of ten minutes.
    EXPECT_EQ(t.maximumReconnectionMs, 600000);
    EXPECT_GE(t.lastActiveTimestamp, before);
    EXPECT_TRUE(t.sessionID.empty());
}

// A canceled ticket does not end the join: the lobby makes up a match ID of its own and goes
// straight on to the multiroom step.
TEST_F(LobbyTest, PlayFabFallsBackToASinglePlayerMatchWhenTheTicketIsCanceled) {
    ScriptPlayFabToPolling();
    server.Script(POLL, {{200, R"({"data": {"Status": "Canceled", "CancellationReasonString": "Timeout"}})"}});
    server.Script(MULTIROOM, {{200, Ready()}});
    Run(*playFab);
    ASSERT_TRUE(assigned) << handler->AllLogs();
    EXPECT_TRUE(handler->Logged("PLAYFAB: Matchmaking canceled\nTimeout"));
    auto rooms = server.Requests(MULTIROOM);
    ASSERT_EQ(rooms.size(), 1u);
    JsonValue request = rooms[0].json();
    std::string id = request.GetString("matchId");
    // A GUID in text form has 32 hexadecimal digits and 4 hyphens, which makes 36 characters.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_TRUE(Guid::Parse(id).has_value());
    // The extra member marks the single-player request and is built from "SP__" and the entity ID.
    // The signature still comes last, and the server's check covers this member too.
    EXPECT_EQ(request.GetString("spm"), "SP__E-77");
    EXPECT_EQ(request.Keys().back(), "signature");
    EXPECT_TRUE(
        handler->Logged("PLAYFAB: bypassing playfab matchmaking -- requesting single-player match with ID " + id));
}

namespace {
// A null text means that it is not checked. The error code and error text are compared only when
// no room is expected, so their values in the other rows have no effect.
struct MultiroomCase {
    const char* name;
    std::vector<ScriptedServer::Answer> answers;
    bool assigned;
    size_t requests;
    const char* logged;
    int errorCode;
    const char* errorText;
};
}  // namespace

TEST_F(LobbyTest, MultiroomAnswersAndFailures) {
    // A 500, an empty 200 and a body that is not JSON are sent again, and an unknown status goes
    // on polling. A 404, DROPPED, ERROR and a readable answer with missing or wrongly typed values
    // end the step after one request. The request count includes the first send.
    const std::vector<MultiroomCase> cases = {
        {"a 500 is retried with the same body",
         {{500, "oops"}, {200, Ready()}},
         true,
         2,
         "Retrying request in 2000 ms. (3 retries remaining)",
         500,
         nullptr},
        {"a 404 ends the step at once", {{404, ""}}, false, 1, nullptr, 404, nullptr},
        {"DROPPED",
         {{200, Status("DROPPED")}},
         false,
         1,
         "Multiroom returned DROPPED status",
         -1,
         "Multiroom returned DROPPED status"},
        {"ERROR",
         {{200, Status("ERROR")}},
         false,
         1,
         "Multiroom returned ERROR status",
         -1,
         "Multiroom returned ERROR status"},
        {"a fractional seat",
         {{200, R"({"status": "SERVER_READY", "ServerDetails": {"address": "h", "port": 1, "playerIndex": 1.5}})"}},
         false,
         1,
         "PLAYFAB: Couldn't parse values from response dictionary for GetMatchConnection (multiroom)",
         -1,
         "Failed parse values for GetMatchConnection"},
        {"a seat as text",
         {{200, R"({"status": "SERVER_READY", "ServerDetails": {"address": "h", "port": 1, "playerIndex": "1"}})"}},
         false,
         1,
         "Couldn't parse values",
         -1,
         "Failed parse values for GetMatchConnection"},
        {"no status",
         {{200, "{}"}},
         false,
         1,
         "Couldn't parse values",
         -1,
         "Failed parse values for GetMatchConnection"},
        {"an unknown status goes on polling",
         {{200, Status("LATER")}, {200, Status("LATER")}, {200, Ready()}},
         true,
         3,
         "Unknown multiroom status LATER. Continuing as normal...",
         -1,
         nullptr},
        {"an empty 200 is retried",
         {{200, ""}, {200, Ready()}},
         true,
         2,
         "REST Request error: null (ResponseCode: 200)",
         0,
         nullptr},
        {"a body that is not JSON is retried",
         {{200, "<html>"}, {200, Ready()}},
         true,
         2,
         "Failed to convert JSon string into dictionary.",
         0,
         nullptr},
    };
    // The loop must bind by reference, because the case's index is worked out from its address in
    // the vector: the third case uses /multiroom/2. Separate paths are needed since the server
    // never forgets earlier requests.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a lobby and a multiroom path of its own.
        std::string path = MULTIROOM + "/" + std::to_string(&c - cases.data());
        // The old handler is released before the old lobby it was set up with, because Run() gave
        // it a pointer that does not keep the lobby alive.
        handler = std::make_shared<LobbyHandler>();
        handler->multiroom = server.Url(path);
        playFab = std::make_shared<TestPlayFab>();
        playFab->apiHostFormat = server.Url("/{0}/");
        // Left over from a successful case, the flag would end the next run before its lobby had
        // done anything.
        assigned = false;
        app.tryAgainCodes.clear();
        // The previous case used up the single login and ticket answers, so they are scripted anew
        // each time.
        ScriptPlayFabToPolling();
        server.Script(POLL, {{200, R"({"data": {"Status": "Matched", "MatchId": "M-9"}})"}});
        server.Script(path, c.answers);
        Run(*playFab);
        EXPECT_EQ(assigned, c.assigned) << handler->AllLogs();
        auto rooms = server.Requests(path);
        EXPECT_EQ(rooms.size(), c.requests);
        for (auto& r : rooms) EXPECT_EQ(r.body, rooms[0].body);
        if (c.logged) EXPECT_TRUE(handler->Logged(c.logged)) << handler->AllLogs();
        if (!c.assigned) {
            EXPECT_EQ(playFab->mostRecentLobbyErrorCode, c.errorCode);
            if (c.errorText) EXPECT_EQ(playFab->mostRecentLobbyErrorText, c.errorText);
            EXPECT_EQ(app.tryAgainCodes, std::vector<int>{c.errorCode});
        }
        // Retries and ordinary polls are both 2 s apart, so one check serves every row. With a
        // single request the loop does nothing.
        for (size_t i = 1; i < rooms.size(); ++i) EXPECT_EQ(rooms[i].atMs - rooms[i - 1].atMs, 2000.0);
    }
}

// Separates the two reasons for a second send: the 500 resends the pending request, while
// NEW_MATCH starts a new poll. Three requests therefore go with only two checking lines.
TEST_F(LobbyTest, ARetryResendsWithoutAnotherCheckingLine) {
    ScriptPlayFabToPolling();
    server.Script(POLL, {{200, R"({"data": {"Status": "Matched", "MatchId": "M-9"}})"}});
    server.Script(MULTIROOM, {{500, ""}, {200, Status("NEW_MATCH")}, {200, Ready()}});
    Run(*playFab);
    ASSERT_TRUE(assigned);
    // The retried send logs no check; the poll after NEW_MATCH does.
    EXPECT_EQ(Count("PLAYFAB: checking server status for M-9"), 2);
    auto rooms = server.Requests(MULTIROOM);
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(rooms[1].atMs - rooms[0].atMs, 2000.0);
    EXPECT_EQ(rooms[2].atMs - rooms[1].atMs, 2000.0);
    // The budget starts at four and the 500 takes one. The two good answers after it do not give
    // it back.
    EXPECT_EQ(playFab->numRequestRetriesRemaining, 3);
}

TEST_F(LobbyTest, PlayFabRetriesEvenClientErrorsUntilTheBudgetIsSpent) {
    // The answer repeats, so every retry meets the same 401. Without that the second attempt would
    // get 404 and the final code would differ.
    server.Script(LOGIN, {{401, R"({"error": "denied"})"}}, true);
    Run(*playFab);
    EXPECT_FALSE(assigned);
    EXPECT_EQ(server.Requests(LOGIN).size(), 5u);  // one and four retries
    for (int left : {3, 2, 1, 0})
        EXPECT_TRUE(handler->Logged("Retrying request in 2000 ms. (" + std::to_string(left) + " retries remaining)"));
    EXPECT_TRUE(handler->Logged("PLAYFAB: Failed to join lobby!"));
    // After the budget is spent, the HTTP status of the failed answers is what the app is told,
    // and it is told once.
    EXPECT_EQ(app.tryAgainCodes, std::vector<int>{401});
    EXPECT_TRUE(server.Requests(CREATE).empty());
}

TEST_F(LobbyTest, UnreadableAnswersNeverShowTheCredentialsTheyHold) {
    // A login answer without the entity, and a ticket answer that is not JSON but quotes a token.
    server.Script(LOGIN,
                  {{200, R"({"data": {"EntityToken": {"EntityToken": ")" + std::string(ENTITY_TOKEN) + R"("}}})"}});
    Run(*playFab);
    EXPECT_EQ(playFab->mostRecentLobbyErrorText, "Failed parse values for LoginToPlayfab");
    EXPECT_TRUE(handler->Logged("PLAYFAB: Couldn't parse values from response dictionary for LoginToPlayfab"));
    EXPECT_EQ(handler->AllLogs().find(ENTITY_TOKEN), std::string::npos) << handler->AllLogs();

    // A new handler starts with empty logs, so the checks below concern the QN part alone.
    handler = std::make_shared<LobbyHandler>();
    handler->multiroom = server.Url(MULTIROOM);
    qn->base = server.Url("/mm2/");
    // The text before the quoted token makes the body invalid JSON. It repeats because an
    // unreadable answer is retried, and each of the five attempts must keep the token out of the
    // logs.
    server.Script("/mm2/Login", {{200, R"(oops "sessionToken": ")" + std::string(SESSION_TOKEN) + R"(" )"}}, true);
    app.tryAgainCodes.clear();
    Run(*qn);
    EXPECT_NE(qn->mostRecentLobbyErrorText.find("Failed to convert JSon string into dictionary."), std::string::npos);
    EXPECT_EQ(qn->mostRecentLobbyErrorText.find(SESSION_TOKEN), std::string::npos);
    EXPECT_EQ(handler->AllLogs().find(SESSION_TOKEN), std::string::npos) << handler->AllLogs();
    EXPECT_EQ(server.Requests("/mm2/Login").size(), 5u);
}

TEST_F(LobbyTest, LeavingDuringAWaitSendsNothingMore) {
    ScriptPlayFabToPolling();
    server.Script(POLL, {{200, R"({"data": {"Status": "Matched", "MatchId": "M-9"}})"}});
    // Repeating the wait answer means that any further poll would be answered and recorded, not
    // cut short by a 404.
    server.Script(MULTIROOM, {{200, Status("NEW_MATCH_REGISTER_WAIT")}}, true);
    handler->Setup(nullptr, playFab, nullptr, &app);
    handler->JoinLobby("player-1");
    // The request is recorded on arrival, so the leave may come before or after its answer has
    // been handled. Nothing more may be sent in either case.
    ASSERT_TRUE(PumpUntil([&] { return server.Requests(MULTIROOM).size() == 1; }));
    playFab->LeaveLobby(true);
    // Ten seconds go well past the 6 s register wait, so a timer that survived the leave would
    // have fired by then.
    PumpTimers(10);
    EXPECT_EQ(server.Requests(MULTIROOM).size(), 1u);
    EXPECT_FALSE(playFab->didAssignGameRoom);
    // The match was made: no cancel.
    EXPECT_TRUE(server.Requests(CANCEL).empty());
}

TEST_F(LobbyTest, QNSignsEveryCallPadsThePlayerAndPollsEveryTwoSeconds) {
    qn->base = server.Url("/mm");  // no trailing slash
    server.Script("/mm/Login", {{200, R"({"sessionToken": ")" + std::string(SESSION_TOKEN) + R"("})"}});
    server.Script("/mm/CreateMatchmakingTicket", {{200, R"({"ticketId": "T-5"})"}});
    // Three failures, two waiting answers and the match make the six polls counted below.
    server.Script("/mm/GetMatchmakingTicket", {{502, ""},
                                               {502, ""},
                                               {502, ""},
                                               {200, Status("QUEUED")},
                                               {200, Status("QUEUED")},
                                               {200, R"({"status": "MATCHED", "matchInfo": {"matchId": "M-3"}})"}});
    server.Script(MULTIROOM, {{200, Ready()}});
    Run(*qn, "abc");
    ASSERT_TRUE(assigned) << handler->AllLogs();
    // The three characters replace the end of an all-zero GUID: 33 characters of it stay and "abc"
    // makes 36.
    std::string padded = "00000000-0000-0000-0000-000000000abc";
    auto login = server.Requests("/mm/Login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].json().Keys(), (std::vector<std::string>{"titleId", "playerId", "signature"}));
    EXPECT_EQ(login[0].json().GetString("playerId"), padded);
    EXPECT_TRUE(handler->Logged("QN-MM: provided playerID too short, prepending to boost to 36 characters..."));
    auto create = server.Requests("/mm/CreateMatchmakingTicket");
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].Header("qn_sessiontoken"), SESSION_TOKEN);
    auto polls = server.Requests("/mm/GetMatchmakingTicket");
    ASSERT_EQ(polls.size(), 6u);
    // The clock stands still during a round trip, so a poll sent straight after the ticket's
    // answer has exactly the same time stamp as the ticket request.
    EXPECT_EQ(polls[0].atMs - create[0].atMs, 0.0);  // no wait before the first poll
    for (size_t i = 1; i < polls.size(); ++i) {
        // The gap is the same whether the poll before it failed with 502 or answered QUEUED.
        EXPECT_EQ(polls[i].atMs - polls[i - 1].atMs, 2000.0) << i;
        EXPECT_EQ(polls[i].body, polls[0].body);
        EXPECT_EQ(polls[i].Header("qn_sessiontoken"), SESSION_TOKEN);
    }
    for (int left : {3, 2, 1})
        EXPECT_TRUE(handler->Logged("Retrying request in 2000 ms. (" + std::to_string(left) + " retries remaining)"));
    // Three of the four retries are spent on the 502 answers, and the later good polls leave the
    // count alone.
    EXPECT_EQ(qn->numRequestRetriesRemaining, 1);
    JsonValue room = server.Requests(MULTIROOM)[0].json();
    // Compared with the PlayFab request there is one more member, "matchmaker", placed before the
    // signature and so covered by it.
    EXPECT_EQ(room.Keys(), (std::vector<std::string>{"matchId", "queueName", "playerEntityId", "titleId", "matchmaker",
                                                     "signature"}));
    EXPECT_EQ(room.GetString("playerEntityId"), padded);
    EXPECT_EQ(room.GetString("matchmaker"), "QN");
    EXPECT_TRUE(handler->Logged("QN-MM: Assigned room (ws://10.1.2.3:2567)(M-3)"));
    EXPECT_EQ(handler->AllLogs().find(SESSION_TOKEN), std::string::npos);
}

// Unlike the PlayFab lobby, this one does not retry a 401: one login request is sent and the join
// fails. Server errors such as 502 are still retried.
TEST_F(LobbyTest, QNGivesUpOnClientErrorsAndUnreadableMatches) {
    server.Script("/mm/Login", {{401, ""}});
    Run(*qn);
    EXPECT_EQ(server.Requests("/mm/Login").size(), 1u);
    EXPECT_EQ(app.tryAgainCodes, std::vector<int>{401});
    EXPECT_TRUE(handler->Logged("QN-MM: Failed to join lobby!"));

    // "MATCHED" without its match: polling fails and the lobby is left, with no multiroom step.
    handler = std::make_shared<LobbyHandler>();
    handler->multiroom = server.Url(MULTIROOM);
    qn = std::make_shared<TestQN>();
    // The second half uses paths of its own, so the login recorded in the first half cannot mix
    // with its requests.
    qn->base = server.Url("/mm2/");
    app.tryAgainCodes.clear();
    server.Script("/mm2/Login", {{200, R"({"sessionToken": "s"})"}});
    server.Script("/mm2/CreateMatchmakingTicket", {{200, R"({"ticketId": "T-5"})"}});
    server.Script("/mm2/GetMatchmakingTicket", {{200, Status("MATCHED")}});
    Run(*qn);
    EXPECT_EQ(qn->mostRecentLobbyErrorText, "Failed parse values for PollMatchmakingStatus");
    EXPECT_TRUE(server.Requests(MULTIROOM).empty());
    EXPECT_TRUE(qn->didCallOnLobbyLeft);
    // Leaving this way may or may not send a cancel; the test only rules out more than one.
    EXPECT_TRUE(server.Requests("/mm2/CancelMatchmakingTicket").size() <= 1u);
}

TEST_F(LobbyTest, QNLeavingWhilePollingCancelsTheTicketOnce) {
    server.Script("/mm/Login", {{200, R"({"sessionToken": ")" + std::string(SESSION_TOKEN) + R"("})"}});
    server.Script("/mm/CreateMatchmakingTicket", {{200, R"({"ticketId": "T-5"})"}});
    server.Script("/mm/GetMatchmakingTicket", {{200, Status("QUEUED")}}, true);
    handler->Setup(nullptr, qn, nullptr, &app);
    handler->JoinLobby("p");
    // Two polls show that the lobby is really in its polling loop, with a ticket that can be
    // canceled.
    ASSERT_TRUE(PumpUntil([&] { return server.Requests("/mm/GetMatchmakingTicket").size() >= 2; }));
    qn->LeaveLobby(true);
    ASSERT_TRUE(PumpUntil([&] { return !server.Requests("/mm/CancelMatchmakingTicket").empty(); }));
    // Five more seconds cover two poll intervals, time enough for a second cancel to appear if one
    // were going to be sent.
    PumpTimers(5);
    auto cancel = server.Requests("/mm/CancelMatchmakingTicket");
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].Header("qn_sessiontoken"), SESSION_TOKEN);
    EXPECT_EQ(cancel[0].json().Keys(), (std::vector<std::string>{"ticketId", "signature"}));
    // Leaving ends the logged-in state but keeps the token, which the cancel sent after the leave
    // still needs in its header.
    EXPECT_EQ(qn->sessionToken, SESSION_TOKEN);
    EXPECT_FALSE(qn->hasLoggedIn);
    EXPECT_EQ(app.tryAgainCodes.size(), 1u);  // a user cancel still reports through the base

    // Leaving before the ticket exists sends no cancel; a missing base URL sends nothing at all.
    auto early = std::make_shared<TestQN>();
    // An address made only of spaces counts as missing. The refusal comes inside JoinLobby()
    // itself, so the checks below need no pumping.
    early->base = "  ";
    handler->Setup(nullptr, early, nullptr, &app);
    handler->JoinLobby("p");
    EXPECT_TRUE(handler->Logged("QN-MM: Empty/missing matchmaker endpoint."));
    EXPECT_FALSE(early->didStartLobbyRoom);
}

TEST(QNPlayerId, IsCutOrPaddedTo36Characters) {
    std::string zeros = "00000000-0000-0000-0000-000000000000";
    // Longer than 36, so it must be cut; the shorter IDs below overwrite the end of the zero GUID,
    // and one of exactly 36 characters stays as it is.
    std::string forty(40, 'x');
    EXPECT_EQ(TavoOnlineNetworkLobbyRoomQN::FitPlayerId(forty), std::string(36, 'x'));
    EXPECT_EQ(TavoOnlineNetworkLobbyRoomQN::FitPlayerId("abc"), zeros.substr(0, 33) + "abc");
    EXPECT_EQ(TavoOnlineNetworkLobbyRoomQN::FitPlayerId(""), zeros);
    EXPECT_EQ(TavoOnlineNetworkLobbyRoomQN::FitPlayerId(zeros), zeros);
}

TEST(LobbyCredentials, AreMaskedInLoggedText) {
    // The outer "EntityToken" holds an object and the inner one a string. Only the string may be
    // masked, or the entity's ID would vanish from the logs too. The first value also contains an
    // escaped quote, which does not end it.
    std::string text = R"({"EntityToken": {"EntityToken": "abc\"def", "Entity": {"Id": "E"}}, "sessionToken":"xyz"})";
    std::string masked = TavoOnlineNetworkLobbyRoomREST::MaskCredentials(text);
    EXPECT_EQ(masked.find("abc"), std::string::npos);
    EXPECT_EQ(masked.find("xyz"), std::string::npos);
    EXPECT_NE(masked.find(R"("Id": "E")"), std::string::npos);
}

TEST(LobbyCredentials, AreMaskedInLongAndCutOffAnswers) {
    // A pattern matcher would recurse once per character here and overflow the stack.
    std::string token(200000, 'k');
    std::string masked =
        TavoOnlineNetworkLobbyRoomREST::MaskCredentials(R"({"sessionToken":")" + token + R"(","n":1})");
    // The whole text is compared: just the characters between the quotes are replaced, by one
    // fixed mask whatever their number, and the rest of the answer stays readable.
    EXPECT_EQ(masked,
              std::string(R"({"sessionToken":")") + TavoOnlineNetworkLobbyRoomREST::CREDENTIAL_MASK + R"(","n":1})");
    // An answer cut off inside the value shows none of it.
    EXPECT_EQ(TavoOnlineNetworkLobbyRoomREST::MaskCredentials(R"({"SessionTicket" : "abc)"),
              std::string(R"({"SessionTicket" : ")") + TavoOnlineNetworkLobbyRoomREST::CREDENTIAL_MASK);
    // A credential key whose value is a number or an object has no string to hide, so the text
    // must come back unchanged.
    std::string plain = R"({"sessionToken": 5, "EntityToken": {"x": "y"}})";
    EXPECT_EQ(TavoOnlineNetworkLobbyRoomREST::MaskCredentials(plain), plain);
}
