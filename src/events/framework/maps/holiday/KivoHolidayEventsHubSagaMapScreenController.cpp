/*
 * Answers a size change in a fixed order: layout, map, then mask.
 */
#include "events/framework/maps/holiday/KivoHolidayEventsHubSagaMapScreenController.h"

#include "engine/ui/RectTransform.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"

REFLECT(KivoHolidayEventsHubSagaMapScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
}

void KivoHolidayEventsHubSagaMapScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // Names KivoMultiLayoutUI outright, so the direct parent's own handling is not run.
    KivoMultiLayoutUI<KivoEventsHubSagaMapScreenElements>::HandleScreenSizeChanged(currentLayout);
    LayOutMap();
    UpdateScrollAreaMask();
}
