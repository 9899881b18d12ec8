/*
 * Keeps a virtual UTC time and derives local time from it, through a fixed offset or a named
 * system zone. An empty zone_ means the fixed offset applies. Whatever moves the time or changes
 * the zone clears localKnown_, and the next Now works the local time out again.
 */
#include "DriveClock.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

// The process's zone is the one localtime_r reads, so that a named zone is the one the game would
// meet on a device set to it.
void UseProcessZone(const std::string& name) {
    // An empty name puts the process on plain UTC. The leading colon makes the C library read the
    // rest as a zone file's name and not as a POSIX rule, and tzset makes the new TZ take effect,
    // since localtime_r need not reread it.
    if (name.empty())
        ::setenv("TZ", "UTC0", 1);
    else
        ::setenv("TZ", (":" + name).c_str(), 1);
    ::tzset();
}

bool ZoneKnown(const std::string& name) {
    // Refusing absolute paths and ".." keeps the lookup below the zone directories.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    for (const char* root : {"/usr/share/zoneinfo/", "/usr/lib/zoneinfo/", "/usr/share/lib/zoneinfo/"})
        if (std::filesystem::is_regular_file(std::string(root) + name, ec)) return true;
    return false;
}

}  // namespace

TimeSpan DriveClock::UtcOffset(DateTime utc) {
    if (zone_.empty()) return offset_;
    std::time_t t = static_cast<std::time_t>(utc.ToUnixTimeSeconds());
    std::tm local{};
    if (!localtime_r(&t, &local)) return TimeSpan::Zero;
    // tm_gmtoff is in seconds east of UTC and already includes summer time: New York in July gives
    // -14400, which is minus four hours.
    return TimeSpan(local.tm_gmtoff * TimeSpan::TicksPerSecond);
}

DateTime DriveClock::Now() {
    if (!localKnown_) {
        local_ = DateTime::SpecifyKind(utcNow_ + UtcOffset(utcNow_), DateTimeKind::Local);
        localKnown_ = true;
    }
    return local_;
}

void DriveClock::SetUtcOffset(TimeSpan offset) {
    offset_ = offset;
    // The process zone is reset only when a named zone had replaced it.
    if (!zone_.empty()) UseProcessZone("");
    zone_.clear();
    localKnown_ = false;
}

bool DriveClock::SetTimeZone(const std::string& name) {
    // Tested before anything is assigned, so an unknown name leaves the previous zone or offset in
    // force.
    if (!ZoneKnown(name)) return false;
    zone_ = name;
    UseProcessZone(name);
    localKnown_ = false;
    return true;
}

void DriveClock::AdvanceSeconds(double seconds) {
    utcNow_ = utcNow_ + TimeSpan::FromSeconds(seconds);
    realtime_ += seconds;
    localKnown_ = false;
}

void DriveClock::ShiftWallClock(TimeSpan span) {
    utcNow_ = utcNow_ + span;
    localKnown_ = false;
}

std::optional<TimeSpan> DriveClock::ParseOffset(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto colon = text.find(':');
    char* end = nullptr;
    if (colon == std::string::npos) {
        double hours = std::strtod(text.c_str(), &end);
        // The whole text must be a finite number within 14 hours either way; "5.75" becomes 20700
        // seconds, while "5x" is refused.
        if (end != text.c_str() + text.size() || !std::isfinite(hours) || std::fabs(hours) > 14) return std::nullopt;
        return TimeSpan::FromSeconds(std::round(hours * 3600));
    }
    std::string h = text.substr(0, colon), m = text.substr(colon + 1);
    if (h.empty() || m.size() != 2 || !std::isdigit(static_cast<unsigned char>(m[0])) ||
        !std::isdigit(static_cast<unsigned char>(m[1])))
        return std::nullopt;
    long hours = std::strtol(h.c_str(), &end, 10);
    if (end != h.c_str() + h.size() || std::labs(hours) > 14) return std::nullopt;
    long minutes = std::stol(m);
    if (minutes >= 60) return std::nullopt;
    // The sign comes from the text because hours alone can lose it: "-0:30" parses as 0 hours, yet
    // must give -1800 seconds.
    long sign = h.front() == '-' ? -1 : 1;
    long seconds = sign * (std::labs(hours) * 3600 + minutes * 60);
    // The hour check alone lets "14:30" through; its 52200 seconds exceed the 50400 allowed here.
    if (std::labs(seconds) > 14 * 3600) return std::nullopt;
    return TimeSpan::FromSeconds(static_cast<double>(seconds));
}
