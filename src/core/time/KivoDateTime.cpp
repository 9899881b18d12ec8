#include "core/time/KivoDateTime.h"

#include "engine/base/DateTime.h"

DateTime KivoDateTime::Now() { return DateTime::Now(); }
DateTime KivoDateTime::UtcNow() { return DateTime::UtcNow(); }
DateTime KivoDateTime::Today() { return DateTime::Today(); }
namespace {

// A local time the clocks jump over when summer time starts (midnight, in zones that change then)
// comes when they jump: the local clock first stands at or after it then.
DateTime AsUtc(const DateTime& moment) {
    const DateTime utc = moment.ToUniversalTime();
    if (moment.kind() == DateTimeKind::Utc || !(utc.ToLocalTime() < moment)) return utc;
    const int64_t offsetBefore = utc.ToLocalTime().ticks() - utc.ticks();
    const int64_t jump = moment.ticks() - offsetBefore;
    return jump < 0 || jump > DateTime::MaxTicks ? utc : DateTime(jump, DateTimeKind::Utc);
}

}  // namespace

TimeSpan KivoDateTime::RealTimeBetween(const DateTime& from, const DateTime& to) { return AsUtc(to) - AsUtc(from); }
// From the UTC now: the local one names two moments in the hour a clock goes back.
TimeSpan KivoDateTime::RealTimeUntil(const DateTime& moment) { return AsUtc(moment) - UtcNow(); }
bool KivoDateTime::HasPassedOnClockFace(const DateTime& now, const DateTime& moment) {
    const bool onFace = now.kind() == DateTimeKind::Utc && moment.kind() != DateTimeKind::Utc;
    const DateTime face = onFace ? now.ToLocalTime() : now;
    return RealTimeBetween(face, moment).ticks() < 0;
}
DateTime KivoDateTime::RealTimeAfter(const DateTime& moment, const TimeSpan& span) {
    if (moment.kind() == DateTimeKind::Utc) return moment + span;
    return DateTime::SpecifyKind((AsUtc(moment) + span).ToLocalTime(), moment.kind());
}
DateTime KivoDateTime::ApplyDebugSystemTimeOffset(const DateTime& date) { return date; }
