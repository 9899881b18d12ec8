#pragma once
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"

/// A holiday event's map screen. Its layouts are laid out within the safe area already, so a
/// size change only picks the layout and refits the map.
class KivoHolidayEventsHubSagaMapScreenController : public KivoEventsHubSagaMapScreenController {
    CORVANE_OBJECT(KivoHolidayEventsHubSagaMapScreenController, KivoEventsHubSagaMapScreenController)
  public:
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
};
