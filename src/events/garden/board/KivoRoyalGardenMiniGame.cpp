/*
 * Runs the garden as a mini game: it makes the garden screen, puts it in place of the table's HUD
 * and camera, and brings those back at the end. Activate builds the screen and Deactivate takes it
 * down; in between, updates and touches are passed on to the screen, its controller or its board
 * view. There is no screen when the definition lacks a template, so calls on it are guarded.
 */
#include "events/garden/board/KivoRoyalGardenMiniGame.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "events/garden/screen/KivoRoyalGardenUIController.h"
#include "ui/manager/KivoUIManager.h"

KivoRoyalGardenMiniGame::KivoRoyalGardenMiniGame(Shared<KivoRoyalGardenDefinition> definition)
    : royalGardenDefinition(std::move(definition)) {}

// The table's camera, not the garden's; GetMainCamera answers the latter.
Camera* KivoRoyalGardenMiniGame::GameCamera() {
    auto game = KivoGameManagerBase::instance();
    return game ? game->gameCamera.get() : nullptr;
}

void KivoRoyalGardenMiniGame::Activate(Delegate<void()> onGameComplete) {
    KivoMiniGameBase::Activate(std::move(onGameComplete));
    ShowRoyalGardenScreen();
    isGameActive = true;
}

void KivoRoyalGardenMiniGame::ShowRoyalGardenScreen() {
    auto source = royalGardenDefinition ? royalGardenDefinition->royalGardenScreenTemplate() : nullptr;
    Node* made = source ? Instantiate(source, nullptr) : nullptr;
    gameScreen = Ref<KivoRoyalGardenScreen>(made ? made->GetComponent<KivoRoyalGardenScreen>() : nullptr);
    if (auto manager = KivoRoyalGardenEventsManager::instance()) manager->PrepareToShow();
    // The HUD and the table's camera go off without asking whether a screen was made. Deactivate
    // brings them back on the same terms, so the two methods stay a pair.
    if (auto ui = KivoUIManager::instance()) ui->ShowHUD(false);
    if (Camera* camera = GameCamera()) camera->node().SetActive(false);
    if (gameScreen) gameScreen->ShowRoyalGardenScreen();
}

void KivoRoyalGardenMiniGame::Deactivate() {
    isGameActive = false;
    KivoMiniGameBase::Deactivate();
    auto ui = KivoUIManager::instance();
    if (gameScreen) {
        // The view, the tooltip and the hint timer are let go while the screen still exists, since
        // all three are reached through it; Destroy comes last.
        if (ui && gameScreen->uiController) ui->DismissView(gameScreen->uiController.get());
        gameScreen->DismissTooltip();
        if (gameScreen->gardenBoardView) gameScreen->gardenBoardView->CancelHintTimer();
        Destroy(&gameScreen->node());
    }
    if (ui) {
        // Outside the screen check, so input and HUD come back also when no screen was made.
        ui->EnableInput();
        ui->ShowHUD(true);
    }
    if (Camera* camera = GameCamera()) camera->node().SetActive(true);
}

void KivoRoyalGardenMiniGame::DoFirstUpdate() {
    KivoMiniGameBase::DoFirstUpdate();
    if (gameScreen) gameScreen->UpdateBackground();
}

void KivoRoyalGardenMiniGame::DoUpdate(KivoTimeVals timeVals) {
    KivoMiniGameBase::DoUpdate(timeVals);
    if (gameScreen && gameScreen->uiController) gameScreen->uiController->DoUpdate(timeVals);
}

// None until ShowRoyalGardenScreen has made a screen.
Camera* KivoRoyalGardenMiniGame::GetMainCamera() { return gameScreen ? gameScreen->screenCamera.get() : nullptr; }

void KivoRoyalGardenMiniGame::OnTouchStarted(Vector3 worldPoint) {
    KivoMiniGameBase::OnTouchStarted(worldPoint);
    // The table's camera is off while the garden shows, but it still maps the table's touches.
    Camera* camera = GameCamera();
    if (!camera || !gameScreen) return;
    // Touches arrive as points in the table's world, while the garden works in screen coordinates;
    // the depth is dropped, and z is passed as 0.
    const Vector3 screenPoint = camera->WorldToScreenPoint(worldPoint);
    gameScreen->OnTouchStarted({screenPoint.x, screenPoint.y, 0});
}

void KivoRoyalGardenMiniGame::OnTouchEnded(Vector3 worldPoint) {
    KivoMiniGameBase::OnTouchEnded(worldPoint);
    Camera* camera = GameCamera();
    if (!camera || !gameScreen || !gameScreen->gardenBoardView) return;
    const Vector3 screenPoint = camera->WorldToScreenPoint(worldPoint);
    // Goes straight to the board view, whereas the start of a touch goes through the screen.
    gameScreen->gardenBoardView->OnTouchEnded(screenPoint.x, screenPoint.y);
}

void KivoRoyalGardenMiniGame::OnFTUEEnded() {
    if (gameScreen) gameScreen->OnFTUEEnded();
}
