#pragma once
// What a game's logic does for online play: deal the rounds the server sends, play out actions and
// moves at the table's pace, show turn timers and ready marks, rebuild the table from a state.
#include <vector>

#include "cardtable/model/TavoIModel.h"
#include "engine/base/Shared.h"
#include "online/TavoOnlineNetworkMessages.h"

class TavoIPlayer;
class TavoIBotDefinition;

class TavoIOnlineGameLogic {
  public:
    virtual ~TavoIOnlineGameLogic() = default;

    virtual void StartTurnTimer(int appPlayerIndex, const TavoOnlineNetworkTimer& timer) = 0;
    virtual void StopAllTurnTimers() = 0;
    virtual void CallOnGameForfeited() = 0;
    virtual bool DealNewOnlineGame(int seed) = 0;
    virtual bool DealNewOnlineRound(int seed) = 0;
    virtual TavoIModelGame* GetAppModelForOnline() = 0;
    virtual bool HandleActionFromOnline(const Shared<TavoIModelAction>& action) = 0;
    virtual bool HandleReceivedInputFromOnline(const Shared<TavoIModelInput>& input) = 0;
    virtual void HandlePlayerWaitingForInputFromOnline(TavoIPlayer* player) = 0;
    virtual void HandleReadyForRoundFromOnline(bool animate) = 0;
    virtual bool ReloadRoundWithNewInputForOnline(const Shared<TavoIModelRoundInput>& roundInput,
                                                  const Shared<TavoIModelGameInput>& gameInput,
                                                  const TavoIModelInputList& moveInputs) = 0;
    virtual unsigned int GetLevelNumberForOnline() = 0;
    virtual void UpdateLevelNumbersForOnline() = 0;
    /// Null shows no marks.
    virtual void RefreshReadyStatusVisualsForOnline(const std::vector<int>* appPlayerIndexes) = 0;
    virtual TavoIPlayer* GetPlayerForOnline(int appPlayerIndex) = 0;
    virtual TavoIPlayer* GetHumanPlayerForOnline() = 0;
    virtual Shared<TavoIBotDefinition> GetBotDefinitionForOnline(bool isAppUserSeat) = 0;
};
