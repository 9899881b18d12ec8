#pragma once

class DateTime;
class TimeSpan;

/// The one way the app reads the device clock (the engine's injectable clock), so that every
/// feature sees the same time. This build has no debug clock offset.
class KivoDateTime {
  public:
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    /// The time that passes from one moment to another. Local moments are measured as UTC ones: a
    /// summer-time change between them puts them an hour closer or further apart than their clock faces.
    static TimeSpan RealTimeBetween(const DateTime& from, const DateTime& to);
    /// The time that passes from now until the moment (negative once it has passed).
    static TimeSpan RealTimeUntil(const DateTime& moment);
    /// Whether a local moment is behind a now as the clock faces read it: what the features that end a
    /// countdown compare, so that the countdown and they agree when it is over. A UTC moment is
    /// compared as it is.
    static bool HasPassedOnClockFace(const DateTime& now, const DateTime& moment);
    /// The moment a span of real time after another, as a clock face of the same kind: a summer-time
    /// change in the span puts it an hour off the face plus the span.
    static DateTime RealTimeAfter(const DateTime& moment, const TimeSpan& span);
    static DateTime ApplyDebugSystemTimeOffset(const DateTime& date);
    static void SetDebugSystemTimeOffsetToDate(const DateTime&) {}
};
