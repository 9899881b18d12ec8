#pragma once
// Matchmaking through the system's own matchmaker: log in with the player and title ids for a
// session token, open a ticket for the queue, poll it every two seconds, then find the server
// through the multiroom step. Every body is signed and a client error ends its step at once. A
// game's subclass names the title and the queue.
#include <string>

#include "online/TavoOnlineNetworkLobbyRoomREST.h"

class TavoOnlineNetworkLobbyRoomQN : public TavoOnlineNetworkLobbyRoomREST {
  public:
    static constexpr int POLLING_MS = 2000;
    static constexpr int TIMEOUT_SECONDS_LOGIN = 10;
    static constexpr int TIMEOUT_SECONDS_CREATE_TICKET = 10;
    static constexpr int TIMEOUT_SECONDS_POLL = 10;
    static constexpr int TIMEOUT_SECONDS_GET_MATCH = 10;
    static constexpr int TIMEOUT_SECONDS_CANCEL = 10;
    static constexpr int PLAYER_ID_LENGTH = 36;
    static constexpr const char* PLAYER_ID_PADDING = "00000000-0000-0000-0000-000000000000";

    std::string matchmakerBaseURL;
    std::string playerId;
    std::string sessionToken;

    void JoinLobby(const TavoOnlineNetworkLobbyRoomTicket& lobbyTicket) override;
    void LeaveLobby(bool isUserCancel) override;
    std::string GetLobbyLogString() override;

    /// The matchmaker's base URL from the online configuration; empty when there is none.
    virtual std::string GetMatchmakerBaseURL();
    /// The id cut or padded in front to 36 characters.
    static std::string FitPlayerId(const std::string& id);

  protected:
    TavoOnlineNetworkLobbyRoomQN() = default;

    std::string LogPrefix() const override { return "QN-MM: "; }
    bool GivesUpOnClientErrors() const override { return true; }
    std::string LobbyPlayerId() const override { return playerId; }
    void AddMultiroomMembers(std::vector<std::pair<std::string, std::string>>& members) override {
        members.emplace_back("matchmaker", "QN");
    }

  private:
    using Step = std::function<void(bool ok)>;
    void SendMatchmakerRequest(const std::string& path, const std::string& payload, const Headers& headers,
                               int timeoutSeconds, ResponseDone done);
    void LoginToMatchmaker(Step done);
    void SendLogin(std::string payload, Step done);
    void GetMatchmakingTicket(Step done);
    void SendCreateTicket(std::string payload, Step done);
    void PollMatchmakingStatus(Step done);
    void SendPoll(std::string payload, Step done);
};
