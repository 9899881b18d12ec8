/*
 * Plays online games to their end between two simulated players and a loopback room server that
 * lives in the fixture. The fixture opens the room with short timers before anyone joins; alice
 * then joins first and becomes the host, and bob follows into seat 1. The tests pump until a
 * condition holds or time runs out, and measure progress by the moves each runner has verified.
 * One test plays straight through with both players, the other cuts the client's link and later
 * takes the host away for good.
 */
#include <gtest/gtest.h>

#include "LoopbackRoomServer.h"
#include "OnlineKit.h"
#include "game/rules/model/CorvaneModelGame.h"

using namespace online_kit;

namespace {
// Two humans leave seats 2 and 3 to the computer. With 30 ms a turn, a seat that nobody answers
// for holds the game up only briefly.
TavoOnlineStandInRoomServer::Settings FastRoom() {
    TavoOnlineStandInRoomServer::Settings settings;
    settings.humans = 2;
    settings.turnDurationMs = 30;
    settings.turnBufferMs = 500;
    settings.readyDurationMs = 200;
    settings.pingIntervalMs = 1000;
    return settings;
}

std::string Tail(const Player& p) {
    std::string out = "\n---- verified " + std::to_string(p.runner->verifiedMoves);
    auto add = [&](const std::vector<std::string>& lines, const char* kind) {
        // Comparing the size before subtracting keeps the unsigned index from wrapping: 15 lines
        // start at 3, while 12 or fewer start at 0.
        for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
            out += std::string("\n") + kind + lines[i].substr(0, 300);
    };
    add(p.handler->logs, "L ");
    for (auto& w : p.handler->warnings)
        if (w.find("Inactivity timer not activated") == std::string::npos) out += "\nW " + w.substr(0, 300);
    add(p.handler->errors, "E ");
    return out;
}

/// The partnerships' totals of a finished model.
std::vector<int> Totals(const std::shared_ptr<TavoIModelGame>& model) {
    std::vector<int> out;
    // A model of another type, or a null one, gives an empty list instead of failing.
    auto* game = dynamic_cast<CorvaneModelGame*>(model.get());
    if (!game) return out;
    for (auto& team : game->teams) out.push_back(team->teamScore()->totalScore);
    return out;
}

class WholeGameTest : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no player tries to join a
        // server that did not start.
        ASSERT_TRUE(server.ok());
        server.OpenRoom("room1", FastRoom());
    }
    /// Both players reach the end of the game and agree on it.
    void ExpectSameFinish(Player& host, Player& client) {
        // Progress is the sum of both runners' moves, so a move verified on either side counts.
        ASSERT_TRUE(PumpWhileProgressing([&] { return host.left && client.left; },
                                         [&] { return host.runner->verifiedMoves + client.runner->verifiedMoves; }, 30))
            << "host left " << host.left << ", client left " << client.left << Tail(host) << Tail(client)
            << server.Describe("room1").Dump();
        EXPECT_EQ(server.Describe("room1").GetString("phase"), "gameOver");
        // This has to be fatal, since the lines below dereference both models.
        ASSERT_TRUE(host.runner->lastModel && client.runner->lastModel);
        EXPECT_TRUE(host.runner->lastModel->HasGameBeenWon());
        EXPECT_TRUE(client.runner->lastModel->HasGameBeenWon());
        EXPECT_EQ(Totals(host.runner->lastModel), Totals(client.runner->lastModel));
        EXPECT_EQ(host.runner->lastModel->GetCurrentRound()->GetNextMoveIndex(),
                  client.runner->lastModel->GetCurrentRound()->GetNextMoveIndex());
        // gtest evaluates the streamed text only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(host.handler->errors.empty()) << host.handler->errors.front();
        EXPECT_TRUE(client.handler->errors.empty()) << client.handler->errors.front();
    }

    LoopbackRoomServer server;
};
}  // namespace

TEST_F(WholeGameTest, HostAndClientPlayAWholeGameWithTwoComputerSeats) {
    FakeApp hostApp, clientApp;
    clientApp.answerTurns = true;
    Player host(&hostApp), client(&clientApp);
    host.Join(server.endpoint(), "room1", "alice");
    // The client may join only once the host is connected, because the order of joining settles
    // who hosts.
    ASSERT_TRUE(PumpUntil([&] { return host.room->IsConnectedToGame(); }, 5));
    client.Join(server.endpoint(), "room1", "bob");
    ASSERT_TRUE(PumpUntil([&] { return host.state().serverModel && client.state().serverModel; }, 10));
    EXPECT_TRUE(host.state().isHost());
    EXPECT_FALSE(client.state().isHost());
    EXPECT_EQ(host.state().botIndexes(), (std::vector<int>{2, 3}));
    ExpectSameFinish(host, client);
    EXPECT_GT(host.runner->verifiedMoves, 40);
    // The client's own turns were answered through the app, the host's by its turn timer.
    EXPECT_GT(clientApp.Count<TavoOnlineAppRequestNewInput>(), 5);
    EXPECT_GT(hostApp.Count<TavoOnlineAppRequestRoundComplete>(), 0);
    EXPECT_EQ(hostApp.Count<TavoOnlineAppRequestGameComplete>(), 1);
    EXPECT_TRUE(hostApp.forfeits.empty());
}

TEST_F(WholeGameTest, ADroppedClientRejoinsAndAHostThatDropsIsReplaced) {
    FakeApp hostApp, clientApp;
    Player host(&hostApp), client(&clientApp);
    host.Join(server.endpoint(), "room1", "alice");
    ASSERT_TRUE(PumpUntil([&] { return host.room->IsConnectedToGame(); }, 5));
    client.Join(server.endpoint(), "room1", "bob");
    // The cut has to come in the middle of play, with moves already made that the client must
    // recover.
    ASSERT_TRUE(PumpUntil([&] { return client.runner->verifiedMoves > 10; }, 20));

    // The link is cut without a close frame: the client sees 1006, rejoins by session and is sent the state.
    std::string session = client.room->ticket.sessionID;
    // Seat 1 is the client's, as it joined second.
    server.DropSeat("room1", 1);
    ASSERT_TRUE(PumpUntil([&] { return client.handler->Logged("GAME-SERVER: successful reconnection"); }, 10));
    EXPECT_TRUE(client.handler->Logged("GAME-SERVER: Left Room (1006)(Abnormal)"));
    // The same session shows that the client took up its old place again and did not join as
    // somebody new.
    EXPECT_EQ(client.room->ticket.sessionID, session);
    // The status request after the rejoin brings the whole state, which the client rebuilds from.
    ASSERT_TRUE(PumpUntil([&] { return clientApp.reloads > 0; }, 5));
    // Counted only after the reload, so the further moves prove that play goes on from the rebuilt
    // state: from 20, the count must reach 26.
    int moves = client.runner->verifiedMoves;
    ASSERT_TRUE(PumpUntil([&] { return client.runner->verifiedMoves > moves + 5; }, 20));

    // The host goes for good: the client becomes the host and plays the other seats to the end.
    host.room->room->Leave(false);
    ASSERT_TRUE(PumpUntil([&] { return client.state().isHost(); }, 10));
    // The role of host moves to the client, but its seat number stays 1.
    EXPECT_EQ(client.state().serverPlayerIndex, 1);
    ASSERT_TRUE(PumpWhileProgressing([&] { return client.left; }, [&] { return client.runner->verifiedMoves; }, 30));
    EXPECT_EQ(server.Describe("room1").GetString("phase"), "gameOver");
    ASSERT_TRUE(client.runner->lastModel);
    EXPECT_TRUE(client.runner->lastModel->HasGameBeenWon());
    EXPECT_TRUE(client.handler->errors.empty()) << client.handler->errors.front();
}
