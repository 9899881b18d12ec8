/*
 * Registers by name the flag that keeps unfilled paths drawn.
 */
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"

REFLECT(KivoEventsHubSagaMapPathSegment) {
    r.Field("keepLockedPathEnabled", &KivoEventsHubSagaMapPathSegment::keepLockedPathEnabled);
}
