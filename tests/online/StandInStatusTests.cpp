#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/StandInRoom.h"

namespace {
using Peer = StandInPeer;

std::vector<int> IntsOf(const JsonValue& array) {
    std::vector<int> out;
    for (size_t i = 0; array.isArray() && i < array.size(); ++i) out.push_back(array[i].AsInt());
    return out;
}

JsonValue Parse(const char* text) { return JsonValue::Parse(text); }

/// Two players and two computer seats, their first round dealt.
struct TwoPlayerRoom : TwoJoinedPlayers {
    Peer& host = first;
    Peer& guest = second;

    TwoPlayerRoom() : TwoJoinedPlayers("host", "guest") {
        server.Receive(Link(0), "prepareGame", Parse(R"({"gameSetup": {}, "gameScore": {}, "botAppDataList": []})"));
        server.Receive(Link(0), "prepareRound", Parse(R"({"roundState": {"roundNumber": 1, "dealerIndex": 0}})"));
    }
    /// The ready seats of the "updateStatus" that a status request of the guest brings back.
    std::vector<int> GuestStatusReady() {
        guest.got.clear();
        server.Receive(Link(1), "requestStatus", Parse(R"({"code": 7020, "alwaysSendState": false,
                                 "clientStatus": {"roundNumber": 1, "moveIndex": 0}})"));
        const JsonValue* status = guest.Last("updateStatus");
        return status ? IntsOf((*status)["readyIndexes"]) : std::vector<int>{-1};
    }
};
}  // namespace

// While a round is played nobody is awaited, so the seats a resync or a lost player reports must not
// veil anyone as not ready; in the wait between rounds the list says who has readied up.
TEST(StandInStatus, TheReadySeatsOfAStatusAreTheWaitsOnlyWhileItRuns) {
    TwoPlayerRoom room;
    ASSERT_NE(room.guest.Last("startRound"), nullptr);
    const std::vector<int> everySeat{0, 1, 2, 3};
    EXPECT_EQ(room.GuestStatusReady(), everySeat) << "mid-round, answering a status request";

    room.guest.got.clear();
    room.server.DropLink(room.Link(0));
    room.server.Disconnected(room.Link(0), 1006);
    ASSERT_NE(room.guest.Last("updateStatus"), nullptr) << "the others hear of the lost player";
    EXPECT_EQ(IntsOf((*room.guest.Last("updateStatus"))["readyIndexes"]), everySeat) << "mid-round, a player lost";

    // The host is gone: the guest hosts now, and ends the round.
    room.server.Receive(room.Link(1), "roundOver", Parse(R"({"gameScore": {}})"));
    ASSERT_NE(room.guest.Last("roundOver"), nullptr);
    EXPECT_EQ(room.GuestStatusReady(), std::vector<int>{}) << "the wait has begun";

    // The old host comes back during the wait and readies up; the guest has not.
    Peer back;
    const std::string hostSession = room.host.Last("$joined")->GetString("sessionId");
    room.server.Connect(&back, "r", "host", "m", hostSession);
    ASSERT_NE(back.Last("updateStatus"), nullptr);
    EXPECT_EQ(IntsOf((*back.Last("updateStatus"))["readyIndexes"]), std::vector<int>{}) << "a rejoin in the wait";
    room.server.Receive(room.Link(0), "readyForRound", Parse(R"({"sourceType": "manual"})"));
    EXPECT_EQ(room.GuestStatusReady(), std::vector<int>{0}) << "one player ready";
}

// A host that refused the room's question (it came before the game it belongs to, or spoilt) would
// leave the room waiting on it for ever: its status request brings the question back. A turn is named
// only in answer to the question, so a late or repeated answer asks for no second move.
TEST(StandInStatus, TheHostIsAskedItsOpenQuestionAgainAndNamesEachTurnOnce) {
    TwoPlayerRoom room;
    auto count = [](const Peer& peer, const std::string& type) {
        return std::count_if(peer.got.begin(), peer.got.end(), [&](const auto& frame) { return frame.first == type; });
    };
    const JsonValue status = Parse(R"({"code": 7020, "alwaysSendState": false,
                                       "clientStatus": {"roundNumber": 1, "moveIndex": 0}})");
    ASSERT_EQ(count(room.host, "requestNextTurn"), 1);
    room.host.got.clear();
    room.server.Receive(room.Link(0), "requestStatus", status);
    EXPECT_EQ(count(room.host, "requestNextTurn"), 1) << "the open question, asked again";
    room.guest.got.clear();
    room.server.Receive(room.Link(1), "requestStatus", status);
    EXPECT_EQ(count(room.guest, "requestNextTurn"), 0) << "only the host is asked";

    room.server.Receive(room.Link(0), "setNextTurn", Parse(R"({"nextTurnIndex": 1, "nextTurnType": "bid"})"));
    room.server.Receive(room.Link(0), "setNextTurn", Parse(R"({"nextTurnIndex": 2, "nextTurnType": "bid"})"));
    EXPECT_EQ(count(room.guest, "requestMove"), 1) << "a repeated answer asks for no second move";
    EXPECT_EQ(room.server.DescribeRoom("r")["roundState"]["openMove"].GetInt("playerIndex"), 1);
    room.host.got.clear();
    room.server.Receive(room.Link(0), "requestStatus", status);
    EXPECT_EQ(count(room.host, "requestNextTurn"), 0) << "an answered question is not asked again";
}

// The driver's bad network: a tap sees each game frame to a link and may keep it back, to hand it on
// later past the tap; a link can also be closed with a code of the server's choosing.
TEST(StandInStatus, ATapHoldsFramesBackAndALinkClosesWithTheCodeGiven) {
    TwoPlayerRoom room;
    struct Closing : Peer {
        int code = 0;
        void Close(int c, const std::string&) override { code = c; }
    } peer;
    std::vector<std::pair<int, std::string>> held;
    room.server.SetTap([&](int link, const std::string& type, const JsonValue&) {
        held.emplace_back(link, type);
        return type == "updateStatus";
    });
    room.guest.got.clear();
    room.server.Receive(room.Link(1), "requestStatus", Parse(R"({"code": 7020, "alwaysSendState": false,
                                 "clientStatus": {"roundNumber": 1, "moveIndex": 0}})"));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0], std::make_pair(room.Link(1), std::string("updateStatus")));
    EXPECT_TRUE(room.guest.got.empty()) << "kept back";
    EXPECT_TRUE(room.server.DeliverToLink(room.Link(1), "updateStatus", JsonValue::MakeObject()));
    EXPECT_EQ(room.guest.got.size(), 1u);
    EXPECT_FALSE(room.server.DeliverToLink(12345, "updateStatus", JsonValue::MakeObject())) << "no such link";
    room.server.SetTap(nullptr);

    room.server.OpenRoom("q", TavoOnlineStandInRoomServer::Settings{});
    room.server.Connect(&peer, "q", "solo", "m", "");
    room.server.CloseLink(room.server.LinkOfSeat("q", 0), 4000);
    EXPECT_EQ(peer.code, 4000);
}
