/*
 * Requests arrive through SendRequest as shared objects and are held in requestQueue, with the one
 * in progress kept apart in currentRequest. Each kind has its own handler, and handlers lean on
 * the conversion hooks of a derived game class to turn server inputs into app inputs and back. The
 * game's logic drives the other direction through the AppTrigger calls and SendInputToOnline,
 * where AppTriggerNextRequest is what lets the next request follow. Seat maps, ready marks and the
 * queue are state shared by both sides, so a change made for one side is seen by the other.
 */
#pragma once
// Joins the runner's copy of an online game to the app's: plays the runner's requests out on the
// app's model one at a time at the table's pace, maps seats between the server's numbering and the
// app's, hands the user's moves over, reloads the app from the server's state when they differ, and
// shows the online players, their timers and ready marks. A game supplies the conversions of inputs.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/model/TavoIModel.h"
#include "cardtable/model/TavoModelLists.h"
#include "engine/base/Shared.h"
#include "online/TavoIOnlineNetworkAppAttachment.h"
#include "online/TavoOnlineAppRequests.h"
#include "online/TavoOnlineNetworkMessages.h"

class TavoIOnlineGameLogic;
class TavoIPlayer;
class TavoOnlineAvatarDefinitions;
class TavoOnlineNetworkHandler;
class TavoOnlineNetworkGameRoomTicket;

// Abstract: a game must implement each pure virtual hook before it can create an attachment.
// Methods marked final fix the behaviour the runner relies on, so a game varies the flow through
// the hooks and the other virtual methods instead. Pure hooks must not be reached from this
// class's constructor or destructor, because the derived part does not exist at that point.
class TavoOnlineAppAttachment : public TavoIOnlineNetworkAppAttachment {
  public:
    static constexpr int STATUS_CODE_HANDLER_FAILED = 7013;
    static constexpr int STATUS_CODE_MOVE_NOT_SENT = 7011;
    /// A queue this long is replaced by the state at the game's end.
    static constexpr size_t MAX_QUEUE_BEFORE_GAME_OVER_RELOAD = 50;
    static constexpr int TEXT_BANTER_FIRST_ID = 3000;
    static constexpr int TEXT_BANTER_LAST_ID = 9999;

    // The initial values here and below are set once, when the attachment is constructed. Starting
    // another game on the same object does not bring them back, so state that belongs to one game
    // has to be reset explicitly.
    bool isPlayingGame = false;
    std::map<int, Shared<TavoOnlineNetworkMessagePlayer>> appPlayers;
    // A raw pointer, which does not keep the handler alive; the handler has to outlive every use
    // made of it here.
    TavoOnlineNetworkHandler* networkHandler = nullptr;
    std::deque<std::shared_ptr<TavoOnlineAppRequest>> requestQueue;
    std::shared_ptr<TavoOnlineAppRequest> currentRequest;
    // Both cached inputs start empty, so code that uses them has to allow for nothing being held.
    Shared<TavoIModelRoundInput> cachedNextRoundInput;
    Shared<TavoIModelGameInput> cachedNextGameInput;
    bool didConsumeTicket = false;
    bool onlineNeedsFirstRound = true;
    /// None until ready marks arrive: no marks shown.
    std::optional<std::vector<int>> readyPlayerIndexes;
    // The two maps must describe the same seating in opposite directions. If server seat 2 is app
    // seat 0, this one holds 2 -> 0 and the other 0 -> 2; changing only one breaks the round trip.
    // An unset optional means no seating is known yet, which differs from an empty map.
    std::optional<std::map<int, int>> serverToAppPlayers;
    std::optional<std::map<int, int>> appToServerPlayers;

    explicit TavoOnlineAppAttachment(TavoOnlineNetworkHandler* handler);
    ~TavoOnlineAppAttachment() override;

    TavoIModelGame* appModel();

    // ---- the runner's contract
    bool ReloadRoundWithNewInput(const Shared<TavoIModelRoundInput>& roundInput,
                                 const Shared<TavoIModelGameInput>& gameInput,
                                 const std::vector<Shared<TavoIModelInput>>* moveInputs) final;
    bool AnnounceGameOverWithState(const Shared<TavoIModelRoundInput>& roundInput,
                                   const Shared<TavoIModelGameInput>& gameInput,
                                   const std::vector<Shared<TavoIModelInput>>* moveInputs) final;
    bool HasGameBeenWon() final;
    // The predicate sees requests as const, so it can select one but not alter it.
    bool HasOpenRequest(const std::function<bool(const TavoOnlineAppRequest&)>& predicate) final;
    void SendRequest(std::shared_ptr<TavoOnlineAppRequest> request) final;
    // Takes the server's seat number, while methods such as SendEmoteRequest take the app's. Both
    // are plain ints, so the compiler cannot catch a mix-up.
    void RefreshMoveTimer(int moveIndex, int serverPlayerIndex) final;
    void ReportWillSendAutomatedMove(const Shared<TavoIModelInput>& input, int serverPlayerIndex,
                                     float secondsPassed) final;
    void ReportDidUpdatePlayers() final;
    int GetAppUserLevel() final;
    Shared<TavoOnlineAvatarData> GetAppUserAvatar() final;
    std::string GetAppUserAvatarTrophyRewardKey() final;
    Shared<TavoOnlineAvatarData> GenerateRandomAvatarData(const std::vector<Shared<TavoOnlineAvatarData>>& avoid,
                                                          bool includeOptionalParts) final;
    void ReceiveEmoteRequest(const TavoOnlineNetworkMessageEmoteIn& message) final;
    void ReceiveReadyStatus(const std::vector<int>& readyIndexes) final;
    Shared<TavoIBotDefinition> GetBotDefinitionForOnline(bool isAppUserSeat) final;
    void StartNewOnlineGame() final;
    void ForfeitOnlineGameAndShowSessionEndedPopup(const std::string& errorText) final;
    // The callback is passed by value and can be kept after this call returns, so whatever it
    // captures must still be alive when it runs.
    void StartMatchmakingLoading(const std::string& tag, std::function<void()> onCancel, bool cancelable) final;
    void StopMatchmakingLoading(const std::string& tag) final;
    void ShowMatchmakingTryAgainPopup(bool userCancelled, int errorCode, const std::string& errorText,
                                      std::function<void()> onTryAgain) final;
    void StartReconnectingLoading() final;
    void StopReconnectingLoading() final;
    bool IsShowingReconnectPopup() final;
    void ShowReconnectPopup(std::function<void()> onForfeit, std::function<void()> onTryAgain) final;
    void DismissReconnectPopup() final;
    int GetMSToSubtractFromRoundOverTimerDisplay() final;
    void SetLastNextRoundServerTimestamp(int64_t timestamp) final;

    // ---- what a game supplies or may change
    virtual TavoIOnlineGameLogic* gameLogic() = 0;
    // The one request handler a game can override; those in the protected section are not virtual.
    virtual bool HandleRequestReceivedGame(TavoOnlineAppRequestReceivedGame& request);
    virtual Shared<TavoIModelRoundInput> CreateAppRoundInput(const TavoOnlineAppRequestReceivedRound& request) = 0;
    virtual Shared<TavoIModelInput> CreateAppMoveInput(const TavoOnlineAppRequestReceivedInput& request) = 0;
    /// None when one of the moves cannot be converted.
    virtual std::unique_ptr<TavoModelInputList<TavoIModelInput>> ConvertServerInputListToLocalInputList(
        const std::vector<Shared<TavoIModelInput>>* inputList);
    virtual Shared<TavoIModelInput> CreateLocalMoveInputFromServer(const Shared<TavoIModelInput>& serverInput) = 0;
    virtual Shared<TavoIModelGameInput> CreateLocalGameInputFromServer(
        const Shared<TavoIModelGameInput>& serverInput) = 0;
    virtual Shared<TavoIModelRoundInput> CreateLocalRoundInputFromServer(
        const Shared<TavoIModelRoundInput>& serverInput) = 0;
    virtual Shared<TavoIModelInput> CreateServerMoveInput(const TavoOnlineAppRequestNewInput& request,
                                                          const Shared<TavoIModelInput>& appInput) = 0;
    void ForceReadyForRound() override;
    virtual void SendReadyForRoundToOnline();
    virtual void SendReadyForNextTurn();
    virtual bool IsModelReadyForNextTurn();
    // This default does not consult IsShowingRoundResultsScreen. A game that shows a round results
    // screen has to override both, or the two answers will disagree.
    bool IsShowingAnyResultsScreen() override { return false; }
    virtual bool IsShowingRoundResultsScreen() { return false; }
    void PrepareForNewState() override {}
    virtual TavoOnlineAvatarDefinitions* GetAvatarDefs() = 0;
    virtual void UpdateMoveMadeStatisticsForAppUser(const Shared<TavoIModelInput>& input, float seconds,
                                                    bool automatic) = 0;

    // ---- the game logic's entry points
    void AppTriggerDealRound();
    // Takes the conditional release, not UnBlockCurrentRequest, and returns nothing, so a caller
    // must not assume that the queue has moved on.
    void AppTriggerNextRequest() { UnBlockCurrentRequestWithConditions(); }
    void AppTriggerReadyUp();
    bool SendInputToOnline(const Shared<TavoIModelInput>& input);
    void ConsumeTicket();

    // ---- seats
    int GetAppPlayerIndexFromServerPlayerIndex(int serverPlayerIndex) const;
    int GetServerPlayerIndexFromAppPlayerIndex(int appPlayerIndex) const;
    int GetAppUserPlayerIndex();
    int GetServerPlayerIndexOfDefaultAppUser();
    TavoIPlayer* GetAppPlayer(int appPlayerIndex);
    TavoIPlayer* GetAppPlayerAppUser();

    // ---- timers
    void RefreshActiveTimers();
    void ResetExpiredTurnTimers();
    void IncrementExpiredTurnTimers();
    int GetCurrentExpiredTurnTimers() const;

    // ---- ready marks
    void RefreshReadyStatusVisuals();
    // Null means no marks have arrived, while a pointer to an empty list means they arrived and
    // nobody is ready. The pointer refers into readyPlayerIndexes, so it must not be kept past a
    // reset of that field.
    const std::vector<int>* RequestReadyStatusForPlayers() const {
        return readyPlayerIndexes ? &*readyPlayerIndexes : nullptr;
    }

    // ---- players
    void RefreshUserVisuals();
    unsigned int GetPlayerLevel(int appPlayerIndex);
    Shared<TavoOnlineAvatarData> GetOnlineAvatarForPlayer(int appPlayerIndex);
    void SetAppUserAvatar(const Shared<TavoOnlineAvatarData>& newAvatarData);
    Shared<TavoOnlineAvatarData> CreateAvatarDataFromString(const std::string& text);
    /// None when the rewards manager is absent or the seat has no frame.
    std::optional<std::string> GetAvatarTrophyRewardKeyForPlayer(int appPlayerIndex);

    // ---- emotes
    void SendEmoteRequest(int appPlayerIndex, int emoteId);

    // ---- reports
    void SendRoundStartedEvent(int numberOfRounds);
    void ForfeitOnlineGame();

    bool CompareIfAppAndServerScoresAreEqual(const TavoIModelGame& serverModel);

  protected:
    void SetAppPlayers();
    void CheckRequests();
    // Taking the shared pointer by value keeps the request alive for the whole call, even if
    // currentRequest is cleared meanwhile. The specific handlers receive plain references and
    // depend on such an owner.
    void HandleRequest(std::shared_ptr<TavoOnlineAppRequest> request);
    void ClearCurrentRequest();
    void UnBlockCurrentRequest();
    void UnBlockCurrentRequestWithConditions();
    bool HandleRequestIncrementModel();
    bool HandleRequestNewInput(TavoOnlineAppRequestNewInput& request);
    bool HandleRequestReceivedInput(TavoOnlineAppRequestReceivedInput& request);
    bool HandleRequestReceivedRound(TavoOnlineAppRequestReceivedRound& request);
    bool HandleRequestRoundComplete(TavoOnlineAppRequestRoundComplete& request);
    bool HandleRequestGameComplete(TavoOnlineAppRequestGameComplete& request);
    bool HandleRequestOpen(TavoOnlineAppRequestOpen& request);
    /// Reloads the app from the server's model; on failure the game ends. True either way.
    bool ReloadFromServerModel(const TavoIModelGame& serverModel);
    void SendMoveMadeEvent(const Shared<TavoIModelInput>& input, float seconds, bool automatic);
    void SendMoveTimeoutEvent(const Shared<TavoIModelInput>& input, float seconds);
    TavoOnlineNetworkGameRoomTicket* GetTicket() const;
    void Log(const std::string& text) const;
    void LogError(const std::string& text) const;
};
