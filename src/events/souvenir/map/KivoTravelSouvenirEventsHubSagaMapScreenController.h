#pragma once
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"

/// The souvenir map's screen: it plays the event's music while shown and enabled, and once
/// dismissed stops the music and any badge celebration still running.
class KivoTravelSouvenirEventsHubSagaMapScreenController : public KivoEventsHubSagaMapScreenController {
    CORVANE_OBJECT(KivoTravelSouvenirEventsHubSagaMapScreenController, KivoEventsHubSagaMapScreenController)
  public:
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWasShown() override;
    void ViewWasDismissed() override;
    void OnEnabled() override;
    void OnDisabled() override;
};
