/*
 * Assembles the manager while its node is inactive, then activates it and attaches the app side,
 * which asks the game manager for its logic on each call instead of holding a pointer.
 */
#include "support/ui/RunningOnlineGame.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "online/TavoOnlineConfiguration.h"
#include "ui/views/KivoLoadingIndicator.h"

REFLECT(ServerlessOnlineManager) {}

TavoIOnlineGameLogic* RunningGameAttachment::gameLogic() { return CorvaneGameManager::AsGM()->gameLogic.get(); }

std::shared_ptr<RunningGameAttachment> StartRunningOnlineGame() {
    Node* node = Node::Create("Online");
    // Kept inactive until the configuration and both indicators are set, so activation finds them
    // in place.
    node->SetActive(false);
    auto* online = node->AddComponent<ServerlessOnlineManager>();
    online->configuration = MakeShared<TavoOnlineConfiguration>();
    online->matchmakingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    online->reconnectingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    node->SetActive(true);
    auto app = std::make_shared<RunningGameAttachment>(nullptr);
    app->isPlayingGame = true;
    online->appAttachment = app;
    return app;
}
