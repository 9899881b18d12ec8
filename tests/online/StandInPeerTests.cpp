// The stand-in room server lets a link speak only for the seat it holds: an emote goes out under its
// sender's seat, and a dropped seat comes back only to its own player with the session it was given.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/StandInRoom.h"

namespace {
using Peer = StandInPeer;

/// Alice at seat 0, Bob at seat 1, both joined, two computer seats.
struct TwoPlayers : TwoJoinedPlayers {
    Peer& alice = first;
    Peer& bob = second;
    TwoPlayers() : TwoJoinedPlayers("alice", "bob") {}
    std::string SessionOf(const Peer& peer) const { return peer.Last("$joined")->GetString("sessionId"); }
};
}  // namespace

TEST(StandInPeers, AnEmoteGoesOutUnderTheSeatThatSentIt) {
    TwoPlayers room;
    for (const char* claimed :
         {R"({"playerIndex": 0, "emoteId": 1001})", R"({"playerIndex": 3, "emoteId": 1001})", R"({"emoteId": 1001})"}) {
        room.alice.got.clear();
        room.bob.got.clear();
        room.server.Receive(room.Link(1), "emote", JsonValue::Parse(claimed));
        const JsonValue* heard = room.alice.Last("emote");
        ASSERT_NE(heard, nullptr) << claimed;
        EXPECT_EQ(heard->GetInt("playerIndex", -1), 1) << claimed;
        EXPECT_EQ(heard->GetInt("emoteId"), 1001) << claimed;
        EXPECT_EQ(room.bob.Last("emote"), nullptr) << "the sender hears no echo";
    }
}

TEST(StandInPeers, ADroppedSeatComesBackOnlyToItsPlayerWithItsSession) {
    TwoPlayers room;
    const std::string session = room.SessionOf(room.alice);
    room.server.DropLink(room.Link(0));
    room.server.Disconnected(room.Link(0), 1006);
    ASSERT_EQ(room.Link(0), -1);

    // Sessions are not to be guessed from the ones handed out, nor taken over by another player.
    std::vector<std::pair<std::string, std::string>> attempts{{"alice", room.SessionOf(room.bob) + "x"},
                                                              {"mallory", session}};
    for (int n = 0; n < 20; ++n) attempts.emplace_back("mallory", "s" + std::to_string(n));
    for (const auto& [entity, tried] : attempts) {
        Peer intruder;
        room.server.Connect(&intruder, "r", entity, "m", tried);
        EXPECT_EQ(intruder.Last("$joined"), nullptr) << entity << " with " << tried;
        EXPECT_EQ(intruder.closedWith, TavoOnlineStandInRoomServer::SESSION_EXPIRED_CODE)
            << entity << " with " << tried;
        EXPECT_EQ(room.Link(0), -1) << entity << " with " << tried;
    }

    Peer back;
    room.server.Connect(&back, "r", "alice", "m", session);
    ASSERT_NE(back.Last("$joined"), nullptr);
    EXPECT_EQ(room.SessionOf(back), session);
    EXPECT_NE(room.Link(0), -1);
}
