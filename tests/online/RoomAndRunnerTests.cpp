#include <gtest/gtest.h>

#include <map>

#include "LoopbackRoomServer.h"
#include "OnlineKit.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "online/standin/TavoOnlineStandInRoomServer.h"

using namespace online_kit;

namespace {
/// A room whose provider is the test: it records what is sent and hands in what the test delivers.
class FakeRoom : public TavoOnlineNetworkGameRoom {
  public:
    bool connected = true;
    std::vector<std::shared_ptr<TavoOnlineNetworkMessageOut>> sent;
    std::map<std::string, std::pair<Decoder, Receiver>> handlers;
    int registrations = 0;
    std::function<void(bool, bool)> pendingReconnect;

    void LeaveRoom(bool) override { didSendLeaveToGameRoom = true; }
    void ProviderRegisterOnMessageToRoom(const std::string& name, Decoder decoder, Receiver callback) override {
        ++registrations;
        handlers[name] = {std::move(decoder), std::move(callback)};
    }
    void ProviderSendMessageToRoom(const std::shared_ptr<TavoOnlineNetworkMessageOut>& m,
                                   std::function<void(bool)> cb) override {
        sent.push_back(m);
        cb(true);
    }
    bool IsConnectedToGame() const override { return connected; }
    void RegisterOnLeave() override {}
    void RegisterOnError() override {}
    std::string ParseCloseCodeEnum(int code) const override { return std::to_string(code); }
    void ProviderAttemptReconnection(std::function<void(bool, bool)> cb) override { pendingReconnect = std::move(cb); }

    void Deliver(const std::string& name, const std::string& json) {
        JsonValue body = JsonValue::Parse(json);
        auto& [decoder, receiver] = handlers.at(name);
        receiver(decoder(&body));
    }
    template <class T>
    std::vector<T*> Sent() const {
        std::vector<T*> out;
        for (auto& m : sent)
            if (auto* t = dynamic_cast<T*>(m.get())) out.push_back(t);
        return out;
    }
};

struct Rig {
    FakeApp app;
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    std::shared_ptr<CorvaneOnlineNetworkGameRunner> runner = std::make_shared<CorvaneOnlineNetworkGameRunner>();
    std::shared_ptr<FakeRoom> room = std::make_shared<FakeRoom>();
    explicit Rig(bool withApp) {
        handler->Setup(runner, nullptr, room, withApp ? &app : nullptr);
        app.handler = handler.get();
        room->RegisterGameRoomListeners();
    }
    TavoOnlineNetworkGameRoomState& state() { return *runner->serverState; }
    void SetUp(int responseBuffer, int minimum, int restore) {
        state().serverSetup = MakeShared<TavoOnlineNetworkComponentServerSetup>();
        state().serverSetup->responseBuffer = responseBuffer;
        state().serverSetup->minimumInactivityTimer = minimum;
        state().serverSetup->restoreInactivityTimer = restore;
    }
    std::vector<int> StatusCodes() const {
        std::vector<int> out;
        for (auto* m : room->Sent<TavoOnlineNetworkMessageRequestStatusOut>()) out.push_back(m->code);
        return out;
    }
};
const char* PING = R"({"pingInterval": 1000, "pingTimestamp": 5})";
}  // namespace

class RoomTest : public OnlineTest {};

TEST_F(RoomTest, TimeOutsComeFromTheServerSetupWithDefaults) {
    Rig rig(false);
    EXPECT_EQ(rig.room->responseBufferTimeoutMs(), 2000);
    EXPECT_EQ(rig.room->restoreInactivityTimeoutMs(), 5000);
    rig.SetUp(0, 3000, 2500);
    EXPECT_EQ(rig.room->responseBufferTimeoutMs(), 2000);
    EXPECT_EQ(rig.room->restoreInactivityTimeoutMs(), 5000);
    rig.SetUp(700, 4000, 9000);
    EXPECT_EQ(rig.room->responseBufferTimeoutMs(), 700);
    EXPECT_EQ(rig.room->minimumInactivityTimeoutMs(), 4000);
    EXPECT_EQ(rig.room->restoreInactivityTimeoutMs(), 9000);
}

TEST_F(RoomTest, InactivityWatchKeepsTheSoonerDeadline) {
    Rig rig(false);
    rig.room->StartInactivityTimer(2500);
    EXPECT_FALSE(rig.room->identifyInactivityTimer);
    EXPECT_TRUE(rig.handler->Logged("Inactivity timer not activated, expected MS more than 3000"));
    rig.room->StartInactivityTimer(5000);
    auto first = rig.room->identifyInactivityTimer;
    rig.room->StartInactivityTimer(8000);
    EXPECT_EQ(rig.room->identifyInactivityTimer, first);
    rig.room->StartInactivityTimer(4000);
    EXPECT_NE(rig.room->identifyInactivityTimer, first);
    // Silence past the watch restores activity with a status request.
    for (int i = 0; i < 50; ++i) timers->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    EXPECT_TRUE(rig.room->isInactive());
    EXPECT_EQ(rig.StatusCodes(), std::vector<int>{7007});
}

TEST_F(RoomTest, FourthIdlePingRestoresActivityAndIsStillAnswered) {
    Rig rig(false);
    for (int i = 0; i < 3; ++i) rig.room->Deliver("ping", PING);
    EXPECT_FALSE(rig.room->isInactive());
    rig.room->Deliver("ping", PING);
    EXPECT_TRUE(rig.room->isInactive());
    EXPECT_EQ(rig.room->Sent<TavoOnlineNetworkMessagePongOut>().size(), 4u);
    EXPECT_EQ(rig.StatusCodes(), std::vector<int>{7007});

    // While restoring only the state and status pass; the status ends the restoring.
    rig.room->Deliver("terminate", R"({"errorCode": 9})");
    EXPECT_FALSE(rig.handler->Logged("Terminated by server"));
    rig.room->Deliver("updateStatus", R"({"playerIndex": 1, "hostIndex": 0, "botIndexes": [2, 3]})");
    EXPECT_FALSE(rig.room->isInactive());
    EXPECT_EQ(rig.state().serverPlayerIndex, 1);
}

TEST_F(RoomTest, PingsCountOnlyOnceTheAutomatedTimerHasRunOut) {
    Rig rig(false);
    rig.state().requests->StartAutomatedTimer(500, nullptr);
    for (int i = 0; i < 4; ++i) rig.room->Deliver("ping", PING);
    EXPECT_FALSE(rig.room->isInactive());
    for (int i = 0; i < 10; ++i) timers->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    for (int i = 0; i < 4; ++i) rig.room->Deliver("ping", PING);
    EXPECT_TRUE(rig.room->isInactive());
}

TEST_F(RoomTest, ThirdStateRejectionRestoresActivity) {
    Rig rig(false);
    // No model yet: every round message is out of place.
    for (int i = 0; i < 2; ++i) rig.room->Deliver("prepareRound", "{}");
    EXPECT_FALSE(rig.room->isInactive());
    rig.room->Deliver("readyStatus", "{}");
    EXPECT_TRUE(rig.room->isInactive());
    EXPECT_EQ(rig.room->consecutiveStateRejections, 0);
    auto rejects = rig.room->Sent<TavoOnlineNetworkMessageRejectOut>();
    ASSERT_EQ(rejects.size(), 3u);
    EXPECT_EQ(rejects[0]->errorCode, 4003);
    // A body without its fields and a message without a body are refused with their own codes.
    rig.room->Deliver("sendMove", R"({"move": {"playerIndex": -1}})");
    rig.room->handlers.at("sendMove").second(nullptr);
    rejects = rig.room->Sent<TavoOnlineNetworkMessageRejectOut>();
    EXPECT_EQ(rejects[3]->errorCode, 4002);
    EXPECT_EQ(rejects[4]->errorCode, 4001);
    EXPECT_EQ(rig.handler->errors.size(), 2u);
}

TEST_F(RoomTest, CloseCodesDecideBetweenReconnectingAndForfeiting) {
    {
        Rig rig(true);
        rig.room->connected = false;
        rig.room->OnRoomLeft(1000);
        EXPECT_EQ(rig.app.forfeits, std::vector<std::string>{"Left-1000"});
    }
    {
        Rig rig(true);
        rig.room->connected = false;
        rig.room->OnRoomLeft(1006);
        EXPECT_TRUE(rig.room->isReconnecting());
        // A cancelled reconnection forfeits; the runner's handlers were not registered again.
        int registrations = rig.room->registrations;
        rig.room->pendingReconnect(true, true);
        EXPECT_EQ(rig.app.forfeits, std::vector<std::string>{"Server is no longer available."});
        EXPECT_EQ(rig.room->registrations, registrations);
    }
    {
        Rig rig(true);
        rig.room->connected = false;
        rig.room->OnRoomLeft(1006);
        rig.room->connected = true;
        int registrations = rig.room->registrations;
        rig.room->pendingReconnect(false, false);
        EXPECT_FALSE(rig.room->isReconnecting());
        EXPECT_EQ(rig.StatusCodes(), std::vector<int>{7009});
        // The provider's handlers are renewed; the runner's callbacks stay single.
        EXPECT_EQ(rig.room->registrations, 2 * registrations);
        rig.room->Deliver("terminate", R"({"errorCode": 3})");
        EXPECT_EQ(rig.app.forfeits, std::vector<std::string>{"Terminate-3"});
    }
}

class RunnerTest : public OnlineTest {};

TEST_F(RunnerTest, BotDelayAndComputerSeatLevels) {
    CorvaneOnlineNetworkGameRunner runner;
    for (int i = 0; i < 200; ++i) {
        float d = runner.CalculateBotDelayMs(10000);
        ASSERT_GE(d, 1000);
        ASSERT_LT(d, 3000);
    }
    struct Case {
        std::vector<int> levels;
        int min, max;
    };
    Rig rig(false);
    for (auto& c : std::vector<Case>{{{12, 15}, 10, 17}, {{5}, 3, 7}, {{}, 1, 10}, {{2, 20}, 2, 20}}) {
        TavoOnlineAppDataList clients;
        for (int level : c.levels) {
            auto d = MakeShared<TavoOnlineNetworkMessagePlayerAppData>();
            d->level = level;
            clients.push_back(d);
        }
        rig.room->sent.clear();
        JsonValue ask = JsonValue::MakeObject();
        JsonValue list = JsonValue::MakeArray();
        for (auto& d : clients) list.Push(d->ToJson());
        ask.Set("clientAppDataList", list);
        ask.Set("numberOfBots", 1);
        int low = 100, high = -1;
        for (int i = 0; i < 300; ++i) {
            rig.room->Deliver("prepareGame", ask.Dump());
            auto replies = rig.room->Sent<TavoOnlineNetworkMessagePrepareGameOut>();
            int level = replies.back()->botAppDataList.at(0)->level;
            low = std::min(low, level), high = std::max(high, level);
        }
        EXPECT_EQ(low, c.min);
        EXPECT_EQ(high, c.max);
        EXPECT_EQ(rig.room->Sent<TavoOnlineNetworkMessagePrepareGameOut>().back()->botAppDataList[0]->avatar,
                  "missing");
    }
}

TEST_F(RunnerTest, TooManyResyncsPromptAgainAfterAFailureTimerThatFiredWhileRestoring) {
    Rig rig(false);
    const char* forced = "Attempted to resync after too many failures";
    rig.state().numberOfTimesAttemptedToResolveState = 4;
    rig.runner->SendRequestStatus(false, 7020);
    ASSERT_TRUE(rig.state().requests->openBotPromotionFailureTimer);
    // The timer runs out while the room restores activity: no prompt then.
    rig.room->TryToRestoreActivityToGameRoom();
    for (int i = 0; i < 31; ++i) timers->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    EXPECT_FALSE(rig.handler->Logged(forced));
    // Active again with the seat still not given back: the next request starts a new countdown.
    rig.room->StopInactivityScreen();
    rig.runner->SendRequestStatus(false, 7020);
    for (int i = 0; i < 31; ++i) timers->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    EXPECT_TRUE(rig.handler->Logged(forced));
}

TEST_F(RunnerTest, TimerWithoutRequestsAndRejectedMessages) {
    Rig rig(false);
    auto timer = rig.runner->GetCurrentTimer();
    EXPECT_EQ(timer.timeDuration, 15000);
    EXPECT_FLOAT_EQ(timer.timeLeft, 15000);
    rig.room->Deliver("rejectedMessage", R"({"errorCode": 4004, "message": "joinGame"})");
    rig.room->Deliver("rejectedMessage", R"({"errorCode": 4003, "message": "joinGame"})");
    rig.room->Deliver("rejectedMessage", R"({"errorCode": 4004, "message": "readyForRound"})");
    auto status = rig.room->Sent<TavoOnlineNetworkMessageRequestStatusOut>();
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0]->code, 7012);
    EXPECT_FALSE(status[0]->alwaysSendState);
    EXPECT_EQ(status[1]->code, 7021);
    EXPECT_TRUE(status[1]->alwaysSendState);
}

class TransportTest : public OnlineTest {};

TEST_F(TransportTest, ReconnectFailuresAreSortedAndRedacted) {
    struct Case {
        TavoOnlineRoomError error;
        bool canceled, asException;
        std::string text;
    };
    std::vector<Case> cases = {
        {{0, "room \"abc123\" not found", false}, true, false, "room \"REDACTED\" not found"},
        {{0, "room \"abc123\" is locked for abc123", false}, false, true, "room \"REDACTED\" is locked for REDACTED"},
        {{4212, "room \"x\" is locked", true}, true, true, "room \"REDACTED\" is locked"},
        {{4213, "session expired: s77", true}, true, false, "session expired: REDACTED"},
        {{0, "Request timeout", false}, false, false, "Request timeout"},
        {{0, "Cannot connect to destination host: refused", false},
         false,
         false,
         "Cannot connect to destination host: refused"},
        {{0, "something else", false}, false, true, "something else"},
    };
    for (auto& c : cases) {
        auto f = TavoOnlineNetworkGameRoomColyseus::ClassifyReconnectFailure(c.error);
        EXPECT_EQ(f.canceled, c.canceled) << c.error.message;
        EXPECT_EQ(f.asException, c.asException) << c.error.message;
        EXPECT_EQ(f.text, c.text);
    }
    CorvaneOnlineNetworkGameRoom room;
    EXPECT_EQ(room.ParseCloseCodeEnum(4000), "Undefined");
    EXPECT_EQ(room.ParseCloseCodeEnum(1006), "Abnormal");
    EXPECT_EQ(room.ParseCloseCodeEnum(0), "NotSet");
}

TEST_F(TransportTest, JoiningWithoutARoomIdTriesFourTimesThenLeaves) {
    FakeApp app;
    Player player(&app);
    player.room->LeaveRoom(true);
    EXPECT_FALSE(player.room->didSendLeaveToGameRoom);
    player.Join("local://rooms", "", "alice");
    int attempts = 0;
    for (auto& line : player.handler->logs) attempts += line == "COLYSEUS: failed to join game room";
    EXPECT_EQ(attempts, 4);
    EXPECT_TRUE(player.handler->Logged("Trying to join a gameroom without a room ID."));
    EXPECT_EQ(app.forfeits, std::vector<std::string>{"Left-0"});
}

TEST_F(TransportTest, LocalRoomKeepsASeatRefusesStrayMessagesAndTerminates) {
    TavoOnlineStandInRoomServer server([] { return TavoOnlineNetworkComponentTimer::CurrentAppTime(); });
    TavoOnlineRoomClient::SetLocalServer(&server);
    TavoOnlineStandInRoomServer::Settings settings;
    settings.humans = 1;
    settings.turnDurationMs = 50;
    server.OpenRoom("r1", settings);
    onTick = [&] { server.Tick(); };
    FakeApp app;
    app.answerTurns = true;
    Player player(&app);
    player.Join("local://rooms", "r1", "alice");
    ASSERT_TRUE(PumpUntil([&] { return player.runner->verifiedMoves > 3; }, 10));
    EXPECT_TRUE(player.state().isHost());
    EXPECT_EQ(player.state().botIndexes(), (std::vector<int>{1, 2, 3}));

    // A second "joinGame" and an untimely "readyForRound" are refused with 4004.
    player.room->SendMessageToRoom(std::make_shared<TavoOnlineNetworkMessageJoinGameOut>());
    player.runner->SendRoundReadyUpToServer("manual");
    ASSERT_TRUE(
        PumpUntil([&] { return player.handler->Logged("Rejected message readyForRound due to code 4004."); }, 5));
    EXPECT_TRUE(player.handler->Logged("Rejected message joinGame due to code 4004."));

    // A drop without consent keeps the seat: the same session takes it back.
    std::string session = player.room->ticket.sessionID;
    server.DropLink(server.LinkOfSeat("r1", 0));
    ASSERT_TRUE(PumpUntil([&] { return player.handler->Logged("GAME-SERVER: successful reconnection"); }, 5));
    EXPECT_EQ(player.room->room->sessionId, session);
    int moves = player.runner->verifiedMoves;
    ASSERT_TRUE(PumpUntil([&] { return player.runner->verifiedMoves > moves + 2; }, 10));

    server.Terminate("r1", 77);
    ASSERT_TRUE(PumpUntil([&] { return !app.forfeits.empty(); }, 5));
    EXPECT_EQ(app.forfeits.front(), "Terminate-77");
    TavoOnlineRoomClient::SetLocalServer(nullptr);
}

TEST_F(TransportTest, AClientThatGoesLetsGoOfJoinsThatNeverCame) {
    std::string stopped;
    {
        LoopbackRoomServer gone;
        stopped = gone.endpoint();
    }
    TavoOnlineStandInRoomServer local([] { return TavoOnlineNetworkComponentTimer::CurrentAppTime(); });
    TavoOnlineRoomClient::SetLocalServer(&local);
    local.OpenRoom("r1", {});
    JsonValue options = JsonValue::MakeObject();
    options.Set("entityId", "alice");
    options.Set("sessionId", "s-1");
    // The client goes while its join waits (on a server that is gone, or on frames not yet run):
    // the room, its completion and what that holds are freed, and nothing is reported later.
    for (const std::string& endpoint : std::vector<std::string>{stopped, "local://rooms"}) {
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> watch = held;
        bool called = false;
        {
            TavoOnlineRoomClient client(endpoint);
            client.JoinById(
                "r1", options,
                [held, &called](std::shared_ptr<TavoOnlineRoom>, const TavoOnlineRoomError*) { called = true; });
            held.reset();
            EXPECT_FALSE(watch.expired()) << endpoint;
        }
        EXPECT_TRUE(watch.expired()) << endpoint;
        PumpFor(0.3);
        EXPECT_FALSE(called) << endpoint;
    }

    // A stand-in that stops is no longer reached: a join fails instead of waiting for ever.
    {
        TavoOnlineStandInRoomServer brief([] { return int64_t(0); });
        TavoOnlineRoomClient::SetLocalServer(&brief);
    }
    EXPECT_EQ(TavoOnlineRoomClient::localServer(), nullptr);
    TavoOnlineRoomClient client("local://rooms");
    std::string failure;
    bool done = false;
    client.JoinById("r1", options, [&](std::shared_ptr<TavoOnlineRoom> room, const TavoOnlineRoomError* error) {
        done = true;
        EXPECT_FALSE(room);
        if (error) failure = error->message;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }, 5));
    EXPECT_EQ(failure, "Cannot connect to destination host");
}

namespace {
/// A rig whose runner holds a four-seat game waiting for its first bid; `own` is this client's seat.
struct GameRig : Rig {
    GameRig(int own, int host) : Rig(true) {
        auto& s = state();
        s.UpdateServerPlayers(host, {2, 3});
        s.serverPlayerIndex = own;
        auto input = s.GenerateNewGameInput();
        auto round = s.GenerateNewRoundStateComponent();
        round->seed = 4242;
        s.GenerateAndSetNewModel(s.CreateGameSetupComponent(input), s.CreateGameScoreComponent(input), round);
        auto* r = s.serverModel->GetCurrentRound();
        while (!r->IsWaitingForInput()) r->DetermineNextAction();
    }
    TavoIModelRound& round() { return *state().serverModel->GetCurrentRound(); }
    /// Plays the round to its end with the game's own bids: random passes could deal it again and again.
    void PlayRoundOut() {
        for (int guard = 0; !state().serverModel->IsRoundOver() && guard < 200; ++guard) {
            if (round().IsWaitingForInput()) {
                auto move = runner->PickMoveWithBotDefinition(nullptr);
                round().HandleInput(move ? move : round().PickARandomValidMove());
            } else if (!round().DetermineNextAction()) {
                break;
            }
        }
    }
    std::string Move(const Shared<TavoIModelInput>& input) {
        auto move = state().CreateMoveFromInput(input, round().GetWaitingForInputPlayerIndex(), "manual");
        return JsonValue::Parse(R"({"move": )" + move->ToJson(&CorvaneOnlineBodyCodec::instance()).Dump() + "}").Dump();
    }
};
}  // namespace

TEST_F(RunnerTest, VerifiedMovesAreCheckedAgainstThePendingOne) {
    GameRig rig(1, 0);
    rig.round().HandleInput(CorvaneModelInput::MakeBid(0, false));
    while (!rig.round().IsWaitingForInput()) rig.round().DetermineNextAction();
    ASSERT_EQ(rig.round().GetWaitingForInputPlayerIndex(), 2);
    // Seat 2 is a computer seat this client does not control: the host's verified move is applied.
    std::string pass = rig.Move(CorvaneModelInput::MakeBid(0, false));
    rig.room->Deliver("verifiedMove", pass);
    EXPECT_EQ(rig.round().GetNextMoveIndex(), 2);
    EXPECT_EQ(rig.app.Count<TavoOnlineAppRequestReceivedInput>(), 1);

    // Its own move awaits verification; the host verifies another one instead: not applied, 7005.
    while (!rig.round().IsWaitingForInput()) rig.round().DetermineNextAction();
    rig.round().HandleInput(CorvaneModelInput::MakeBid(0, false));
    while (!rig.round().IsWaitingForInput()) rig.round().DetermineNextAction();
    ASSERT_EQ(rig.round().GetWaitingForInputPlayerIndex(), 0);
    rig.round().HandleInput(CorvaneModelInput::MakeBid(0, false));
    while (!rig.round().IsWaitingForInput()) rig.round().DetermineNextAction();
    ASSERT_EQ(rig.round().GetWaitingForInputPlayerIndex(), 1);
    rig.state().requests->pendingMoveSent =
        rig.state().CreateMoveFromInput(CorvaneModelInput::MakeBid(0, false), 1, "manual");
    std::string other = rig.Move(CorvaneModelInput::MakeBid(CorvaneCard::SUIT_CLUBS, false));
    rig.room->Deliver("verifiedMove", other);
    EXPECT_EQ(rig.round().GetNextMoveIndex(), 4);
    EXPECT_EQ(rig.StatusCodes(), std::vector<int>{7005});
}

TEST_F(RunnerTest, HostWaitsForTheAppBeforeNamingTheNextTurn) {
    GameRig rig(0, 0);
    rig.app.openRequestPending = true;
    rig.app.requests.push_back(std::make_shared<TavoOnlineAppRequestReceivedInput>(rig.runner.get(), 1, 0, nullptr));
    rig.room->Deliver("requestNextTurn", R"({"immediate": false})");
    EXPECT_TRUE(rig.room->Sent<TavoOnlineNetworkMessageSetNextTurnOut>().empty());
    EXPECT_TRUE(rig.handler->Logged("Request Next Turn: waiting for the app to complete the animations."));
    rig.runner->SendNextTurnReadyToServer(rig.round().GetNextMoveIndex());
    auto next = rig.room->Sent<TavoOnlineNetworkMessageSetNextTurnOut>();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->nextTurnIndex, rig.round().GetWaitingForInputPlayerIndex());
    EXPECT_EQ(next[0]->nextTurnType, "bid");

    // The host's own move sent earlier comes back for verification after it became host: it is verified.
    int seat = rig.round().GetWaitingForInputPlayerIndex();
    auto mine = rig.state().CreateMoveFromInput(CorvaneModelInput::MakeBid(0, false), seat, "manual");
    rig.state().requests->pendingMoveSent = mine;
    rig.room->Deliver("sendMove", rig.Move(CorvaneModelInput::MakeBid(0, false)));
    auto verified = rig.room->Sent<TavoOnlineNetworkMessageVerifiedMoveOut>();
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_TRUE(verified[0]->move->EqualsValue(mine.get()));
    EXPECT_TRUE(rig.handler->Logged("NOTE, received self-send open becoming the host."));
}

// The host's model still waits on a move the host has sent until it comes back verified: the turn it
// would name then is the one just played, and the room would ask that seat for a move nobody can make.
// Asked early (a question that overtook the verified move) or readied early (its own move shown before
// it came back), the host names the turn once the move is verified.
TEST_F(RunnerTest, TheHostNamesNoTurnWhileItsOwnMoveAwaitsVerification) {
    GameRig rig(1, 1);
    ASSERT_EQ(rig.round().GetWaitingForInputPlayerIndex(), 1);
    auto pass = CorvaneModelInput::MakeBid(0, false);
    rig.state().requests->pendingMoveSent = rig.state().CreateMoveFromInput(pass, 1, "manual");
    std::string verified = rig.Move(pass);
    rig.room->Deliver("requestNextTurn", R"({"immediate": false})");
    rig.runner->SendNextTurnReadyToServer(1);
    EXPECT_TRUE(rig.room->Sent<TavoOnlineNetworkMessageSetNextTurnOut>().empty());

    rig.room->Deliver("verifiedMove", verified);
    ASSERT_FALSE(rig.state().requests->pendingMoveSent);
    rig.runner->SendNextTurnReadyToServer(rig.round().GetNextMoveIndex());
    auto next = rig.room->Sent<TavoOnlineNetworkMessageSetNextTurnOut>();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->nextTurnIndex, 2);
}

// A room the server ends forfeits the game, but not a game this table has already won: its close then
// only stops the timers, and the win the table shows stays the player's.
TEST_F(RunnerTest, TheServerEndingTheRoomForfeitsOnlyAGameNotYetWon) {
    for (bool won : {false, true}) {
        GameRig rig(0, 0);
        if (won) {
            auto input = rig.state().serverModel->GetGameInput().As<CorvaneModelGameInput>();
            ASSERT_TRUE(input && !input->teamScores.empty());
            input->teamScores[0]->totalScore = CorvaneModelRules::DefaultOnline()->scoreRequirement;
            ASSERT_TRUE(rig.state().serverModel->HasGameBeenWon());
        }
        rig.room->Deliver("terminate", R"({"errorCode": 4000})");
        EXPECT_EQ(rig.app.forfeits, won ? std::vector<std::string>{} : std::vector<std::string>{"Terminate-4000"})
            << (won ? "won" : "under way");
    }
}

TEST_F(RunnerTest, AStateResentWhileTheRoomAwaitsTheNextTurnIsAnsweredByTheHost) {
    // A reload drops the app's steps, and with them the host's pending answer: the room would wait forever.
    struct Case {
        int own, host;
        size_t answers;
    };
    for (auto c : {Case{0, 0, 1}, Case{1, 0, 0}}) {
        GameRig rig(c.own, c.host);
        rig.app.openRequestPending = true;
        rig.app.requests.push_back(
            std::make_shared<TavoOnlineAppRequestReceivedInput>(rig.runner.get(), 1, 0, nullptr));
        rig.room->Deliver("requestNextTurn", R"({"immediate": false})");
        ASSERT_TRUE(rig.room->Sent<TavoOnlineNetworkMessageSetNextTurnOut>().empty());
        rig.app.requests.clear();

        auto& s = rig.state();
        TavoOnlineNetworkMessageSendStateIn state;
        state.playerIndex = c.own;
        state.gameSetup = s.CreateGameSetupComponent(s.serverModel->GetGameInput());
        state.gameScore = s.CreateGameScoreComponent(s.serverModel->GetGameInput());
        state.roundState = s.GetCurrentRoundStateComponent();
        rig.room->Deliver("sendState", state.ToJson(&CorvaneOnlineBodyCodec::instance()).Dump());
        EXPECT_EQ(rig.app.reloads, 1);
        auto next = rig.room->Sent<TavoOnlineNetworkMessageSetNextTurnOut>();
        ASSERT_EQ(next.size(), c.answers) << "own seat " << c.own;
        if (c.answers) EXPECT_EQ(next[0]->nextTurnIndex, rig.round().GetWaitingForInputPlayerIndex());
    }
}

// The room deals the next round and asks the host at once for its first turn. Asked before that
// round's start has reached it, the host still holds the round the room has already ended: it names
// that round's end only while the room has not announced it, and otherwise answers for the new round
// once it has started, so the new round is not ended before its first move.
TEST_F(RunnerTest, TheNextRoundsFirstQuestionIsAnsweredForThatRoundWhenItOvertakesItsStart) {
    for (bool announced : {false, true}) {
        SCOPED_TRACE(announced ? "the room announced the round's end" : "the room awaits the round's end");
        GameRig rig(0, 0);
        auto& s = rig.state();
        rig.PlayRoundOut();
        ASSERT_TRUE(s.serverModel->IsRoundOver());
        const auto* codec = &CorvaneOnlineBodyCodec::instance();
        if (announced) {
            TavoOnlineNetworkMessageRoundOverIn over;
            over.timer = MakeShared<TavoOnlineNetworkComponentTimer>();
            over.timer->duration = 15000;
            over.gameScore = s.CreateGameScoreComponent(s.serverModel->GetGameInput());
            rig.room->Deliver("roundOver", over.ToJson(codec).Dump());
        }
        rig.room->Deliver("requestNextTurn", R"({"immediate": true})");
        EXPECT_EQ(rig.room->Sent<TavoOnlineNetworkMessageRoundOverOut>().size(), announced ? 0u : 1u);
        if (!announced) continue;

        TavoOnlinNetworkMessageStartRoundIn start;
        start.roundState = s.GenerateNewRoundStateComponent();
        rig.room->Deliver("startRound", start.ToJson(codec).Dump());
        ASSERT_TRUE(s.serverModel->IsWaitingForInput());
        auto next = rig.room->Sent<TavoOnlineNetworkMessageSetNextTurnOut>();
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next[0]->nextTurnIndex, rig.round().GetWaitingForInputPlayerIndex());
        // In the order the room sends them the question is answered once, as it comes.
        rig.room->Deliver("requestNextTurn", R"({"immediate": true})");
        EXPECT_EQ(rig.room->Sent<TavoOnlineNetworkMessageSetNextTurnOut>().size(), 2u);
        EXPECT_TRUE(rig.room->Sent<TavoOnlineNetworkMessageRoundOverOut>().empty());
    }
}

// The room's rounds only go forward: a full state of the round before, come again late, leaves the
// table in the round it holds, while the room's state of that round is rebuilt from.
TEST_F(RunnerTest, AStateOfAnEarlierRoundComeAgainDoesNotTurnTheTableBack) {
    GameRig rig(0, 0);
    auto& s = rig.state();
    const auto* codec = &CorvaneOnlineBodyCodec::instance();
    auto stateOfNow = [&] {
        TavoOnlineNetworkMessageSendStateIn state;
        state.playerIndex = 0;
        state.gameSetup = s.CreateGameSetupComponent(s.serverModel->GetGameInput());
        state.gameScore = s.CreateGameScoreComponent(s.serverModel->GetGameInput());
        state.roundState = s.GetCurrentRoundStateComponent();
        return state.ToJson(codec).Dump();
    };
    rig.PlayRoundOut();
    ASSERT_TRUE(s.serverModel->IsRoundOver());
    const std::string firstRound = stateOfNow();
    TavoOnlinNetworkMessageStartRoundIn start;
    start.roundState = s.GenerateNewRoundStateComponent();
    rig.room->Deliver("startRound", start.ToJson(codec).Dump());
    ASSERT_EQ(s.GetCurrentRoundStateComponent()->roundNumber, 2);
    const int moves = rig.round().GetNextMoveIndex();

    rig.room->Deliver("sendState", firstRound);
    EXPECT_EQ(rig.app.reloads, 0);
    EXPECT_EQ(s.GetCurrentRoundStateComponent()->roundNumber, 2);
    EXPECT_EQ(rig.round().GetNextMoveIndex(), moves);

    rig.room->Deliver("sendState", stateOfNow());
    EXPECT_EQ(rig.app.reloads, 1);
    EXPECT_EQ(s.GetCurrentRoundStateComponent()->roundNumber, 2);
}

// A frame that comes twice repeats what this client has already taken: the repeat of the last verified
// move, of the round's start or of its end is dropped, neither applied again nor refused (refusals
// bring the room's whole state again), while a move that is merely out of place is still refused.
TEST_F(RunnerTest, AFrameThatComesTwiceIsTakenOnceAndNotRefused) {
    GameRig rig(0, 0);
    auto& s = rig.state();
    const auto* codec = &CorvaneOnlineBodyCodec::instance();
    auto rejections = [&] { return rig.room->Sent<TavoOnlineNetworkMessageRejectOut>().size(); };

    const std::string pass = rig.Move(CorvaneModelInput::MakeBid(0, false));
    for (int copy = 0; copy < 2; ++copy) rig.room->Deliver("verifiedMove", pass);
    EXPECT_EQ(rig.round().GetNextMoveIndex(), 1);
    EXPECT_EQ(rig.app.Count<TavoOnlineAppRequestReceivedInput>(), 1);
    EXPECT_EQ(rejections(), 0u);
    while (!rig.round().IsWaitingForInput()) rig.round().DetermineNextAction();
    rig.room->Deliver("verifiedMove", rig.Move(CorvaneModelInput::MakeBid(0, false)));
    rig.room->Deliver("verifiedMove", pass);
    EXPECT_EQ(rig.round().GetNextMoveIndex(), 2);
    EXPECT_EQ(rejections(), 1u) << "a move two behind is no repeat of the last";

    rig.PlayRoundOut();
    ASSERT_TRUE(s.serverModel->IsRoundOver());
    TavoOnlineNetworkMessageRoundOverIn over;
    over.timer = MakeShared<TavoOnlineNetworkComponentTimer>();
    over.timer->duration = 15000;
    over.gameScore = s.CreateGameScoreComponent(s.serverModel->GetGameInput());
    for (int copy = 0; copy < 2; ++copy) rig.room->Deliver("roundOver", over.ToJson(codec).Dump());
    EXPECT_EQ(rig.app.Count<TavoOnlineAppRequestRoundComplete>(), 1);

    TavoOnlinNetworkMessageStartRoundIn start;
    start.roundState = s.GenerateNewRoundStateComponent();
    for (int copy = 0; copy < 2; ++copy) rig.room->Deliver("startRound", start.ToJson(codec).Dump());
    EXPECT_EQ(rig.app.Count<TavoOnlineAppRequestReceivedRound>(), 1);
    EXPECT_EQ(s.GetCurrentRoundStateComponent()->roundNumber, 2);
    EXPECT_EQ(rejections(), 1u);
}

TEST_F(RunnerTest, AMoveChosenBeforeTheServerAsksGoesOutWhenAskedAndAgainIfAskedAgain) {
    GameRig rig(1, 0);
    ASSERT_EQ(rig.round().GetWaitingForInputPlayerIndex(), 1);
    rig.runner->RequestPlayerInput(1);
    ASSERT_EQ(rig.app.Count<TavoOnlineAppRequestNewInput>(), 1);
    auto* turn = dynamic_cast<TavoOnlineAppRequestNewInput*>(rig.app.requests.back().get());
    auto pass = CorvaneModelInput::MakeBid(0, false);
    ASSERT_TRUE(turn->callback(pass, 1, 0));
    EXPECT_TRUE(rig.room->Sent<TavoOnlineNetworkMessageSendMoveOut>().empty()) << "no move was asked for yet";
    EXPECT_EQ(rig.app.Count<TavoOnlineAppRequestReceivedInput>(), 1) << "the user sees their move at once";

    const char* ask = R"({"moveIndex": 0, "playerIndex": 1,
        "timer": {"begin": 0, "now": 0, "latency": 0, "duration": 10000, "buffer": 2000}})";
    rig.room->Deliver("requestMove", ask);
    auto sent = rig.room->Sent<TavoOnlineNetworkMessageSendMoveOut>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0]->move->moveInput->EqualsValue(pass.get()));
    EXPECT_EQ(rig.app.Count<TavoOnlineAppRequestNewInput>(), 1) << "the app is not asked again";
    EXPECT_FALSE(rig.state().requests->capturedMoveLocal);

    // Asked again before the move came back verified: the same move goes out again.
    rig.room->Deliver("requestMove", ask);
    sent = rig.room->Sent<TavoOnlineNetworkMessageSendMoveOut>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1]->move->EqualsValue(sent[0]->move.get()));
}

TEST_F(RunnerTest, AStateTheRulesRefuseIsLoggedAndTheRoomGoesOn) {
    // The moves of this round state cannot be replayed: the rules throw while the model is rebuilt.
    GameRig rig(1, 0);
    const char* state = R"({"playerIndex": 1, "serverSetup": {}, "gameSetup": {"rules": {"scoreRequirement": 10}},
        "gameScore": {}, "roundState": {"seed": 5, "roundNumber": 1, "dealerIndex": 0, "begin": 0,
        "moves": [{"card": {"rank": 99, "suit": 99}, "inputButtonCode": 5}]}})";
    EXPECT_NO_THROW(rig.room->Deliver("sendState", state));
    EXPECT_TRUE(rig.handler->Logged("Failed to handle message sendState"));
    EXPECT_EQ(rig.app.forfeits.size(), 0u);
    rig.room->Deliver("ping", PING);
    EXPECT_EQ(rig.room->Sent<TavoOnlineNetworkMessagePongOut>().size(), 1u);
}

namespace {
/// A client's end of a link to the stand-in, keeping what it was sent.
struct RecordingPeer : TavoOnlineStandInRoomServer::Peer {
    std::vector<std::pair<std::string, JsonValue>> got;
    int closedWith = 0;
    void Deliver(const std::string& type, const JsonValue& body) override { got.emplace_back(type, body); }
    void Close(int code, const std::string&) override { closedWith = code; }
    const JsonValue* Last(const std::string& type) const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == type) return &it->second;
        return nullptr;
    }
};
}  // namespace

// A server that outlives the process holding it: its rooms, saved and taken back by another, keep every
// seat held at the save for the reconnection time, as a drop without consent would.
TEST(StandInRoomKeeping, ASavedRoomKeepsItsHeldSeatsForTheReconnectionTime) {
    int64_t now = 1'000'000;
    auto clock = [&now] { return now; };
    TavoOnlineStandInRoomServer::Settings settings;
    settings.maximumReconnectionMs = 60'000;
    settings.turnDurationMs = 9000;
    std::string session;
    JsonValue saved;
    {
        TavoOnlineStandInRoomServer first(clock);
        ASSERT_TRUE(first.OpenRoom("r1", settings));
        RecordingPeer alice;
        first.Connect(&alice, "r1", "alice", "m1", "");
        ASSERT_NE(alice.Last("$joined"), nullptr);
        session = alice.Last("$joined")->GetString("sessionId");
        first.Receive(first.LinkOfSeat("r1", 0), "joinGame", JsonValue::MakeObject());
        ASSERT_NE(alice.Last("prepareGame"), nullptr) << "the host is asked to prepare the game";
        // Through text, as the keeper writes it.
        saved = JsonValue::Parse(first.Save().Dump());
    }
    const int64_t savedAt = now;
    struct Case {
        const char* name;
        int64_t later;
        bool rejoins;
    };
    for (auto c : {Case{"inside the time", 59'000, true}, Case{"after it", 61'000, false}}) {
        TavoOnlineStandInRoomServer next(clock);
        now = savedAt;
        ASSERT_EQ(next.Restore(saved, savedAt), 1) << c.name;
        EXPECT_EQ(next.LinkOfSeat("r1", 0), -1) << "the saved server's link is gone";
        now = savedAt + c.later;
        next.Tick();
        RecordingPeer back;
        next.Connect(&back, "r1", "alice", "m1", session);
        if (!c.rejoins) {
            ASSERT_NE(back.Last("$error"), nullptr) << c.name;
            EXPECT_EQ(back.Last("$error")->GetInt("code"), TavoOnlineStandInRoomServer::SESSION_EXPIRED_CODE);
            EXPECT_EQ(back.closedWith, TavoOnlineStandInRoomServer::SESSION_EXPIRED_CODE);
            continue;
        }
        ASSERT_NE(back.Last("$joined"), nullptr) << c.name;
        EXPECT_EQ(back.Last("$joined")->GetString("sessionId"), session);
        const JsonValue* status = back.Last("updateStatus");
        ASSERT_NE(status, nullptr) << "a rejoin is told the seats";
        EXPECT_EQ(status->GetInt("hostIndex", -1), 0) << "the seat is the host's again";
        // A new joiner takes a fresh session, not one the saved server gave.
        RecordingPeer other;
        next.OpenRoom("r2", settings);
        next.Connect(&other, "r2", "bob", "m2", "");
        ASSERT_NE(other.Last("$joined"), nullptr);
        EXPECT_NE(other.Last("$joined")->GetString("sessionId"), session);
    }
}
