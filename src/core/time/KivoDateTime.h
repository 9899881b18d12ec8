#pragma once

class DateTime;

/// The one way the app reads the device clock (the engine's injectable clock), so that every
/// feature sees the same time. This build has no debug clock offset.
class KivoDateTime {
  public:
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    static DateTime ApplyDebugSystemTimeOffset(const DateTime& date);
    static void SetDebugSystemTimeOffsetToDate(const DateTime&) {}
};
