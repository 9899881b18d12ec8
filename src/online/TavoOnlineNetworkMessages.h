#pragma once
// The messages of the room protocol, the records they carry, the codes that travel in them and the
// arithmetic that turns a server timer into local time left. Every body is a JsonValue map keyed by
// the field names; the game's own types (rules, move inputs, round states, scores) go through the
// game's body codec.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/model/TavoIModel.h"
#include "engine/base/Json.h"
#include "engine/base/Shared.h"

class TavoOnlineNetworkGameRoomState;
class TavoOnlineNetworkMessageRequestMoveIn;
class TavoOnlineNetworkComponentRoundState;
class TavoOnlineNetworkComponentGameScore;

/// How the game writes and reads the parts of a body that only it knows. Without a codec those parts
/// are written as null and read as absent (logs only).
class TavoIOnlineNetworkBodyCodec {
  public:
    virtual ~TavoIOnlineNetworkBodyCodec() = default;
    virtual JsonValue WriteRules(const TavoIModelRules& rules) const = 0;
    virtual Shared<TavoIModelRules> ReadRules(const JsonValue& body) const = 0;
    virtual JsonValue WriteMoveInput(const TavoIModelInput& input) const = 0;
    virtual Shared<TavoIModelInput> ReadMoveInput(const JsonValue& body) const = 0;
    /// A new empty round state of the game's class.
    virtual Shared<TavoOnlineNetworkComponentRoundState> MakeRoundState() const = 0;
    /// A new empty game score of the game's class (the base class when the game adds nothing).
    virtual Shared<TavoOnlineNetworkComponentGameScore> MakeGameScore() const;
};

// ---- Components ----

class TavoOnlineNetworkComponentServerSetup {
  public:
    int responseBuffer = 0;
    int minimumInactivityTimer = 0;
    int restoreInactivityTimer = 0;
    int maximumReconnectionMs = 0;

    bool IsValid() const { return true; }
    JsonValue ToJson() const;
    static Shared<TavoOnlineNetworkComponentServerSetup> FromJson(const JsonValue& body);
};

class TavoOnlineNetworkComponentGameSetup {
  public:
    Shared<TavoIModelRules> rules;

    bool IsValid() const { return rules && rules->IsValid(); }
    JsonValue ToJson(const TavoIOnlineNetworkBodyCodec* codec) const;
    static Shared<TavoOnlineNetworkComponentGameSetup> FromJson(const JsonValue& body,
                                                                const TavoIOnlineNetworkBodyCodec* codec);
};

class TavoOnlineNetworkComponentGameScore {
  public:
    virtual ~TavoOnlineNetworkComponentGameScore() = default;
    int roundScored = 0;

    bool IsValid() const { return true; }
    JsonValue ToJson(const TavoIOnlineNetworkBodyCodec* codec) const;
    static Shared<TavoOnlineNetworkComponentGameScore> FromJson(const JsonValue& body,
                                                                const TavoIOnlineNetworkBodyCodec* codec);

  protected:
    /// The game's own fields, beside the base ones.
    virtual void WriteGameFields(JsonValue&, const TavoIOnlineNetworkBodyCodec*) const {}
    virtual void ReadGameFields(const JsonValue&, const TavoIOnlineNetworkBodyCodec*) {}
};

class TavoOnlineNetworkComponentTimer {
  public:
    int64_t begin = 0;
    int64_t now = 0;
    int64_t latency = 0;
    int duration = 0;
    int buffer = 0;
    /// The app's clock when this client first read the timer; local, never sent.
    int64_t appRetrieval = 0;

    struct TavoOnlineNetworkTimer GetTimer(bool includeBufferOnTotalTime);
    /// The app's clock, milliseconds since 1970 UTC.
    static int64_t CurrentAppTime();
    JsonValue ToJson() const;
    static Shared<TavoOnlineNetworkComponentTimer> FromJson(const JsonValue& body);

  private:
    /// The real-time clock at that first reading, in seconds; negative until then. The time since
    /// is counted on it, so that the device's date being changed mid-turn does not move the timer.
    double appRetrievalRealtime_ = -1;
};

/// A timer as the app shows it; never sent.
struct TavoOnlineNetworkTimer {
    int timeDuration = 0;
    int visualDuration = 0;
    float timeLeft = 0;
    float GetTimePassedInSeconds() const { return (static_cast<float>(timeDuration) - timeLeft) / 1000.0f; }
};

class TavoOnlineNetworkComponentMove {
  public:
    int playerIndex = 0;
    int nextTurnIndex = -1;
    std::string nextTurnType;
    int moveIndex = 0;
    Shared<TavoIModelInput> moveInput;
    std::string sourceType;

    bool IsValid() const { return playerIndex >= 0 && moveInput; }
    bool EqualsValue(const TavoOnlineNetworkComponentMove* other) const;
    void PopulateWithMove(const TavoOnlineNetworkComponentMove& other);
    JsonValue ToJson(const TavoIOnlineNetworkBodyCodec* codec) const;
    static Shared<TavoOnlineNetworkComponentMove> FromJson(const JsonValue& body,
                                                           const TavoIOnlineNetworkBodyCodec* codec);
};

/// A snapshot of one round; the game supplies the class and its list of moves.
class TavoOnlineNetworkComponentRoundState {
  public:
    virtual ~TavoOnlineNetworkComponentRoundState() = default;
    int seed = 0;
    int roundNumber = 0;
    int dealerIndex = 0;
    int nextTurnIndex = -1;
    std::string nextTurnType;
    int64_t begin = 0;
    Shared<TavoOnlineNetworkMessageRequestMoveIn> openMove;
    Shared<TavoOnlineNetworkComponentMove> pendingMove;

    bool IsValid() const { return dealerIndex >= 0; }
    /// The moves already played in the round, in order.
    virtual std::vector<Shared<TavoIModelInput>> GetMoveInputs() const = 0;
    JsonValue ToJson(const TavoIOnlineNetworkBodyCodec* codec) const;
    static Shared<TavoOnlineNetworkComponentRoundState> FromJson(const JsonValue& body,
                                                                 const TavoIOnlineNetworkBodyCodec* codec);

  protected:
    virtual void WriteGameFields(JsonValue&, const TavoIOnlineNetworkBodyCodec*) const {}
    virtual void ReadGameFields(const JsonValue&, const TavoIOnlineNetworkBodyCodec*) {}
};

class TavoOnlineNetworkComponentGameRoomStatus {
  public:
    int roundNumber = 0;
    int roundScored = 0;
    int nextTurnIndex = -1;
    std::string nextTurnType;
    int moveIndex = 0;

    JsonValue ToJson() const;
    static Shared<TavoOnlineNetworkComponentGameRoomStatus> FromJson(const JsonValue& body);
};

// ---- Player records ----

class TavoOnlineNetworkMessagePlayerAppData {
  public:
    int level = 0;
    std::string avatar;
    std::string avatarTrophyRewardKey;

    bool IsValid() const { return true; }
    JsonValue ToJson() const;
    static Shared<TavoOnlineNetworkMessagePlayerAppData> FromJson(const JsonValue& body);
};

class TavoOnlineNetworkMessagePlayer {
  public:
    int playerIndex = 0;
    std::string state;
    Shared<TavoOnlineNetworkMessagePlayerAppData> appData;

    bool IsValid() const { return playerIndex >= 0 && appData && appData->IsValid(); }
    JsonValue ToJson() const;
    static Shared<TavoOnlineNetworkMessagePlayer> FromJson(const JsonValue& body);
};

using TavoOnlineAppDataList = std::vector<Shared<TavoOnlineNetworkMessagePlayerAppData>>;
using TavoOnlinePlayerList = std::vector<Shared<TavoOnlineNetworkMessagePlayer>>;

// ---- Message bases ----

class TavoOnlineNetworkMessage {
  public:
    static constexpr const char* MOVE_SOURCE_MANUAL = "manual";
    static constexpr const char* MOVE_SOURCE_AUTO = "auto";
    static constexpr const char* MOVE_SOURCE_BOT = "bot";

    virtual ~TavoOnlineNetworkMessage() = default;
    std::string matchId;
    std::string entityId;

    virtual std::string GetMessageName() const = 0;
    virtual std::string GetPrintString(const TavoIOnlineNetworkBodyCodec* codec = nullptr) const;

    /// The body as it travels: the two base fields, then the message's own in order.
    JsonValue ToJson(const TavoIOnlineNetworkBodyCodec* codec) const;
    /// Fills the fields from a body; a missing field keeps its default (absent for records).
    void ReadJson(const JsonValue& body, const TavoIOnlineNetworkBodyCodec* codec);

  protected:
    virtual void WriteFields(JsonValue&, const TavoIOnlineNetworkBodyCodec*) const {}
    virtual void ReadFields(const JsonValue&, const TavoIOnlineNetworkBodyCodec*) {}
};

class TavoOnlineNetworkMessageOut : public TavoOnlineNetworkMessage {
  public:
    virtual bool requiresResponse() const { return false; }
    virtual int receiveResponseByMs() const { return 0; }
    virtual std::string requiredResponseMessage() const { return {}; }
};

class TavoOnlineNetworkMessageIn : public TavoOnlineNetworkMessage {
  public:
    virtual bool IsMessageValid() const = 0;
    virtual bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const = 0;
    /// A frame the room sent again of what this client has already taken: dropped with no rejection,
    /// since it says nothing about this client being out of step.
    virtual bool IsRepeatOfTaken(const TavoOnlineNetworkGameRoomState&) const { return false; }
};

/// The base for incoming messages whose fields are always complete and always allowed.
class TavoOnlineNetworkMessageInAlways : public TavoOnlineNetworkMessageIn {
  public:
    bool IsMessageValid() const override { return true; }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState&) const override { return true; }
};

#define TAVO_ONLINE_MESSAGE(NAME)                                                    \
  public:                                                                            \
    static constexpr const char* MESSAGE_NAME = NAME;                                \
    std::string GetMessageName() const override { return MESSAGE_NAME; }             \
                                                                                     \
  protected:                                                                         \
    void WriteFields(JsonValue&, const TavoIOnlineNetworkBodyCodec*) const override; \
    void ReadFields(const JsonValue&, const TavoIOnlineNetworkBodyCodec*) override;  \
                                                                                     \
  public:

#define TAVO_ONLINE_MESSAGE_EMPTY(NAME)               \
  public:                                             \
    static constexpr const char* MESSAGE_NAME = NAME; \
    std::string GetMessageName() const override { return MESSAGE_NAME; }

// ---- Messages ----

class TavoOnlineNetworkMessageJoinGameOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("joinGame")
    std::string playfabId;
    int appApiVersion = 1;
    Shared<TavoOnlineNetworkMessagePlayerAppData> playerAppData;
};

class TavoOnlineNetworkMessagePrepareGameIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("prepareGame")
    std::optional<TavoOnlineAppDataList> clientAppDataList;
    int numberOfBots = 0;
    bool IsMessageValid() const override { return numberOfBots >= 0; }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessagePrepareGameOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("prepareGame")
    Shared<TavoOnlineNetworkComponentGameSetup> gameSetup;
    Shared<TavoOnlineNetworkComponentGameScore> gameScore;
    TavoOnlineAppDataList botAppDataList;
};

class TavoOnlineNetworkMessageStartGameIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("startGame")
    int playerIndex = 0;
    Shared<TavoOnlineNetworkComponentServerSetup> serverSetup;
    Shared<TavoOnlineNetworkComponentGameSetup> gameSetup;
    Shared<TavoOnlineNetworkComponentGameScore> gameScore;
    std::optional<TavoOnlinePlayerList> players;
    bool IsMessageValid() const override;
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessagePrepareRoundIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE_EMPTY("prepareRound")
    bool IsMessageValid() const override { return true; }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessagePrepareRoundOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("prepareRound")
    Shared<TavoOnlineNetworkComponentRoundState> roundState;
};

class TavoOnlinNetworkMessageStartRoundIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("startRound")
    Shared<TavoOnlineNetworkComponentRoundState> roundState;
    bool IsMessageValid() const override { return roundState && roundState->IsValid(); }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
    bool IsRepeatOfTaken(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessageRequestNextTurnIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("requestNextTurn")
    bool immediate = false;
    bool IsMessageValid() const override { return true; }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessageSetNextTurnOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("setNextTurn")
    int nextTurnIndex = -1;
    std::string nextTurnType;
};

class TavoOnlineNetworkMessageRoundOverOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("roundOver")
    Shared<TavoOnlineNetworkComponentGameScore> gameScore;
};

class TavoOnlineNetworkMessageGameOverOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("gameOver")
    Shared<TavoOnlineNetworkComponentGameScore> gameScore;
};

class TavoOnlineNetworkMessageReadyForNextTurnOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE_EMPTY("readyForNextTurn")
};

class TavoOnlineNetworkMessageRequestMoveIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("requestMove")
    int moveIndex = 0;
    int playerIndex = 0;
    Shared<TavoOnlineNetworkComponentTimer> timer;
    bool IsMessageValid() const override { return timer && playerIndex >= 0; }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
    /// The mover sees the bare period; every other viewer the period with the buffer.
    TavoOnlineNetworkTimer GetTimer(int forPlayerIndex) const;
};

class TavoOnlineNetworkMessageSendMoveOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("sendMove")
    Shared<TavoOnlineNetworkComponentMove> move;
};

class TavoOnlineNetworkMessageSendMoveIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("sendMove")
    Shared<TavoOnlineNetworkComponentMove> move;
    bool IsMessageValid() const override { return move && move->IsValid(); }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessageVerifiedMoveOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("verifiedMove")
    Shared<TavoOnlineNetworkComponentMove> move;
};

class TavoOnlineNetworkMessageVerifiedMoveIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("verifiedMove")
    Shared<TavoOnlineNetworkComponentMove> move;
    bool IsMessageValid() const override { return move && move->IsValid(); }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
    bool IsRepeatOfTaken(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessageRejectedMoveIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("rejectedMove")
    int errorCode = 0;
    Shared<TavoOnlineNetworkComponentMove> move;
    bool IsMessageValid() const override { return move && move->IsValid(); }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState&) const override { return true; }
};

class TavoOnlineNetworkMessageRoundOverIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("roundOver")
    Shared<TavoOnlineNetworkComponentTimer> timer;
    Shared<TavoOnlineNetworkComponentGameScore> gameScore;
    /// The timer's duration before it was shortened; local, never sent.
    int originalDuration = -1;
    bool IsMessageValid() const override { return timer && gameScore && gameScore->IsValid(); }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
    bool IsRepeatOfTaken(const TavoOnlineNetworkGameRoomState& state) const override;
    TavoOnlineNetworkTimer GetTimer() const;
    TavoOnlineNetworkTimer GetShortenedTimer(int subtraction);
    TavoOnlineNetworkTimer GetOriginalTimer();
};

class TavoOnlineNetworkMessageReadyForRoundOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("readyForRound")
    std::string sourceType;
};

class TavoOnlineNetworkMessageReadyStatusIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("readyStatus")
    std::vector<int> readyIndexes;
    bool IsMessageValid() const override { return true; }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessageGameOverIn final : public TavoOnlineNetworkMessageIn {
    TAVO_ONLINE_MESSAGE("gameOver")
    Shared<TavoOnlineNetworkComponentGameScore> gameScore;
    bool IsMessageValid() const override { return gameScore && gameScore->IsValid(); }
    bool IsStateAllowed(const TavoOnlineNetworkGameRoomState& state) const override;
};

class TavoOnlineNetworkMessageUpdateStatusIn final : public TavoOnlineNetworkMessageInAlways {
    TAVO_ONLINE_MESSAGE("updateStatus")
    int playerIndex = 0;
    int hostIndex = 0;
    std::vector<int> botIndexes;
    std::vector<int> readyIndexes;
};

class TavoOnlineNetworkMessageSendStateIn final : public TavoOnlineNetworkMessageInAlways {
    TAVO_ONLINE_MESSAGE("sendState")
    int playerIndex = 0;
    Shared<TavoOnlineNetworkComponentServerSetup> serverSetup;
    Shared<TavoOnlineNetworkComponentGameSetup> gameSetup;
    Shared<TavoOnlineNetworkComponentRoundState> roundState;
    Shared<TavoOnlineNetworkComponentGameScore> gameScore;
    std::optional<TavoOnlinePlayerList> players;
};

class TavoOnlineNetworkMessageRequestStatusOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("requestStatus")
    static constexpr int CODE_DEBUG_KEY = 7001;
    static constexpr int CODE_RESUME_APP = 7002;
    static constexpr int CODE_MISMATCHING_SEND_MOVE_IDENTIFIED = 7003;
    static constexpr int CODE_UNABLE_TO_PICK_A_MOVE = 7004;
    static constexpr int CODE_PENDING_SEND_REPLACED_BY_HOST = 7005;
    static constexpr int CODE_CHECK_MOVE_VALIDITY_FAILED = 7006;
    static constexpr int CODE_ATTEMPT_TO_RESTORE_ACTIVITY = 7007;
    static constexpr int CODE_TRY_RECONNECT_ALREADY_CONNECTED = 7008;
    static constexpr int CODE_TRY_RECONNECT_SUCCESSFUL = 7009;
    static constexpr int CODE_MOVE_REJECTED_BY_SERVER = 7010;
    static constexpr int CODE_EXCEPTION_ON_CREATE_MOVE = 7011;
    static constexpr int CODE_JOIN_MESSAGE_REJECTED = 7012;
    static constexpr int CODE_UNKNOWN_APP_REQUEST = 7013;
    static constexpr int CODE_SENDING_INPUT_WITHOUT_ROUND = 7014;
    static constexpr int CODE_SENDING_INPUT_ON_WRONG_MOVE = 7015;
    static constexpr int CODE_SENDING_INPUT_NOT_VALID = 7016;
    static constexpr int CODE_SENDING_INPUT_UNABLE_TO_CREATE = 7017;
    static constexpr int CODE_SENDING_INPUT_VALIDITY_FAILED = 7018;
    static constexpr int CODE_UPDATE_STATUS_IS_BOT = 7019;
    static constexpr int CODE_RECHECK_AFTER_SYNC = 7020;
    static constexpr int CODE_READY_ROUND_MESSAGE_REJECTED = 7021;
    int code = 0;
    bool alwaysSendState = false;
    Shared<TavoOnlineNetworkComponentGameRoomStatus> clientStatus;
};

class TavoOnlineNetworkMessageRejectOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("reject")
    static constexpr int ERROR_CODE_MISSING_MESSAGE_DATA = 4001;
    static constexpr int ERROR_CODE_MISSING_MESSAGE_FIELD = 4002;
    static constexpr int ERROR_CODE_INVALID_STATE = 4003;
    static constexpr int ERROR_CODE_NOT_WAITING_FOR_MESSAGE = 4004;
    int errorCode = 0;
    Shared<TavoOnlineNetworkComponentGameRoomStatus> clientStatus;
};

class TavoOnlineNetworkMessageRejectedMessageIn final : public TavoOnlineNetworkMessageInAlways {
    TAVO_ONLINE_MESSAGE("rejectedMessage")
    int errorCode = 0;
    std::string message;
};

class TavoOnlineNetworkMessageTerminateIn final : public TavoOnlineNetworkMessageInAlways {
    TAVO_ONLINE_MESSAGE("terminate")
    int errorCode = 0;
};

class TavoOnlineNetworkMessageEmoteOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("emote")
    int playerIndex = 0;
    int emoteId = 0;
    std::string emoteName;
};

class TavoOnlineNetworkMessageEmoteIn final : public TavoOnlineNetworkMessageInAlways {
    TAVO_ONLINE_MESSAGE("emote")
    int playerIndex = 0;
    int emoteId = 0;
    std::string emoteName;
};

class TavoOnlineNetworkMessageGenericOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("generic")
    std::string messageTitle;
    JsonValue messageBody = JsonValue::MakeObject();
    std::string GetPrintString(const TavoIOnlineNetworkBodyCodec* codec = nullptr) const override;
};

class TavoOnlineNetworkMessageGenericIn final : public TavoOnlineNetworkMessageInAlways {
    TAVO_ONLINE_MESSAGE("generic")
    std::string messageTitle;
    JsonValue messageBody = JsonValue::MakeObject();
    std::string GetPrintString(const TavoIOnlineNetworkBodyCodec* codec = nullptr) const override;
};

class TavoOnlineNetworkMessagePingIn final : public TavoOnlineNetworkMessageInAlways {
    TAVO_ONLINE_MESSAGE("ping")
    int pingInterval = 0;
    int64_t pingTimestamp = 0;
};

class TavoOnlineNetworkMessagePongOut final : public TavoOnlineNetworkMessageOut {
    TAVO_ONLINE_MESSAGE("pong")
    int pingInterval = 0;
    int64_t pingTimestamp = 0;
    /// Some message of the server, normally the next ping, must come within two intervals.
    bool requiresResponse() const override { return true; }
    int receiveResponseByMs() const override { return pingInterval * 2; }
};

#undef TAVO_ONLINE_MESSAGE
#undef TAVO_ONLINE_MESSAGE_EMPTY
