/*
 * Ties the travel event's music to the map screen's life cycle and refits the map when the screen
 * size changes. Showing or enabling the screen asks the travel manager to play, disabling pauses
 * and dismissal stops. Without a manager the music step is skipped, but the base class handler
 * still runs.
 */
#include "events/travel/map/KivoTravelEventsHubSagaMapScreenController.h"

#include "engine/ui/RectTransform.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/travel/KivoTravelEventsManager.h"

REFLECT(KivoTravelEventsHubSagaMapScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
}

void KivoTravelEventsHubSagaMapScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The qualified call goes straight to the layout base, bypassing any override in the direct
    // parent. It runs first so that the map and mask are fitted to the newly picked layout.
    KivoMultiLayoutUI<KivoEventsHubSagaMapScreenElements>::HandleScreenSizeChanged(currentLayout);
    LayOutMap();
    UpdateScrollAreaMask();
}

void KivoTravelEventsHubSagaMapScreenController::ViewWasShown() {
    if (Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance()) travel->HandlePlayMusic();
    KivoEventsHubSagaMapScreenController::ViewWasShown();
}

void KivoTravelEventsHubSagaMapScreenController::ViewWasDismissed() {
    if (Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance()) travel->HandleStopMusic();
    KivoEventsHubSagaMapScreenController::ViewWasDismissed();
}

void KivoTravelEventsHubSagaMapScreenController::OnEnabled() {
    KivoEventsHubSagaMapScreenController::OnEnabled();
    if (Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance()) travel->HandlePlayMusic();
}

void KivoTravelEventsHubSagaMapScreenController::OnDisabled() {
    // Pauses rather than stops, unlike dismissal; OnEnabled asks for play again.
    if (Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance()) travel->HandlePauseMusic();
    KivoEventsHubSagaMapScreenController::OnDisabled();
}
