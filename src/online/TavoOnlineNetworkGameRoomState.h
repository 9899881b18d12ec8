#pragma once
// The app's mirror of the room server's game, the open requests that tie incoming messages to the
// app's answers, and the ticket of one game room.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "online/TavoOnlineNetworkMessages.h"

class KivoCountdownTimer;

class TavoOnlineNetworkGameRoomStateRequests : public Lifetime {
  public:
    Shared<TavoOnlineNetworkMessageRequestMoveIn> openMoveRequest;
    Shared<KivoCountdownTimer> openAutomatedTimer;
    Shared<KivoCountdownTimer> openBotPromotionFailureTimer;
    Shared<TavoOnlineNetworkComponentMove> pendingMoveSent;
    Shared<TavoOnlineNetworkComponentMove> capturedMoveLocal;
    Shared<TavoOnlineNetworkMessageRoundOverIn> openRoundRequest;
    /// The verified move applied last.
    Shared<TavoOnlineNetworkComponentMove> lastVerifiedMove;
    /// The room has announced the end of the round the model holds; the next round's start clears it.
    bool roundEndAnnounced = false;
    /// A next-turn question that came while that round was over and announced: it is the next round's,
    /// overtaking its start, and is answered once that round has started.
    bool nextTurnAskedBeforeRoundStart = false;

    ~TavoOnlineNetworkGameRoomStateRequests();

    bool IsWaitingOnAnOpenTimedRequest() const;
    /// Replaces a running automated timer; the completion may be empty.
    void StartAutomatedTimer(float ms, std::function<void()> completion);
    void DeleteAutomatedTimer();
    void StartBotPromotionFailureTimer(float ms, std::function<void()> completion);
    void DeleteBotPromotionFailureTimer();
    /// Always stops the automated timer; the bot-promotion failure timer too unless only the
    /// gameplay requests are cleared.
    void Clear(bool onlyGameplayRequests);

  private:
    Shared<KivoCountdownTimer> StartTimer(float ms, std::function<void()> completion);
};

class TavoOnlineNetworkGameRoomState {
  public:
    static constexpr const char* PLAYER_STATE_BOT = "bot";
    static constexpr const char* PLAYER_STATE_CLIENT = "client";
    static constexpr const char* PLAYER_STATE_HOST = "host";
    static constexpr int THRESHOLD_RESYNC_STATE_FAILURE_MS = 3000;
    static constexpr int THRESHOLD_RESYNC_STATE_TIMES = 3;

    using PlayerMap = std::map<int, Shared<TavoOnlineNetworkMessagePlayer>>;

    int serverPlayerIndex = 0;
    std::shared_ptr<TavoIModelGame> serverModel;
    std::optional<PlayerMap> serverPlayers;
    Shared<TavoOnlineNetworkComponentServerSetup> serverSetup;
    int numberOfTimesAttemptedToResolveState = 0;
    std::unique_ptr<TavoOnlineNetworkGameRoomStateRequests> requests;

    TavoOnlineNetworkGameRoomState();
    virtual ~TavoOnlineNetworkGameRoomState();

    bool isHost() const { return OwnSeatIs(PLAYER_STATE_HOST); }
    bool isBot() const { return OwnSeatIs(PLAYER_STATE_BOT); }
    std::vector<int> botIndexes() const;

    // The game's hooks.
    virtual int GetRequiredNumberOfPlayers() const = 0;
    virtual Shared<TavoIModelGameInput> CreateGameInputFromMessage(
        const Shared<TavoOnlineNetworkComponentGameSetup>& gameSetup,
        const Shared<TavoOnlineNetworkComponentGameScore>& gameScore) = 0;
    virtual std::shared_ptr<TavoIModelGame> MakeAGameModelInstance() = 0;
    virtual Shared<TavoIModelGameInput> MakeAGameInputInstance() = 0;
    virtual Shared<TavoIModelRoundInput> MakeARoundInputInstance() = 0;
    virtual Shared<TavoOnlineNetworkComponentGameSetup> CreateGameSetupComponent(
        const Shared<TavoIModelGameInput>& gameInput) = 0;
    virtual Shared<TavoOnlineNetworkComponentGameScore> CreateGameScoreComponent(
        const Shared<TavoIModelGameInput>& gameInput) = 0;
    virtual Shared<TavoIModelGameInput> GenerateNewGameInput() = 0;
    virtual Shared<TavoIModelRoundInput> GenerateNextRoundInput(const TavoOnlinNetworkMessageStartRoundIn& message) = 0;
    virtual Shared<TavoOnlineNetworkComponentRoundState> GenerateNewRoundStateComponent() = 0;
    virtual Shared<TavoOnlineNetworkComponentRoundState> GetCurrentRoundStateComponent() = 0;
    virtual std::string GetStringForTurnType(std::type_index type) const = 0;

    void SetPlayers(int ownIndex, const std::optional<TavoOnlinePlayerList>& players);
    void UpdateServerPlayers(int hostIndex, const std::vector<int>& botIndexes);
    static void UpdateServerPlayerStates(PlayerMap& players, int hostIndex, const std::vector<int>& botIndexes);
    void GenerateAndSetNewModel(const Shared<TavoOnlineNetworkComponentGameSetup>& gameSetup,
                                const Shared<TavoOnlineNetworkComponentGameScore>& gameScore,
                                const Shared<TavoOnlineNetworkComponentRoundState>& roundState);
    /// None when the next turn after the move cannot be worked out.
    Shared<TavoOnlineNetworkComponentMove> CreateMoveFromInput(const Shared<TavoIModelInput>& input, int playerIndex,
                                                               const std::string& sourceType);
    std::string GetWaitingForTurnType(const TavoIModelGame* model) const;
    Shared<TavoOnlineNetworkComponentGameRoomStatus> GenerateGameRoomStatus();
    void ResetRequests();
    void ResetGameplayRequests();
    void DeleteAll();

  private:
    bool OwnSeatIs(const char* state) const;
    std::shared_ptr<TavoIModelGame> CopyModelWithMove(const Shared<TavoIModelInput>& input);
    bool NextTurnAfterMove(const Shared<TavoIModelInput>& input, int& nextIndex, std::string& nextType);
};

class TavoOnlineNetworkGameRoomTicket {
  public:
    std::string serverEndpoint;
    std::string roomID;
    std::string sessionID;
    std::string entityId;
    std::string matchId;
    int playerIdx = 0;
    int numPlayersConnected = 0;
    JsonValue parameters = JsonValue::MakeObject();
    int64_t maximumReconnectionMs = 0;
    int64_t lastActiveTimestamp = 0;
    int timersExpiredSinceLastRoundStart = 0;
    int64_t appReadyForRoundTimestamp = 0;
    int64_t serverRoundStartedTimestamp = 0;
    bool hasEntryForNextRound = false;
    bool hasReceivedOnGameWonAfterGameCompleted = false;
    bool consentedLeaveOfGameRoom = false;

    bool IsValid() const { return !serverEndpoint.empty() && !roomID.empty() && !entityId.empty() && !matchId.empty(); }
    /// The stored form; reading takes defaults for missing fields.
    JsonValue ToJson() const;
    static TavoOnlineNetworkGameRoomTicket FromJson(const JsonValue& json);
};
