/*
 * Works out where a timed event stands from its definition's dates and keeps that status moving
 * forward. SetTimedEventStatus stores what StatusForDay gives for today, and GetCountdownTimeSpan
 * relies on that stored status, so the status must be refreshed before a countdown is asked for.
 * The base class saves two flags but not the status, which starts at NotStarted in a new object.
 */
#include "liveops/timedevents/KivoTimedEventData.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"

void KivoTimedEventDataBase::LoadMyData(KivoIStorageReader& reader) {
    hasParticipatedInEvent = reader.GetBool(EVENT_HAS_PLAYER_PARTICIPATED, false);
    isActiveEvent = reader.GetBool(EVENT_IS_ACTIVE, false);
}

void KivoTimedEventDataBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(EVENT_HAS_PLAYER_PARTICIPATED, hasParticipatedInEvent);
    writer.SetBool(EVENT_IS_ACTIVE, isActiveEvent);
}

// With a start of 10 June, an end of 15 June and one day on either side, 9 June is BeforePlayable,
// 10 to 14 June are Playable, 15 and 16 June are AfterPlayable and 17 June is Elapsed. The end
// date itself is therefore not playable.
KivoTimedEventStatus KivoTimedEventDataBase::StatusForDay(const KivoITimedEventDefinition& definition, DateTime today) {
    const DateTime start = definition.GetStartDate();
    const DateTime end = definition.GetEndDate();
    // An unset date would otherwise compare as a very early day and could make the event look
    // Elapsed, a status that recomputing does not leave.
    if (today == DateTime() || start == DateTime() || end == DateTime()) return KivoTimedEventStatus::NotStarted;
    if (today < start)
        return today >= start.AddDays(-definition.GetEventBeforePlayableDayCount())
                   ? KivoTimedEventStatus::BeforePlayable
                   : KivoTimedEventStatus::NotStarted;
    if (today < end) return KivoTimedEventStatus::Playable;
    return today <= end.AddDays(definition.GetEventAfterPlayableDayCount()) ? KivoTimedEventStatus::AfterPlayable
                                                                            : KivoTimedEventStatus::Elapsed;
}

void KivoTimedEventDataBase::SetTimedEventStatus(int statusOverride) {
    if (statusOverride >= 0) {
        // An override skips the forward-only rule and may also move the status back, even out of
        // Elapsed.
        currentEventStatus = static_cast<KivoTimedEventStatus>(statusOverride);
        return;
    }
    if (currentEventStatus == KivoTimedEventStatus::Elapsed) return;
    const KivoITimedEventDefinition* definition = GetDefinition();
    if (!definition) return;
    // The time of day is dropped because StatusForDay compares whole days.
    KivoTimedEventStatus status = StatusForDay(*definition, KivoDateTime::Now().date());
    // Relies on the enum's values growing in the order of an event's life. If the dates are later
    // unset, StatusForDay gives NotStarted and the status reached so far stays.
    if (status >= currentEventStatus) currentEventStatus = status;
}

TimeSpan KivoTimedEventDataBase::GetCountdownTimeSpan(DateTime now) {
    // Counts to the start before play and to the end during it; other statuses have nothing to
    // wait for and give a zero span.
    switch (currentEventStatus) {
        case KivoTimedEventStatus::BeforePlayable:
            return KivoDateTime::RealTimeBetween(now, GetStartDate());
        case KivoTimedEventStatus::Playable:
            return KivoDateTime::RealTimeBetween(now, GetEndDate());
        default:
            return TimeSpan();
    }
}

DateTime KivoTimedEventDataBase::GetStartDate() const {
    const KivoITimedEventDefinition* definition = GetDefinition();
    return definition ? definition->GetStartDate() : DateTime();
}

DateTime KivoTimedEventDataBase::GetEndDate() const {
    const KivoITimedEventDefinition* definition = GetDefinition();
    return definition ? definition->GetEndDate() : DateTime();
}
