/*
 * Holds the server-side state of one online game, keeps a pointer back to the handler, and
 * declares the receiving and sending halves of the room conversation. The game itself is left to a
 * subclass, which must supply the bot's choice of move and the timer length. The handler links
 * itself in during its Setup, so networkHandler is null before that. Model work is split in two:
 * one method returns a list of steps and another takes such a list to carry out.
 */
#pragma once
// Plays one online game from the app's side, in whatever role the room server gives this seat: any
// client applies the verified moves and sends its own; the host also answers the questions that need
// the rules, verifies the other clients' moves and plays the computer seats.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "online/TavoOnlineNetworkGameRoomState.h"
#include "online/TavoOnlineNetworkMessages.h"

// Only pointers and Shared handles to these types appear below, so a source file that calls
// through them needs their full headers.
class TavoOnlineNetworkHandler;
class TavoOnlineNetworkGameRoom;
class TavoIOnlineNetworkAppAttachment;
class TavoOnlineAvatarData;
class TavoIBotDefinition;

class TavoOnlineNetworkGameRunner : public Lifetime {
  public:
    // Not owned. The handler holds the runner by shared_ptr, so a plain pointer back avoids a
    // cycle that would keep both alive.
    TavoOnlineNetworkHandler* networkHandler = nullptr;
    // Owned by the runner alone. The handler's LeaveAllRooms calls DeleteAll through it directly,
    // so the constructor needs a real state.
    std::unique_ptr<TavoOnlineNetworkGameRoomState> serverState;
    std::map<std::string, Shared<TavoOnlineAvatarData>> cachedAvatarDataLookup;

    explicit TavoOnlineNetworkGameRunner(std::unique_ptr<TavoOnlineNetworkGameRoomState> state);
    ~TavoOnlineNetworkGameRunner() override;

    void AttachHandler(TavoOnlineNetworkHandler* handler) { networkHandler = handler; }
    TavoOnlineNetworkGameRoom* gameRoom() const;
    TavoIOnlineNetworkAppAttachment* appAttachment() const;

    virtual void OnStartGameMessageReceived(TavoOnlineNetworkMessageStartGameIn& message);
    // Works in milliseconds, while GetExpectedCurrentTimerDurationFromModel answers in seconds: a
    // 1.5 second timer must become 1500 before the two are compared.
    virtual float CalculateBotDelayMs(float moveDurationMs);
    virtual void RequestPlayerInput(int serverPlayerIndex);
    virtual void OnExternalInputIsNotYetAvailable();
    virtual void OnVerifiedInputProcessed(TavoOnlineNetworkMessageVerifiedMoveIn& message);
    virtual Shared<TavoIModelInput> PickMoveWithBotDefinition(const Shared<TavoIBotDefinition>& botDefinition) = 0;
    /// The length of the current timed period, in seconds.
    virtual float GetExpectedCurrentTimerDurationFromModel() = 0;

    void RegisterMessages();
    void SendRequestStatus(bool alwaysSendState, int code);
    void SendNextTurnReadyToServer(int moveIndex);
    void SendRoundReadyUpToServer(const std::string& sourceType);
    TavoOnlineNetworkTimer GetCurrentTimer();
    Shared<TavoIModelInput> PickNextMove();
    Shared<TavoOnlineNetworkMessagePlayerAppData> GenerateAppUserAppData();
    // A state alone is not enough: without a serverModel inside it the answer is false. The
    // handler's method of the same name makes this test too, after checking that it has a runner.
    bool IsOnlineGameInAnActiveGameRoom() const { return serverState && serverState->serverModel; }
    bool IsControllingGivenServerIndex(int serverPlayerIndex) const;

  protected:
    // The player index comes before the move index here, in OnInputReceived and in SendMove. Both
    // are plain ints, so swapped arguments still compile.
    bool CaptureLocalInput(const Shared<TavoIModelInput>& input, int serverPlayerIndex, int moveIndex,
                           const std::string& sourceType);
    void OnInputReceived(const Shared<TavoIModelInput>& input, int serverPlayerIndex, int moveIndex);
    Shared<TavoOnlineNetworkMessagePlayerAppData> GenerateRandomAppData(const TavoOnlineAppDataList* existing);
    TavoOnlineAppDataList GenerateBotAppData(int count, const TavoOnlineAppDataList* clientAppData);

  private:
    using Step = std::function<void()>;
    // The steps are returned as callables, not run by the return itself, so whatever they capture
    // must still be valid when CarryOut gets them.
    std::vector<Step> RunModel();
    void CarryOut(const std::vector<Step>& steps);

    void OnStartRound(TavoOnlinNetworkMessageStartRoundIn& message);
    void OnPrepareGame(TavoOnlineNetworkMessagePrepareGameIn& message);
    void OnPrepareRound(TavoOnlineNetworkMessagePrepareRoundIn& message);
    void OnRequestNextTurn(TavoOnlineNetworkMessageRequestNextTurnIn& message);
    void AnswerNextTurn(const TavoOnlineNetworkMessageRequestNextTurnIn* message);
    void OnRequestMove(TavoOnlineNetworkMessageRequestMoveIn& message);
    void HandleControlledMoveRequest(TavoOnlineNetworkMessageRequestMoveIn& message);
    void OnAutomatedMove();
    void OnSendMove(TavoOnlineNetworkMessageSendMoveIn& message);
    void OnVerifiedMove(TavoOnlineNetworkMessageVerifiedMoveIn& message);
    void OnRejectedMove(TavoOnlineNetworkMessageRejectedMoveIn& message);
    void OnRoundOver(TavoOnlineNetworkMessageRoundOverIn& message);
    void OnGameOver(TavoOnlineNetworkMessageGameOverIn& message);
    void OnUpdateStatus(TavoOnlineNetworkMessageUpdateStatusIn& message);
    void OnSendState(TavoOnlineNetworkMessageSendStateIn& message);
    void OnReadyStatus(TavoOnlineNetworkMessageReadyStatusIn& message);
    void OnTerminate(TavoOnlineNetworkMessageTerminateIn& message);
    void OnRejectedMessage(TavoOnlineNetworkMessageRejectedMessageIn& message);
    void OnEmote(TavoOnlineNetworkMessageEmoteIn& message);

    bool SendMove(const Shared<TavoIModelInput>& input, int serverPlayerIndex, int moveIndex,
                  const std::string& sourceType, bool skipSending);
    void Send(const std::shared_ptr<TavoOnlineNetworkMessageOut>& message);
    std::vector<Shared<TavoIModelInput>> CurrentRoundMoves() const;
    Shared<TavoOnlineNetworkComponentGameScore> CurrentGameScore();
    void EndInactivityAndResync();
    void Forfeit(const std::string& text);
    void Log(const std::string& text) const;
    void LogWarning(const std::string& text) const;
    void LogError(const std::string& text) const;
};
