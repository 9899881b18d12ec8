/*
 * Keeps a countdown as two saved values, the moment of first use and a duration in seconds counted
 * from it, and works out elapsed and remaining time from the clock on each call.
 */
#include "util/KivoTimedInventoryItem.h"

#include <cmath>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"

namespace {
bool NeverUsed(const DateTime& t) { return t.ticks() == 0; }
}  // namespace

void KivoTimedInventoryItem::UseItem() {
    if (NeverUsed(timeUsedUTC)) timeUsedUTC = KivoDateTime::UtcNow();
}

void KivoTimedInventoryItem::AddTime(TimeSpan span) {
    float seconds = static_cast<float>(span.totalSeconds());
    // A negative duration is replaced, not added to: -1 plus 60 s gives 60, not 59.
    if (useDuration < 0)
        useDuration = seconds;
    else
        useDuration += seconds;
}

void KivoTimedInventoryItem::SetTimeRemaining(TimeSpan span) {
    TimeSpan since = GetTimeSinceUse();
    // The duration counts from first use, so elapsed time is added: 60 s wanted after 30 s of use
    // stores 90.
    useDuration = static_cast<float>(since.ticks() == 0 ? span.totalSeconds() : (span + since).totalSeconds());
}

TimeSpan KivoTimedInventoryItem::GetTimeSinceUse() const {
    if (NeverUsed(timeUsedUTC)) return TimeSpan::Zero;
    return KivoDateTime::UtcNow() - timeUsedUTC;
}

TimeSpan KivoTimedInventoryItem::GetTimeRemaining() const {
    // An unused item reports zero whatever its duration, so zero here does not mean expired.
    if (NeverUsed(timeUsedUTC)) return TimeSpan::Zero;
    float remaining = useDuration - static_cast<float>(GetTimeSinceUse().totalSeconds());
    if (remaining < 0) remaining = 0;
    return TimeSpan::FromMilliseconds(std::round(static_cast<double>(remaining) * 1000.0));
}

bool KivoTimedInventoryItem::HasItemExpired() const {
    double elapsed = GetTimeSinceUse().totalSeconds();
    // The first test keeps an unused item, whose elapsed time is zero, from expiring even with a
    // duration of 0.
    return elapsed > 0 && elapsed >= useDuration;
}

void KivoTimedInventoryItem::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetFloat("Duration", useDuration);
    writer.SetDateTime("TimeUsed", timeUsedUTC);
}

void KivoTimedInventoryItem::LoadMyData(KivoIStorageReader& reader) {
    useDuration = reader.GetFloat("Duration", 0);
    timeUsedUTC = reader.GetDateTime("TimeUsed", DateTime());
}
