#pragma once
// What both matchmaking lobbies share: their JSON-over-HTTP exchange, the one retry budget of a
// lobby visit, the waits between requests, and the last step of every visit, which polls the
// multiroom service until a game server is ready and turns its answer into a game-room ticket.
// Main thread only; a step that waits sees a lobby left meanwhile through its flags.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Shared.h"
#include "online/TavoOnlineNetworkHandler.h"
#include "util/core/KivoUtil.h"

class HttpCall;
class KivoCountdownTimer;

class TavoOnlineNetworkLobbyRoomREST : public TavoOnlineNetworkLobbyRoom {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    /// One request's outcome.
    class RESTResponse {
      public:
        std::string responseTo;
        /// None when the transport reported an error.
        std::optional<std::string> responseText;
        int64_t responseCode = 0;
        std::optional<std::string> error;
        /// The member of the answer that holds the payload; none for the whole answer.
        std::optional<std::string> responseDictKey;

        /// The payload object, parsed on first use; none for an empty or unreadable answer.
        const JsonValue* dictionary();

      private:
        std::optional<JsonValue> _dictionary;
        bool parsed_ = false;
    };
    using ResponseDone = std::function<void(const std::shared_ptr<RESTResponse>&)>;
    using TicketDone = std::function<void(std::optional<TavoOnlineNetworkGameRoomTicket>)>;

    static constexpr int REQUEST_RETRIES_ALLOWED = 4;
    static constexpr int FAILED_REQUEST_RETRY_INTERVAL_MS = 2000;
    static constexpr int TIMEOUT_SECONDS_MULTIROOM = 10;
    static constexpr int MULTIROOM_POLL_INTERVAL_MS = 2000;
    static constexpr int MULTIROOM_REGISTER_WAIT_MS = 6000;
    /// What the log lines show in place of a credential's value.
    static constexpr const char* CREDENTIAL_MASK = "*****";

    bool hasLoggedIn = false;
    bool pollingMatchStatus = false;
    bool pollingServerStatus = false;
    bool awaitingTicketId = false;
    std::string ticketId;
    std::string matchId;
    int numRequestRetriesRemaining = 0;
    Headers RESTRequestHeaders;

    ~TavoOnlineNetworkLobbyRoomREST() override;

    bool IsLookingForGame() override {
        return hasLoggedIn && (pollingMatchStatus || pollingServerStatus || awaitingTicketId);
    }
    void StopPollingMatchOrServerStatus() {
        pollingMatchStatus = false;
        pollingServerStatus = false;
    }
    virtual std::string GetTitleID() = 0;
    virtual std::string GetDefaultClientQueueName() = 0;

    // The lobby base's reports, each logged with the lobby's prefix.
    void OnLobbyJoined() override;
    void OnLobbyJoinFailed() override;
    void OnLobbyLeft(bool isUserCancel) override;
    void OnRoomAssigned(const TavoOnlineNetworkGameRoomTicket& roomTicket) override;

    int GetNumRequestRetriesAllowed() const { return REQUEST_RETRIES_ALLOWED; }
    int GetFailedRequestRetryIntervalMs() const { return FAILED_REQUEST_RETRY_INTERVAL_MS; }

    /// POSTs the JSON payload; always completes, later, on the main thread, with a record.
    void SendRESTRequest(const std::string& url, const std::string& payload, const Headers* headers, int timeoutSeconds,
                         std::optional<std::string> responseDictKey, ResponseDone done);
    /// True when the answer is usable; else records and logs the failure.
    bool VerifyRESTResponse(RESTResponse& response);
    /// Polls the multiroom service for the match's server; none when no server was had.
    void GetMatchConnection(TicketDone done);

    /// The text with the values of the credentials of login answers masked, for logs.
    static std::string MaskCredentials(std::string text);
    /// The signed body: the members in order, then "signature" over them (values URL-encoded, no salt).
    static JsonValue SignedBody(const std::vector<std::pair<std::string, std::string>>& members);

  protected:
    TavoOnlineNetworkLobbyRoomREST() { mostRecentLobbyErrorCode = -1; }

    // How the two lobbies differ.
    virtual std::string LogPrefix() const = 0;
    /// Whether every request (not only the multiroom one) ends its step on a 400-499 status.
    virtual bool GivesUpOnClientErrors() const = 0;
    /// The player id sent to the multiroom service and written into the ticket.
    virtual std::string LobbyPlayerId() const = 0;
    /// Members the multiroom request carries before its signature.
    virtual void AddMultiroomMembers(std::vector<std::pair<std::string, std::string>>& members) {}
    /// Runs before the multiroom request is built.
    virtual void PrepareMultiroomStep() {}

    /// After a failed verification: false when the step ends failed; else it has drawn on the
    /// budget, logged the retry and will run `retry` after `waitMs`.
    bool RetryAfterFailure(const RESTResponse& response, bool givesUpOnClientErrors, int waitMs,
                           std::function<void()> retry);
    /// Runs `then` after `ms` on the main thread, unless the lobby is gone.
    void Wait(int ms, std::function<void()> then);
    /// A usable answer whose members cannot be read: records the step's failure text and logs it.
    void ReportUnreadable(const std::string& step, const std::string& failure, const std::string& responseText);
    void Log(const std::string& text) const;
    void LogWarning(const std::string& text) const;
    void LogError(const std::string& text) const;

    /// Keeps the screen awake while matchmaking, or gives it back to the system's setting.
    static void KeepScreenAwake(bool on);
    /// A visit that ends without a room: the screen may sleep again and the lobby is left.
    void EndVisit();

  private:
    void SendMultiroomRequest(std::string body, bool logChecking, TicketDone done);
    void OnMultiroomAnswer(const std::shared_ptr<RESTResponse>& response, std::string body, TicketDone done);

    std::vector<Shared<KivoCountdownTimer>> waits_;
    std::vector<Shared<HttpCall>> calls_;
};
