/*
 * Raises the viewed event inside Guarded, so providers need not handle a listener's failure
 * themselves.
 */
#include "connected/support/KivoCustomerServiceBase.h"

#include "engine/base/Log.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoCustomerServiceBase) { r.OwnNode(false); }

void KivoCustomerServiceBase::InvokeViewedResponse() {
    Guarded("viewedResponse", [&] { viewedResponse(); });
}
