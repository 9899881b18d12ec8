#pragma once
// Matchmaking through the backend's REST API: log in with a custom id, open a one-player ticket,
// poll it on a preset schedule, then find the server through the multiroom step. When the ticket
// is not matched it can fall back to a single-player match. A game's subclass names the title
// and the queue.
#include <array>
#include <string>

#include "online/TavoOnlineNetworkLobbyRoomREST.h"

class TavoOnlineNetworkLobbyRoomPlayFab : public TavoOnlineNetworkLobbyRoomREST {
  public:
    static constexpr std::array<int, 10> POLLING_MS_PRESET_INTERVALS = {3000, 3000, 3000,  3000,  6000,
                                                                        6000, 6000, 10000, 10000, 10000};
    static constexpr int POLLING_MS_MEAN = 6000;
    static constexpr int DELAY_BEFORE_POLLING = 3000;
    static constexpr int TIMEOUT_SECONDS_LOGIN = 10;
    static constexpr int TIMEOUT_SECONDS_POLL = 10;
    static constexpr int TIMEOUT_SECONDS_GET_MATCH = 10;
    static constexpr int TIMEOUT_SECONDS_REGISTER_MATCH = 10;
    static constexpr int TIMEOUT_SECONDS_CANCEL = 10;
    static constexpr int TIMEOUT_SECONDS_ADDITIONAL_MATCHMAKING = 2;
    static constexpr int MIN_MATCHMAKING_TIMEOUT = 5;
    static constexpr int MAX_MATCHMAKING_TIMEOUT = 300;
    static constexpr const char* ONLINE_MATCHMAKING_TIMEOUT_ADPARAMS_KEY = "OnlineMatchmakingTimeout";
    static constexpr const char* ONLINE_SINGLE_PLAYER_FALLBACK_ENABLED_ADPARAMS_KEY =
        "OnlineSinglePlayerFallbackEnabled";
    static constexpr const char* SINGLE_PLAYER_MODE_ENTITYID_PREFIX = "SP__";
    /// The latency reported for every region.
    static constexpr int DEFAULT_REGION_LATENCY = 99;

    std::string entityKeyID;
    std::string entityToken;
    std::string entityType;
    bool shouldRequestSingleplayerMatch = false;
    /// The API host's address, {0} the title id in upper case. A game's configuration supplies
    /// it; without one every call fails.
    std::string apiHostFormat;

    void JoinLobby(const TavoOnlineNetworkLobbyRoomTicket& lobbyTicket) override;
    void LeaveLobby(bool isUserCancel) override;
    std::string GetLobbyLogString() override;

    /// The give-up time of a ticket, in seconds.
    int GetMatchMakingTimeoutSeconds() const;
    static std::vector<std::string> GetRegions() { return {"EastUs", "WestUs2", "WestUs"}; }
    static int GetLatency(const std::string&) { return DEFAULT_REGION_LATENCY; }
    /// The API host of a title: its id in upper case under the backend's domain.
    virtual std::string GetApiBaseURL();

  protected:
    TavoOnlineNetworkLobbyRoomPlayFab() = default;

    std::string LogPrefix() const override { return "PLAYFAB: "; }
    bool GivesUpOnClientErrors() const override { return false; }
    std::string LobbyPlayerId() const override { return entityKeyID; }
    void AddMultiroomMembers(std::vector<std::pair<std::string, std::string>>& members) override;
    void PrepareMultiroomStep() override;

  private:
    using Step = std::function<void(bool ok)>;
    void SendPlayFabRESTRequest(const std::string& path, const std::string& payload, const Headers& headers,
                                int timeoutSeconds, ResponseDone done);
    void LoginToPlayfab(Step done);
    void SendLogin(std::string payload, Step done);
    void GetMatchmakingTicket(Step done);
    void SendCreateTicket(std::string payload, Step done);
    void PollMatchmakingStatus(Step done);
    void SendPoll(JsonValue body, Step done);
    int NextPollingDelay();

    int pollIndex_ = 0;
};
