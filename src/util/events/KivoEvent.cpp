/*
 * Keeps the event templates' warnings out of line, so the header that declares them needs to
 * include neither the logger nor the formatter.
 */
#include "util/events/KivoEvent.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace kivo_event_detail {

void WarnAlreadyAdded() { Log::Warning("Unable to register event as listener was already added"); }

void WarnNullDelegate(size_t index) { Log::Warning(Format("Invoking event with a null delegate [{0}]", index)); }

void WarnNullTarget() { Log::Warning("Invoking event with null target, make sure it is unsubscribed when destroyed"); }

}  // namespace kivo_event_detail
