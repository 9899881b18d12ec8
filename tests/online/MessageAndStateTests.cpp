/*
 * Tests the online messages and the room state without a network. Message tests build a body,
 * often pass it through JSON or MessagePack, and check its validity, equality or timer arithmetic;
 * state tests use RoundFixture, which holds a real game model, or a bare room state. The fixture
 * class installs a manual clock, so expected times can be worked out to the millisecond. Several
 * tests depend on call order, since a first timer reading or a model rebuild changes what later
 * calls return.
 */
#include <gtest/gtest.h>

#include <limits>

#include "OnlineKit.h"
#include "game/rules/model/CorvaneModelGame.h"

using namespace online_kit;

namespace {
const CorvaneOnlineBodyCodec& Codec() { return CorvaneOnlineBodyCodec::instance(); }

// Returns the message even when fields are missing; the caller finds that out through
// IsMessageValid. The codec is passed along for the parts whose format belongs to the game.
template <class T>
std::shared_ptr<T> Decode(const JsonValue& body) {
    auto m = std::make_shared<T>();
    m->ReadJson(body, &Codec());
    return m;
}

Shared<TavoOnlineNetworkComponentMove> MoveOf(int player, int index, Shared<TavoIModelInput> input,
                                              std::string source = "manual") {
    auto m = MakeShared<TavoOnlineNetworkComponentMove>();
    m->playerIndex = player;
    m->moveIndex = index;
    m->moveInput = std::move(input);
    m->sourceType = std::move(source);
    return m;
}

/// A Corvane room state holding a four-seat game at the start of its first round.
struct RoundFixture {
    // Must stay declared before state, which is a reference into it and is initialised right after
    // it.
    CorvaneOnlineNetworkGameRunner runner;
    TavoOnlineNetworkGameRoomState& state = *runner.serverState;
    RoundFixture() {
        state.UpdateServerPlayers(0, {2, 3});
        auto input = state.GenerateNewGameInput();
        auto round = state.GenerateNewRoundStateComponent().As<CorvaneOnlineRoundState>();
        // A fixed seed keeps the deal the same from run to run.
        round->seed = 12345;
        state.GenerateAndSetNewModel(state.CreateGameSetupComponent(input), state.CreateGameScoreComponent(input),
                                     round);
        Advance();
    }
    // Looked up afresh on each call, because GenerateAndSetNewModel replaces the model; a
    // reference kept across that call would still point at the old round.
    TavoIModelRound& round() { return *state.serverModel->GetCurrentRound(); }
    /// Lets the model deal until it waits or the round ends.
    void Advance() {
        // The inner break matters as well: if the model has no further action, the loop ends
        // instead of spinning.
        while (!state.serverModel->IsWaitingForInput() && !state.serverModel->IsRoundOver())
            if (!round().DetermineNextAction()) break;
    }
    /// A move that keeps the round going: the game's bid, else any legal move.
    Shared<TavoIModelInput> Pick() {
        auto move = runner.PickMoveWithBotDefinition(nullptr);
        return move ? move : round().PickARandomValidMove();
    }
    // Advancing after the input leaves the model either waiting for the next seat or at the end of
    // the round, which is what Pick and the tests expect to find.
    void Play(const Shared<TavoIModelInput>& input) {
        round().HandleInput(input);
        Advance();
    }
};
}  // namespace

class MessageTest : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        clock = std::make_shared<ManualClock>();
        // Set after the base class is ready, so this is the clock in force when the test body
        // starts.
        Clock::Set(clock);
    }
    std::shared_ptr<ManualClock> clock;
};

TEST_F(MessageTest, TimerCountsDownFromItsFirstReading) {
    int64_t t = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    TavoOnlineNetworkComponentTimer timer;
    timer.begin = timer.now = t;
    timer.latency = 100;
    timer.duration = 10000;
    timer.buffer = 2000;
    // The first reading fixes appRetrieval, the moment the countdown runs from, so it has to come
    // before the clock moves. Time left is duration less latency: 10000 - 100 = 9900.
    auto first = timer.GetTimer(false);
    EXPECT_FLOAT_EQ(first.timeLeft, 9900);
    EXPECT_EQ(timer.appRetrieval, t);
    clock->AdvanceSeconds(1.5);
    auto bare = timer.GetTimer(false);
    auto buffered = timer.GetTimer(true);
    // 1.5 s later 9900 - 1500 = 8400 remain, and the 2000 buffer makes that 10400. The buffer
    // counts in timeDuration but not in visualDuration.
    EXPECT_FLOAT_EQ(bare.timeLeft, 8400);
    EXPECT_FLOAT_EQ(buffered.timeLeft, 10400);
    EXPECT_EQ(buffered.timeDuration, 12000);
    EXPECT_EQ(buffered.visualDuration, 10000);
    clock->AdvanceSeconds(30);
    // 10400 - 30000 would be negative; the time left stops at zero.
    EXPECT_FLOAT_EQ(timer.GetTimer(true).timeLeft, 0);

    // The mover sees the bare period, everyone else the period with the buffer.
    TavoOnlineNetworkMessageRequestMoveIn request;
    request.playerIndex = 2;
    request.timer = MakeShared<TavoOnlineNetworkComponentTimer>(timer);
    EXPECT_EQ(request.GetTimer(2).timeDuration, 10000);
    EXPECT_EQ(request.GetTimer(0).timeDuration, 12000);
}

TEST_F(MessageTest, TimerIgnoresTheDeviceDateChangingAndAbsurdServerNumbers) {
    int64_t t = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    TavoOnlineNetworkComponentTimer timer;
    timer.begin = timer.now = t;
    timer.duration = 10000;
    // Starts the countdown before the date is changed, so the shifts fall between two readings.
    timer.GetTimer(false);
    // The user puts the date an hour forward, then two hours back, while the turn runs 1.5 s.
    clock->ShiftWallClock(TimeSpan::FromHours(1));
    clock->AdvanceSeconds(1);
    // 10000 - 1000 = 9000: just the second that really passed is counted, not the hour added to
    // the date.
    EXPECT_FLOAT_EQ(timer.GetTimer(false).timeLeft, 9000);
    clock->ShiftWallClock(TimeSpan::FromHours(-2));
    clock->AdvanceSeconds(0.5);
    auto later = timer.GetTimer(false);
    EXPECT_FLOAT_EQ(later.timeLeft, 8500);
    EXPECT_NEAR(later.GetTimePassedInSeconds(), 1.5f, 1e-3f);

    // Numbers no server means: the sums saturate instead of wrapping round.
    TavoOnlineNetworkComponentTimer huge;
    huge.begin = huge.now = t;
    huge.duration = huge.buffer = std::numeric_limits<int>::max();
    auto buffered = huge.GetTimer(true);
    // Duration plus buffer is 4294967294, too much for an int, so timeDuration stops at the
    // largest int. The time left is a float and can hold the full sum, hence the check against
    // 4e9.
    EXPECT_EQ(buffered.timeDuration, std::numeric_limits<int>::max());
    EXPECT_GT(buffered.timeLeft, 4e9f);
    huge.begin = std::numeric_limits<int64_t>::max();
    // Subtracting the smallest int64 overflows by itself, and begin already sits at the other end
    // of the range. The result must still come out positive.
    huge.latency = std::numeric_limits<int64_t>::min();
    EXPECT_GT(huge.GetTimer(false).timeLeft, 0);
    TavoOnlineNetworkMessageRoundOverIn over;
    over.timer = MakeShared<TavoOnlineNetworkComponentTimer>();
    over.timer->duration = std::numeric_limits<int>::min();
    // Taking 10 from the smallest int would wrap to a huge positive duration; zero is expected
    // instead.
    over.GetShortenedTimer(10);
    EXPECT_EQ(over.timer->duration, 0);
}

TEST_F(MessageTest, RoundOverTimerShortensAndRestores) {
    TavoOnlineNetworkMessageRoundOverIn over;
    over.timer = MakeShared<TavoOnlineNetworkComponentTimer>();
    over.timer->begin = over.timer->now = TavoOnlineNetworkComponentTimer::CurrentAppTime();
    over.timer->duration = 15000;
    // 15000 - 20000 is below zero, so the shortened duration is 0. The call also writes that into
    // the message's own timer, yet the original 15000 is remembered and can be asked for
    // afterwards.
    EXPECT_EQ(over.GetShortenedTimer(20000).timeDuration, 0);
    EXPECT_EQ(over.timer->duration, 0);
    EXPECT_EQ(over.GetOriginalTimer().timeDuration, 15000);
}

TEST_F(MessageTest, PongAsksForAnAnswerWithinTwoIntervals) {
    TavoOnlineNetworkMessagePongOut pong;
    pong.pingInterval = 5000;
    EXPECT_TRUE(pong.requiresResponse());
    // Derived from pingInterval: 2 * 5000 = 10000 ms.
    EXPECT_EQ(pong.receiveResponseByMs(), 10000);
    EXPECT_FALSE(TavoOnlineNetworkMessageReadyForRoundOut().requiresResponse());
}

TEST_F(MessageTest, MovesCompareWithoutTheirSource) {
    auto bid = CorvaneModelInput::MakeBid(0, false);
    auto a = MoveOf(1, 3, bid, "manual");
    // Built from a separate bid object, so equality has to come from the contents and not from a
    // shared pointer.
    auto b = MoveOf(1, 3, CorvaneModelInput::MakeBid(0, false), "auto");
    EXPECT_TRUE(a->EqualsValue(b.get()));
    EXPECT_FALSE(a->EqualsValue(nullptr));
    auto c = MoveOf(1, 3, CorvaneModelInput::MakeBid(0, true));
    EXPECT_FALSE(a->EqualsValue(c.get()));
    // Two moves without input are equal, while one with and one without are not; the comparison
    // has to cope with a null on either side.
    auto none1 = MoveOf(1, 3, nullptr), none2 = MoveOf(1, 3, nullptr);
    EXPECT_TRUE(none1->EqualsValue(none2.get()));
    EXPECT_FALSE(none1->EqualsValue(a.get()));
    TavoOnlineNetworkComponentMove copy;
    // Copies the source too, although equality ignores it: the copy equals a, which is "manual",
    // and still says "auto".
    copy.PopulateWithMove(*b);
    EXPECT_TRUE(copy.EqualsValue(a.get()));
    EXPECT_EQ(copy.sourceType, "auto");
}

TEST_F(MessageTest, BodiesRoundTripThroughMessagePack) {
    TavoOnlineNetworkMessageVerifiedMoveOut out;
    out.move =
        MoveOf(2, 7, CorvaneModelInput::MakeCard(CorvaneCard(CorvaneCard::RANK_JACK, CorvaneCard::SUIT_HEARTS), 2, 9));
    out.move->nextTurnIndex = 3;
    out.move->nextTurnType = "card";
    // Goes through real bytes, so a field lost or changed in type by MessagePack would show up.
    JsonValue wire = JsonValue::ParseMsgPack(out.ToJson(&Codec()).ToMsgPack());
    auto in = Decode<TavoOnlineNetworkMessageVerifiedMoveIn>(wire);
    // Asserted, not just expected, since the next lines dereference the move.
    ASSERT_TRUE(in->IsMessageValid());
    EXPECT_TRUE(in->move->EqualsValue(out.move.get()));
    EXPECT_EQ(in->move->nextTurnType, "card");

    auto state = MakeShared<CorvaneOnlineRoundState>();
    state->seed = 9;
    state->dealerIndex = 1;
    state->roundNumber = 2;
    // 2199023255552 does not fit in 32 bits, so a timestamp cut down to an int on the way would be
    // noticed.
    state->begin = int64_t(1) << 41;
    // The two bids differ in both arguments, so a mix-up in the order of moves or a dropped
    // argument fails the comparison of the second one.
    state->moves = {CorvaneModelInput::MakeBid(0, false), CorvaneModelInput::MakeBid(3, true)};
    TavoOnlinNetworkMessageStartRoundIn start;
    start.roundState = state;
    auto back =
        Decode<TavoOnlinNetworkMessageStartRoundIn>(JsonValue::ParseMsgPack(start.ToJson(&Codec()).ToMsgPack()));
    ASSERT_TRUE(back->roundState);
    EXPECT_EQ(back->roundState->begin, int64_t(1) << 41);
    auto moves = back->roundState->GetMoveInputs();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_TRUE(moves[1]->EqualsValue(state->moves[1].get()));
}

TEST_F(MessageTest, IncomingBodiesAreCheckedForMissingFields) {
    struct Case {
        std::string json;
        bool valid;
    };
    const std::string player = R"({"playerIndex": 0, "state": "host", "appData": {"level": 3}})";
    const std::string game = R"("serverSetup": {}, "gameSetup": {"rules": {"scoreRequirement": 10}}, "gameScore": {})";
    // An empty player list is accepted but an absent one is not. The other refusals come from a
    // player record holding just its seat, a seat of -1, and a missing gameSetup.
    std::vector<Case> startGames = {
        {R"({"playerIndex": 0, )" + game + R"(, "players": []})", true},
        {R"({"playerIndex": 0, )" + game + R"(, "players": [)" + player + "]}", true},
        {R"({"playerIndex": 0, )" + game + R"(, "players": [{"playerIndex": 1}]})", false},
        {R"({"playerIndex": 0, )" + game + "}", false},
        {R"({"playerIndex": -1, )" + game + R"(, "players": []})", false},
        {R"({"playerIndex": 0, "serverSetup": {}, "gameScore": {}, "players": []})", false},
    };
    for (auto& c : startGames) {
        auto m = Decode<TavoOnlineNetworkMessageStartGameIn>(JsonValue::Parse(c.json));
        EXPECT_EQ(m->IsMessageValid(), c.valid) << c.json;
    }
    // Each body below breaks a rule of its message: a seat of -1, a move without index or input, a
    // request without index or timer, a negative bot count, and a round end with nothing but the
    // score.
    EXPECT_FALSE(
        Decode<TavoOnlineNetworkMessageSendMoveIn>(
            JsonValue::Parse(R"({"move": {"playerIndex": -1, "moveIndex": 0, "moveInput": {"inputButtonCode": 2}}})"))
            ->IsMessageValid());
    EXPECT_FALSE(Decode<TavoOnlineNetworkMessageVerifiedMoveIn>(JsonValue::Parse(R"({"move": {"playerIndex": 1}})"))
                     ->IsMessageValid());
    EXPECT_FALSE(
        Decode<TavoOnlineNetworkMessageRequestMoveIn>(JsonValue::Parse(R"({"playerIndex": 1})"))->IsMessageValid());
    EXPECT_FALSE(
        Decode<TavoOnlineNetworkMessagePrepareGameIn>(JsonValue::Parse(R"({"numberOfBots": -1})"))->IsMessageValid());
    EXPECT_FALSE(
        Decode<TavoOnlineNetworkMessageRoundOverIn>(JsonValue::Parse(R"({"gameScore": {}})"))->IsMessageValid());
}

TEST_F(MessageTest, MoveRequestsAreAllowedOnlyForTheAwaitedSeatAndMove) {
    RoundFixture f;
    int seat = f.round().GetWaitingForInputPlayerIndex();
    int index = f.round().GetNextMoveIndex();
    // Varies seat and move index alone; the state and the fresh timer are the same for each
    // request.
    auto request = [&](int player, int move) {
        TavoOnlineNetworkMessageRequestMoveIn m;
        m.playerIndex = player;
        m.moveIndex = move;
        m.timer = MakeShared<TavoOnlineNetworkComponentTimer>();
        return m.IsStateAllowed(f.state);
    };
    EXPECT_TRUE(request(seat, index));
    // The modulo keeps the wrong seat at the table: after seat 3 comes seat 0.
    EXPECT_FALSE(request((seat + 1) % 4, index));
    EXPECT_FALSE(request(seat, index - 1));
    TavoOnlineNetworkMessageVerifiedMoveIn verified;
    // Made for the awaited seat and index but not yet played, because a verified move is checked
    // against the state before it is applied.
    verified.move = MoveOf(seat, index, f.round().PickARandomValidMove());
    EXPECT_TRUE(verified.IsStateAllowed(f.state));
    // A game already under way refuses a second start; a round in play refuses a new one.
    EXPECT_FALSE(TavoOnlineNetworkMessageStartGameIn().IsStateAllowed(f.state));
    EXPECT_FALSE(TavoOnlinNetworkMessageStartRoundIn().IsStateAllowed(f.state));
    EXPECT_TRUE(TavoOnlineNetworkMessageRequestNextTurnIn().IsStateAllowed(f.state));

    // Before the game, the host is asked for app data of at most as many computer seats as the table has.
    CorvaneOnlineNetworkGameRunner before;
    // The largest int is included because a check that added to the bot count would overflow and
    // might let it through. The first pair names the type that the other braces convert to.
    for (auto [bots, allowed] : {std::pair{0, true}, {3, true}, {4, true}, {5, false}, {2147483647, false}}) {
        TavoOnlineNetworkMessagePrepareGameIn prepare;
        prepare.numberOfBots = bots;
        EXPECT_EQ(prepare.IsStateAllowed(*before.serverState), allowed) << bots;
    }
}

TEST_F(MessageTest, LogTextOfMessages) {
    TavoOnlineNetworkMessageGenericOut generic;
    generic.matchId = "m1";
    generic.entityId = "e1";
    generic.messageTitle = "hello";
    generic.messageBody.Set("a", 1);
    generic.messageBody.Set("b", "two");
    std::string text = generic.GetPrintString();
    // rfind with start position 0 can match at the very beginning only, which makes this a "starts
    // with" test.
    EXPECT_EQ(text.rfind("generic : hello\n- a: 1\n- b: two\ngeneric:[", 0), 0u) << text;
    EXPECT_NE(text.find("\nmatch-m1, entity-e1 "), std::string::npos);
    EXPECT_EQ(TavoOnlineNetworkHandler::PrintMessage(nullptr), "_null_");
    // The body appears as "- key: value" lines, so no brace of raw JSON may turn up in the text.
    EXPECT_EQ(TavoOnlineNetworkHandler::PrintMessage(&generic).find('{'), std::string::npos);
}

TEST_F(MessageTest, SeatsTakeTheirRolesHostFirst) {
    CorvaneOnlineNetworkGameRoomState state;
    EXPECT_TRUE(state.botIndexes().empty());
    // Seat 2 is named both as host and in the bot list. Host wins, so seat 3 is the one bot left,
    // and seats 0 and 1, named nowhere, become clients.
    state.UpdateServerPlayers(2, {2, 3});
    ASSERT_TRUE(state.serverPlayers);
    std::vector<std::string> roles;
    for (auto& [seat, p] : *state.serverPlayers) roles.push_back(p->state);
    EXPECT_EQ(roles, (std::vector<std::string>{"client", "client", "host", "bot"}));
    EXPECT_EQ(state.botIndexes(), std::vector<int>{3});
    state.serverPlayerIndex = 2;
    EXPECT_TRUE(state.isHost());
    // Seat 7 has no record; the question is answered with false rather than failing.
    state.serverPlayerIndex = 7;
    EXPECT_FALSE(state.isHost());

    // A later record of the same seat replaces the earlier; no list keeps the old map.
    auto record = [](int seat, const char* role) {
        auto p = MakeShared<TavoOnlineNetworkMessagePlayer>();
        p->playerIndex = seat;
        p->state = role;
        p->appData = MakeShared<TavoOnlineNetworkMessagePlayerAppData>();
        return p;
    };
    // Both records are for seat 1 and the last one counts, so the local seat is now a bot. The
    // list also replaces the four seats set earlier, which is why one entry remains below.
    state.SetPlayers(1, TavoOnlinePlayerList{record(1, "client"), record(1, "bot")});
    EXPECT_TRUE(state.isBot());
    state.SetPlayers(0, std::nullopt);
    EXPECT_EQ(state.serverPlayers->size(), 1u);
}

TEST_F(MessageTest, ModelRebuildsFromARoundStateAndNamesTheNextTurn) {
    RoundFixture f;
    // Switched on before the rebuild so that the check further down can show the setting passing
    // to the new model.
    f.state.serverModel->ToggleLogs(true);
    for (int i = 0; i < 3; ++i) f.Play(f.Pick());
    // The snapshot and the score are both taken from the running model before it is replaced.
    auto snapshot = f.state.GetCurrentRoundStateComponent();
    ASSERT_EQ(snapshot->GetMoveInputs().size(), 3u);
    auto score = f.state.CreateGameScoreComponent(f.state.serverModel->GetGameInput());
    f.state.GenerateAndSetNewModel(f.state.CreateGameSetupComponent(f.state.serverModel->GetGameInput()), score,
                                   snapshot);
    // The three recorded moves were replayed into the new model, so the next index is 3 and not 0.
    EXPECT_EQ(f.state.serverModel->GetCurrentRound()->GetNextMoveIndex(), 3);
    EXPECT_TRUE(f.state.serverModel->DoesTraceLogs());

    auto status = f.state.GenerateGameRoomStatus();
    EXPECT_EQ(status->moveIndex, 3);
    EXPECT_EQ(status->roundNumber, 1);
    EXPECT_EQ(status->nextTurnIndex, f.round().GetWaitingForInputPlayerIndex());
    EXPECT_EQ(status->nextTurnType, "bid");

    // Play to the last move of the round: the move that ends it names no next turn.
    int guard = 0;
    Shared<TavoOnlineNetworkComponentMove> move;
    // The guard ends the loop after fewer than 100 moves if the round never finishes; the
    // assertion after the loop then fails.
    while (!f.state.serverModel->IsRoundOver() && ++guard < 100) {
        auto input = f.Pick();
        // Has to come before Play: the move carries the index about to be played and already names
        // the turn that follows, which is compared with the model once the input has gone in.
        move = f.state.CreateMoveFromInput(input, f.round().GetWaitingForInputPlayerIndex(), "auto");
        ASSERT_TRUE(move);
        EXPECT_EQ(move->moveIndex, f.round().GetNextMoveIndex());
        f.Play(input);
        if (!f.state.serverModel->IsRoundOver())
            EXPECT_EQ(move->nextTurnIndex, f.round().GetWaitingForInputPlayerIndex());
    }
    ASSERT_TRUE(f.state.serverModel->IsRoundOver());
    // With the round over nobody is next, shown by seat -1 and an empty type.
    EXPECT_EQ(move->nextTurnIndex, -1);
    EXPECT_EQ(move->nextTurnType, "");
}

TEST_F(MessageTest, TicketIsValidWithoutSessionAndRoundTrips) {
    TavoOnlineNetworkGameRoomTicket ticket;
    ticket.serverEndpoint = "ws://127.0.0.1:9";
    ticket.roomID = "r";
    ticket.entityId = "e";
    ticket.matchId = "m";
    EXPECT_TRUE(ticket.IsValid());
    ticket.maximumReconnectionMs = 600000;
    // 4398046511104, again beyond 32 bits, here carried through JSON text.
    ticket.lastActiveTimestamp = int64_t(1) << 42;
    ticket.consentedLeaveOfGameRoom = true;
    ticket.parameters.Set("k", "v");
    auto back = TavoOnlineNetworkGameRoomTicket::FromJson(JsonValue::Parse(ticket.ToJson().Dump()));
    // Comparing the JSON of both tickets covers whatever ToJson writes, without naming the fields
    // one by one.
    EXPECT_EQ(back.ToJson(), ticket.ToJson());
    ticket.matchId.clear();
    EXPECT_FALSE(ticket.IsValid());
}

TEST_F(MessageTest, GameplayResetKeepsTheBotPromotionTimer) {
    CorvaneOnlineNetworkGameRoomState state;
    int promotions = 0, automated = 0;
    state.requests->StartBotPromotionFailureTimer(1000, [&] { ++promotions; });
    state.requests->StartAutomatedTimer(500, [&] { ++automated; });
    state.ResetGameplayRequests();
    // False although the promotion timer is still open: that timer does not count as a timed
    // request in this query.
    EXPECT_FALSE(state.requests->IsWaitingOnAnOpenTimedRequest());
    ASSERT_TRUE(state.requests->openBotPromotionFailureTimer);
    // 20 steps of 0.1 s make 2 s, past both the 1000 ms and the 500 ms timer. The promotion fires
    // once and does not repeat; the automated one was cancelled by the reset.
    for (int i = 0; i < 20; ++i) timers->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    EXPECT_EQ(promotions, 1);
    EXPECT_EQ(automated, 0);

    state.requests->StartBotPromotionFailureTimer(1000, [&] { ++promotions; });
    // The full reset drops the promotion timer as well, so another 2 s leave the count at 1.
    state.ResetRequests();
    EXPECT_FALSE(state.requests->openBotPromotionFailureTimer);
    for (int i = 0; i < 20; ++i) timers->DoUpdate(KivoTimeVals(0.1f, 0.1f));
    EXPECT_EQ(promotions, 1);
}
