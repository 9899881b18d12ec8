/*
 * Registers the container field that the event types' banner contents inherit, for reflection.
 */
#include "dynamicevents/ui/TavoDynamicEventResultsBannerContent.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

REFLECT(TavoDynamicEventResultsBannerContent) {
    r.Field("contentContainer", &TavoDynamicEventResultsBannerContent::contentContainer);
}
