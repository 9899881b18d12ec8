#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "engine/base/OrderedMap.h"
#include "engine/base/Shared.h"

/// The services an event may go to, as bits of an int.
enum AnalyticsServices : int {
    Flurry = 1,
    TreasureData = 4,
    Firebase = 8,
    AppsFlyer = 16,
    FlurryAndTD = 5,
    FirebaseAndFlurry = 9,
    FirebaseAndTD = 12,
    FirebaseAndAppsFlyer = 24,
    All = 0x0FFFFFFF,
};

/// One typed event value; the monostate is a null value, which the envelope removes.
using AnalyticsValue = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;

/// An event as it travels: keys in the order they were set. Shared, because one dictionary goes
/// to both event destinations without a copy.
using AnalyticsEvent = OrderedMap<std::string, AnalyticsValue>;
using AnalyticsEventRef = Shared<AnalyticsEvent>;

/// Caller parameters of the text form.
using AnalyticsParams = OrderedMap<std::string, std::string>;

/// Invariant text of a value ("" for null, "True"/"False" for bools).
std::string AnalyticsValueToText(const AnalyticsValue& value);
