#pragma once
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"

/// The travel map's screen: it plays the event's music while shown and enabled. Its layouts are
/// laid out within the safe area already, so a size change only picks the layout and refits the map.
class KivoTravelEventsHubSagaMapScreenController : public KivoEventsHubSagaMapScreenController {
    CORVANE_OBJECT(KivoTravelEventsHubSagaMapScreenController, KivoEventsHubSagaMapScreenController)
  public:
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWasShown() override;
    void ViewWasDismissed() override;
    void OnEnabled() override;
    void OnDisabled() override;
};
