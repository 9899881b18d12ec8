#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Json.h"
#include "online/standin/TavoOnlineStandInRoomServer.h"

/// A link to the stand-in room that keeps every frame it is sent and the code it was closed with.
struct StandInPeer : TavoOnlineStandInRoomServer::Peer {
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

/// Room "r" on its own clock with two players joined, at seats 0 and 1, and two computer seats.
struct TwoJoinedPlayers {
    int64_t now = 1'000'000;
    TavoOnlineStandInRoomServer server{[this] { return now; }};
    StandInPeer first, second;

    TwoJoinedPlayers(const std::string& firstId, const std::string& secondId) {
        TavoOnlineStandInRoomServer::Settings settings;
        settings.humans = 2;
        server.OpenRoom("r", settings);
        server.Connect(&first, "r", firstId, "m", "");
        server.Connect(&second, "r", secondId, "m", "");
        server.Receive(Link(0), "joinGame", JsonValue::MakeObject());
        server.Receive(Link(1), "joinGame", JsonValue::MakeObject());
    }
    int Link(int seat) const { return server.LinkOfSeat("r", seat); }
};
