/*
 * Gives the dynamic events their clock, taken from the server time manager or from the device when
 * no such manager exists, and tells whether online events may run.
 */
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"

#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "util/core/KivoUtil.h"

REFLECT(TavoDynamicEventCollectionConfiguration) {
    using C = TavoDynamicEventCollectionConfiguration;
    r.Field("numberOfHoursFinishedEventVisibleAfterViewing", &C::numberOfHoursFinishedEventVisibleAfterViewing);
    r.Field("minutesBetweenServerTimeChecks", &C::minutesBetweenServerTimeChecks);
}

DateTime TavoDynamicEventCollectionConfiguration::CurrentServerTime() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTime() : KivoDateTime::Now();
}

DateTime TavoDynamicEventCollectionConfiguration::CurrentServerTimeUtc() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTimeUtc() : KivoDateTime::UtcNow();
}

// Without a time manager the answer is false, although CurrentServerTime still returns a time
// then, so getting a time does not mean it can be relied on.
bool TavoDynamicEventCollectionConfiguration::IsCurrentServerTimeTrusted() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time && time->IsServerTimeAvailableAndTrusted();
}

// Trust is tested first; the network is not queried while the time is untrusted.
bool TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents() {
    return IsCurrentServerTimeTrusted() && KivoUtil::IsInternetAvailable();
}
