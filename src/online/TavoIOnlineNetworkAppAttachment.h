/*
 * Declares the calls by which the online layer drives the app: state reloads, queued requests,
 * turn timers, avatars and the popups around matchmaking and reconnecting. It holds no state and
 * gives no default behaviour, so an implementer must supply every call. Seats named
 * `serverPlayerIndex` use the server's numbering, and the implementer turns them into its own.
 */
#pragma once
// What the online layer asks of the app. A runner without an attachment plays as a pure computer
// player.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cardtable/model/TavoIModel.h"
#include "engine/base/Shared.h"

class TavoOnlineAppRequest;
class TavoOnlineAvatarData;
class TavoIBotDefinition;
class TavoOnlineNetworkMessageEmoteIn;

// Used through a base pointer, which is why the destructor is virtual.
class TavoIOnlineNetworkAppAttachment {
  public:
    virtual ~TavoIOnlineNetworkAppAttachment() = default;

    /// Rebuilds the app's game and table to this state; false when it could not.
    virtual bool ReloadRoundWithNewInput(const Shared<TavoIModelRoundInput>& roundInput,
                                         const Shared<TavoIModelGameInput>& gameInput,
                                         const std::vector<Shared<TavoIModelInput>>* moveInputs) = 0;
    // Takes the same state as a reload, but an implementer may let its pending requests play out
    // instead. `moveInputs` is a pointer so that null, for no list, differs from an empty list.
    virtual bool AnnounceGameOverWithState(const Shared<TavoIModelRoundInput>& roundInput,
                                           const Shared<TavoIModelGameInput>& gameInput,
                                           const std::vector<Shared<TavoIModelInput>>* moveInputs) = 0;
    virtual bool HasGameBeenWon() = 0;
    // The predicate sees requests by const reference and should only inspect them.
    virtual bool HasOpenRequest(const std::function<bool(const TavoOnlineAppRequest&)>& predicate) = 0;
    // Ownership is shared, because a request can outlive the call while it waits its turn.
    virtual void SendRequest(std::shared_ptr<TavoOnlineAppRequest> request) = 0;
    // Move index and server seat together name the move, so a call about an older move can be told
    // apart and ignored.
    virtual void RefreshMoveTimer(int moveIndex, int serverPlayerIndex) = 0;
    virtual void ReportWillSendAutomatedMove(const Shared<TavoIModelInput>& input, int serverPlayerIndex,
                                             float secondsPassed) = 0;
    virtual void PrepareForNewState() = 0;
    virtual void ReportDidUpdatePlayers() = 0;
    virtual void ForceReadyForRound() = 0;
    virtual int GetAppUserLevel() = 0;
    virtual Shared<TavoOnlineAvatarData> GetAppUserAvatar() = 0;
    // Returns a plain string, so having no trophy has to be expressed as an empty one.
    virtual std::string GetAppUserAvatarTrophyRewardKey() = 0;
    virtual Shared<TavoOnlineAvatarData> GenerateRandomAvatarData(
        const std::vector<Shared<TavoOnlineAvatarData>>& avoid, bool includeOptionalParts) = 0;
    virtual void ReceiveEmoteRequest(const TavoOnlineNetworkMessageEmoteIn& message) = 0;
    // The indexes are server seats and need mapping before they are shown.
    virtual void ReceiveReadyStatus(const std::vector<int>& readyIndexes) = 0;
    virtual Shared<TavoIBotDefinition> GetBotDefinitionForOnline(bool isAppUserSeat) = 0;
    virtual void StartNewOnlineGame() = 0;
    virtual void ForfeitOnlineGameAndShowSessionEndedPopup(const std::string& errorText) = 0;
    // The tag pairs this call with the `StopMatchmakingLoading` that ends it, so both must pass
    // the same one.
    virtual void StartMatchmakingLoading(const std::string& tag, std::function<void()> onCancel, bool cancelable) = 0;
    virtual void StopMatchmakingLoading(const std::string& tag) = 0;
    virtual void ShowMatchmakingTryAgainPopup(bool userCancelled, int errorCode, const std::string& errorText,
                                              std::function<void()> onTryAgain) = 0;
    virtual void StartReconnectingLoading() = 0;
    virtual void StopReconnectingLoading() = 0;
    virtual bool IsShowingReconnectPopup() = 0;
    virtual void ShowReconnectPopup(std::function<void()> onForfeit, std::function<void()> onTryAgain) = 0;
    virtual void DismissReconnectPopup() = 0;
    virtual bool IsShowingAnyResultsScreen() = 0;
    // In milliseconds; 0 leaves the displayed time as it is.
    virtual int GetMSToSubtractFromRoundOverTimerDisplay() = 0;
    virtual void SetLastNextRoundServerTimestamp(int64_t timestamp) = 0;
};
