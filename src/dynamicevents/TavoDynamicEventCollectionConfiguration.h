#pragma once
#include "engine/base/DateTime.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

/// The dynamic events' settings, and the clock every dynamic-event class reads.
class TavoDynamicEventCollectionConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoDynamicEventCollectionConfiguration, DataAsset)
  public:
    int numberOfHoursFinishedEventVisibleAfterViewing = 4;
    int minutesBetweenServerTimeChecks = 1;

    /// The server's time in the device's zone; the device clock until one was received.
    static DateTime CurrentServerTime();
    /// The same in UTC, for countdowns.
    static DateTime CurrentServerTimeUtc();
    static bool IsCurrentServerTimeTrusted();
    /// Nothing starts or ends without a trusted time and a network.
    static bool HasAccessToOnlineEvents();
};
