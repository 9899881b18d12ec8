/*
 * Hands the blocked events-hub node to the base class, which moves the barrier onto it or hides
 * it.
 */
#include "events/framework/maps/blockers/KivoEventsHubSagaMapBlocker.h"

#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"

REFLECT(KivoEventsHubSagaMapBlocker) {}

void KivoEventsHubSagaMapBlocker::OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* blockedNode) {
    StandOver(blockedNode);
}
