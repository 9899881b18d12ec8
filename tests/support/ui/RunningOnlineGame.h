#pragma once
// Online play over the running game's own table, as if a room's game were under way: the app's side
// plays the game manager's game and knows no avatar parts, and the online manager reaches no server.
#include <memory>

#include "game/online/CorvaneOnlineNetwork.h"
#include "online/TavoOnlineGameManager.h"

class RunningGameAttachment : public CorvaneOnlineAppAttachment {
  public:
    using CorvaneOnlineAppAttachment::CorvaneOnlineAppAttachment;
    TavoIOnlineGameLogic* gameLogic() override;
    TavoOnlineAvatarDefinitions* GetAvatarDefs() override { return nullptr; }
    void UpdateMoveMadeStatisticsForAppUser(const Shared<TavoIModelInput>&, float, bool) override {}
};

class ServerlessOnlineManager : public TavoOnlineGameManager {
    CORVANE_OBJECT(ServerlessOnlineManager, TavoOnlineGameManager)
  public:
    void OnCancelOnlineMatchmakingAttempts() override {}
    void MakeNewInstances(std::shared_ptr<TavoOnlineAppAttachment>&,
                          std::shared_ptr<TavoOnlineNetworkHandler>&) override {}
};

// Starts the online manager on a node of its own, its game already being played; answers the app's side.
std::shared_ptr<RunningGameAttachment> StartRunningOnlineGame();
