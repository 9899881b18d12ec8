#pragma once
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"

/// The souvenir map in the world: clouds cover it beyond the next souvenir shop.
class KivoTravelSouvenirEventSagaMapWorldSpaceController : public KivoEventsHubSagaMapWorldSpaceController {
    CORVANE_OBJECT(KivoTravelSouvenirEventSagaMapWorldSpaceController, KivoEventsHubSagaMapWorldSpaceController)
  public:
    void ShowSagaMapElements(bool shown) override;
    /// The clouds at the first shop at or after `currentLevel`; none without one.
    void SetCloudsAtNextNode(int32_t currentLevel);
};
