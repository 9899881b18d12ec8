/*
 * Turns typed message registrations into room traffic and keeps the state of one connection.
 * RegisterMessage reduces a message class to a decoder, an `isA` check and a callback, and the
 * subclass ties a decoder and receiver to its room through ProviderRegisterOnMessageToRoom. In the
 * other direction, the subclass reports connection events by calling OnRoomJoined, OnRoomLeft and
 * OnRoomError. Beside these sit the ticket, the two inactivity timers and the reconnecting and
 * inactive flags, which outside code can read but not set.
 */
#pragma once
// The app's end of one room on the room server. A subclass binds it to a room client; this base
// checks, dispatches, stamps and sends messages, answers pings, watches for silence, restores
// activity or reconnects, and ends the game when the room is lost for good. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "online/TavoOnlineNetworkGameRoomState.h"
#include "online/TavoOnlineNetworkMessages.h"

class KivoCountdownTimer;
class TavoOnlineNetworkHandler;
class TavoIOnlineNetworkAppAttachment;

class TavoOnlineNetworkGameRoom : public Lifetime {
  public:
    static constexpr int DEFAULT_RESPONSE_BUFFER_TIMER_MS = 2000;
    static constexpr int DEFAULT_MINIMUM_INACTIVITY_TIMER_MS = 3000;
    static constexpr int DEFAULT_TIMEOUT_INACTIVITY_RESTORE_TIMER_MS = 5000;
    static constexpr int MAX_PINGS_WITHOUT_ACTIVITY = 3;
    static constexpr int MAXIMUM_STATE_REJECTIONS_BEFORE_SYNC = 2;

    /// Makes an incoming message of a class from its body; none when there is no body.
    using Decoder = std::function<std::shared_ptr<TavoOnlineNetworkMessageIn>(const JsonValue* body)>;
    using Receiver = std::function<void(const std::shared_ptr<TavoOnlineNetworkMessageIn>&)>;
    using Callback = std::function<void(TavoOnlineNetworkMessageIn&)>;

    // Starts out null until AttachHandler is called, so code that logs through it has to check it
    // first.
    TavoOnlineNetworkHandler* networkHandler = nullptr;
    // The Colyseus room copies the joined ticket here and fills in `sessionID` after a first join,
    // which turns later joins with this ticket into rejoins.
    TavoOnlineNetworkGameRoomTicket ticket;
    // While this is false, the Colyseus room's LeaveRoom returns at once and sends nothing.
    bool didStartGameRoom = false;
    bool didSendLeaveToGameRoom = false;
    bool tryReconnectionOnceRegardlessOfCloseCodeType = false;
    bool blockRegisteringCallbacks = false;
    int currentPingsWithoutActivity = 0;
    Shared<KivoCountdownTimer> identifyInactivityTimer;
    Shared<KivoCountdownTimer> restoreInactivityTimer;
    int consecutiveStateRejections = 0;

    ~TavoOnlineNetworkGameRoom() override;

    bool isReconnecting() const { return isReconnecting_; }
    bool isInactive() const { return isInactive_; }
    int responseBufferTimeoutMs() const;
    int minimumInactivityTimeoutMs() const;
    int restoreInactivityTimeoutMs() const;

    void AttachHandler(TavoOnlineNetworkHandler* handler) { networkHandler = handler; }

    // What a subclass supplies.
    virtual void JoinRoom(const TavoOnlineNetworkGameRoomTicket& ticket, int retriesAllowed);
    virtual void LeaveRoom(bool consented) = 0;
    // The receiver has to accept a null message, because the decoder returns null for a missing or
    // non-object body.
    virtual void ProviderRegisterOnMessageToRoom(const std::string& messageName, Decoder decoder,
                                                 Receiver callback) = 0;
    // `completion` may run before this call returns, as it does in the Colyseus room, so the
    // caller must have its own state ready beforehand.
    virtual void ProviderSendMessageToRoom(const std::shared_ptr<TavoOnlineNetworkMessageOut>& message,
                                           std::function<void(bool success)> completion) = 0;
    virtual bool IsConnectedToGame() const = 0;
    virtual void RegisterOnLeave() = 0;
    virtual void RegisterOnError() = 0;
    virtual std::string ParseCloseCodeEnum(int closeCode) const = 0;
    // Success is reported as `completion(false, false)`. On failure `error` is true, and
    // `canceled` says whether the room or session is gone, so that another attempt has no point.
    virtual void ProviderAttemptReconnection(std::function<void(bool error, bool canceled)> completion) = 0;

    // The static_cast is valid only for a message that passes `isA`, so a callback must not be run
    // on one that fails it. `isA` uses dynamic_cast and therefore also accepts classes derived
    // from T, while the type_index names T exactly. An empty callback stays an empty Callback;
    // wrapping it would give something that looks callable and throws std::bad_function_call when
    // run.
    template <class T>
    void RegisterMessage(const std::string& messageName, std::function<void(T&)> callback) {
        RegisterMessageOfClass(
            messageName, std::type_index(typeid(T)), MakeDecoder<T>(),
            [](const TavoOnlineNetworkMessageIn& m) { return dynamic_cast<const T*>(&m) != nullptr; },
            callback ? Callback([callback](TavoOnlineNetworkMessageIn& m) { callback(static_cast<T&>(m)); })
                     : Callback());
    }
    void SendMessageToRoom(const std::shared_ptr<TavoOnlineNetworkMessageOut>& message);

    void RegisterGameRoomListeners();
    void OnRoomJoined();
    void OnRoomLeft(int closeCode);
    void OnRoomError(int code, const std::string& text);
    void StopTimers();
    void StartInactivityTimer(float ms);
    void StartDefaultInactivityTimer() { StartInactivityTimer(static_cast<float>(minimumInactivityTimeoutMs())); }
    void StopInactivityScreen();
    void SendRejectionOfMessage(int code, const std::string& messageName, const TavoOnlineNetworkMessage* message,
                                bool suppressErrorLogging);
    void TryToRestoreActivityToGameRoom();
    void TryReconnectToGameRoom();
    void ForceInactivityAndPromptForAction();
    void ForfeitOnlineGameAndShowSessionEndedPopup(const std::string& errorText);
    // 1006 is the WebSocket code for a connection that ended without a close frame. A normal close
    // (1000) gives false, and so does the 0 that is reported after a failed join.
    bool ShouldAttemptReconnection(int closeCode) const { return closeCode == 1006; }
    std::string GetGameRoomLogString() const { return IsConnectedToGame() ? "\n\nIn Game Room" : ""; }

  protected:
    std::shared_ptr<TavoOnlineNetworkMessageRejectOut> MakeMessageRejectOut() const {
        return std::make_shared<TavoOnlineNetworkMessageRejectOut>();
    }
    TavoIOnlineNetworkAppAttachment* app() const;
    TavoOnlineNetworkGameRoomState* roomState() const;
    const TavoIOnlineNetworkBodyCodec* codec() const;

  private:
    // std::type_index has no default constructor, so an Entry can only be made with its type
    // supplied.
    struct Entry {
        std::type_index type;
        std::function<bool(const TavoOnlineNetworkMessageIn&)> isA;
        std::vector<Callback> callbacks;
    };

    // T needs a default constructor and a ReadJson that takes the body and the codec. A JSON array
    // or string gives null just as a missing body does, while an empty object still gives a
    // message. The codec is asked for at each message, not at registration.
    template <class T>
    Decoder MakeDecoder() {
        return [this](const JsonValue* body) -> std::shared_ptr<TavoOnlineNetworkMessageIn> {
            if (!body || !body->isObject()) return nullptr;
            auto message = std::make_shared<T>();
            message->ReadJson(*body, codec());
            return message;
        };
    }
    void RegisterMessageOfClass(const std::string& messageName, std::type_index type, Decoder decoder,
                                std::function<bool(const TavoOnlineNetworkMessageIn&)> isA, Callback callback);
    void RegisterCallback(std::type_index type, std::function<bool(const TavoOnlineNetworkMessageIn&)> isA,
                          Callback callback);
    void OnMessageReceived(const std::string& messageName, const std::shared_ptr<TavoOnlineNetworkMessageIn>& message);
    bool ValidateReceivedMessage(const std::string& messageName, const TavoOnlineNetworkMessageIn* message);
    void OnPing(TavoOnlineNetworkMessagePingIn& ping);
    void SendRequestStatus(bool alwaysSendState, int code);
    void HandleTryAgainPopupCompletion(bool success, bool cancelled, std::function<void()> tryAgain);
    bool IsShowingReconnectPopup() const;
    void Log(const std::string& text) const;
    void LogWarning(const std::string& text) const;
    void LogError(const std::string& text) const;

    // A vector despite its name: the container itself does not keep types unique, and finding an
    // entry means scanning it.
    std::vector<Entry> messageInCallbackMap;
    bool isReconnecting_ = false;
    bool isInactive_ = false;
};
