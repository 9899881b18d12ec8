#pragma once
// The game room over the room client: joins the ticket's room, rejoins it by session, leaves it, and
// carries each message as one typed frame. All protocol logic stays in the base.
#include <memory>
#include <string>

#include "online/TavoOnlineNetworkGameRoom.h"
#include "online/TavoOnlineRoomClient.h"

class TavoOnlineNetworkGameRoomColyseus : public TavoOnlineNetworkGameRoom {
  public:
    static constexpr const char* REDACTED_LOG_REPLACEMENT = "REDACTED";
    /// The first quoted run of a text, captured without its quotes.
    static constexpr const char* LOG_REGEX_QUOTES = "\"([^\"]*)\"";
    static const std::string LOG_SUPPRESSION_ROOM_CLOSED;
    static const std::string LOG_SUPPRESSION_SESSION_EXPIRED;

    std::shared_ptr<TavoOnlineRoomClient> client;
    std::shared_ptr<TavoOnlineRoom> room;

    void JoinRoom(const TavoOnlineNetworkGameRoomTicket& argTicket, int retriesAllowed) override;
    void LeaveRoom(bool consented) override;
    void ProviderRegisterOnMessageToRoom(const std::string& messageName, Decoder decoder, Receiver callback) override;
    void ProviderSendMessageToRoom(const std::shared_ptr<TavoOnlineNetworkMessageOut>& message,
                                   std::function<void(bool success)> completion) override;
    bool IsConnectedToGame() const override;
    void RegisterOnLeave() override;
    void RegisterOnError() override;
    std::string ParseCloseCodeEnum(int closeCode) const override;
    void ProviderAttemptReconnection(std::function<void(bool error, bool canceled)> completion) override;

    /// What a failed reconnection logs, and whether the room is gone for good.
    struct ReconnectFailure {
        bool canceled = false;
        /// Logged plainly as "COLYSEUS: " + this, or reported as an exception when `asException`.
        std::string text;
        bool asException = false;
    };
    static ReconnectFailure ClassifyReconnectFailure(const TavoOnlineRoomError& error);

  protected:
    TavoOnlineNetworkGameRoomColyseus() = default;

  private:
    void FailJoin(const std::string& message, int retriesAllowed);
};
