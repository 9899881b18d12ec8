#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"

#include "engine/ui/RectTransform.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"

REFLECT(KivoTravelSouvenirEventsHubSagaMapScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoEventsHubSagaMapScreenElements>::HandleScreenSizeChanged(currentLayout);
    if (KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController()) map->UpdateLayout();
    UpdateScrollAreaMask();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::ViewWasShown() {
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->HandlePlayMusic();
    KivoEventsHubSagaMapScreenController::ViewWasShown();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::ViewWasDismissed() {
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance()) {
        souvenir->HandleStopMusic();
        souvenir->AttemptStopSagaMapBadgeTweeners();
    }
    KivoEventsHubSagaMapScreenController::ViewWasDismissed();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::OnEnabled() {
    KivoEventsHubSagaMapScreenController::OnEnabled();
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->HandlePlayMusic();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::OnDisabled() {
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->HandlePauseMusic();
    KivoEventsHubSagaMapScreenController::OnDisabled();
}
