/*
 * Exposes the overlay's settings to reflection by name, and has each created instance remove its
 * node whether or not it got the singleton slot.
 */
#include "services/remote/KivoDebugExceptionNotifier.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoDebugExceptionNotifier) {
    r.Field("timeToShow", &KivoDebugExceptionNotifier::timeToShow);
    r.Field("simultaneousExceptionsToDisplay", &KivoDebugExceptionNotifier::simultaneousExceptionsToDisplay);
    r.Field("isEnabled", &KivoDebugExceptionNotifier::isEnabled);
}

void KivoDebugExceptionNotifier::OnCreated() {
    if (!instance()) RegisterSingleton();
    Destroy(&node());
}
