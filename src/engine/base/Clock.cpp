/*
 * Gives the process its date and time through one replaceable clock, falling back to a system
 * clock created on first need. Set() changes the owning pointer and the plain one together under a
 * mutex; current() reads the plain one without locking, while shared() locks and hands out
 * ownership. SystemClock turns the system's clocks into dates, offsets, elapsed seconds and unique
 * tick counts.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

#include "engine/base/StaticReset.h"

namespace {
std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> clock;
    return clock;
}
const std::shared_ptr<Clock>& SystemInstance() {
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
// The installed clock as a plain pointer, read without the lock: the date is asked many times a
// frame. Installed() owns it, so it lives as long as a reference from current() did before.
std::atomic<Clock*>& Current() {
    static std::atomic<Clock*> clock{nullptr};
    return clock;
}
StaticReset::Registration resetClock{[] { Clock::Set(nullptr); }};
}  // namespace

DateTime Clock::Now() {
    DateTime utc = UtcNow();
    return DateTime::SpecifyKind(utc + UtcOffset(utc), DateTimeKind::Local);
}

Clock& Clock::current() {
    if (Clock* installed = Current().load(std::memory_order_acquire)) return *installed;
    return *SystemInstance();
}

std::shared_ptr<Clock> Clock::shared() {
    std::lock_guard lock(ClockMutex());
    auto& c = Installed();
    return c ? c : SystemInstance();
}

void Clock::Set(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(ClockMutex());
    Current().store(clock.get(), std::memory_order_release);
    // The swap leaves the old clock in the parameter, which is destroyed after the lock is
    // released, so its destructor does not run under the mutex.
    Installed().swap(clock);
}

DateTime SystemClock::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

TimeSpan SystemClock::UtcOffset(DateTime utc) {
    int64_t seconds = utc.ToUnixTimeSeconds();
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return TimeSpan::Zero;
    return TimeSpan(local.tm_gmtoff * TimeSpan::TicksPerSecond);
}

double SystemClock::RealtimeSeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int64_t SystemClock::TickCount() {
    static std::atomic<int64_t> last{0};
    int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    int64_t prev = last.load();
    int64_t next;
    do {
        // When the clock has not moved past the last value, one is added: last 500 and now 500
        // give 501. A failed exchange reloads prev, so the next round counts from the latest
        // value.
        next = now > prev ? now : prev + 1;
    } while (!last.compare_exchange_weak(prev, next));
    return next;
}
