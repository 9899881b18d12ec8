#pragma once
#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"

/// The distance between two moments, exactly and in calendar days.
struct KivoTimeSpan {
    /// End minus start.
    TimeSpan spanBetweenTimes;
    /// End's date at 00:00 minus start's date at 00:00: whole days.
    TimeSpan spanBetweenDates;

    KivoTimeSpan() = default;
    KivoTimeSpan(const DateTime& start, const DateTime& end);
};
