/*
 * Takes a blocked node of either map kind and passes both to the same base placement, so a null
 * node hides the barrier whichever overload is called.
 */
#include "events/framework/maps/blockers/KivoSagaMapBlocker.h"

#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"

REFLECT(KivoSagaMapBlocker) {}

void KivoSagaMapBlocker::OnSegmentUpdated(KivoSagaMapLevelNode* blockedNode) { StandOver(blockedNode); }
void KivoSagaMapBlocker::OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* blockedNode) { StandOver(blockedNode); }
