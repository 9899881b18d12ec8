/*
 * Each time the map's elements are shown, places the clouds at the next souvenir badge node,
 * looked up from the displayed level; hiding requests no new cloud level here.
 */
#include "events/souvenir/map/KivoTravelSouvenirEventSagaMapWorldSpaceController.h"

#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"

REFLECT(KivoTravelSouvenirEventSagaMapWorldSpaceController) {}

void KivoTravelSouvenirEventSagaMapWorldSpaceController::ShowSagaMapElements(bool shown) {
    KivoEventsHubSagaMapWorldSpaceController::ShowSagaMapElements(shown);
    if (shown) SetCloudsAtNextNode(currentDisplayedLevel);
}

void KivoTravelSouvenirEventSagaMapWorldSpaceController::SetCloudsAtNextNode(int32_t currentLevel) {
    // Without a configuration there are no nodes to search, so -1 goes to SetCloudLevel instead of
    // a node's level.
    const int next = sagaMapConfigData
                         ? sagaMapConfigData->GetNextNodeOfType(
                               currentLevel, KivoEventsHubSagaMapNodeButtonBase::NodeType::TravelSouvenirBadge, true)
                         : -1;
    SetCloudLevel(next);
}
