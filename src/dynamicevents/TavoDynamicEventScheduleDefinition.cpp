/*
 * Computes when events run, either from reset hours within a day or from a pair of weekdays. The
 * daily part lists the reset hours of yesterday, today and tomorrow and finds the resets on each
 * side of a moment. A changed schedule waits for a handoff date, and until then both the old and
 * the current hours are needed. Asking for reset times may complete such a change, so those calls
 * alter state. The weekly part changes no state and works in whole days.
 */
#include "dynamicevents/TavoDynamicEventScheduleDefinition.h"

#include <stdexcept>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "engine/base/Clock.h"
#include "engine/scene/Reflect.h"

namespace {

constexpr std::string_view kDailyResetHourKey = "DAILY_RESET_HOUR";
constexpr std::string_view kResetPeriodKey = "RESET_PERIOD_IN_HOURS";

/// The given day at a whole hour; an hour outside the day fails as any bad date does.
DateTime AtHour(DateTime day, int hour) { return DateTime(day.year(), day.month(), day.day(), hour, 0, 0, day.kind()); }

DateTime Midnight(DateTime day) { return DateTime::SpecifyKind(day.date(), day.kind()); }

const std::vector<int>& NonEmpty(const std::vector<int>& hours) {
    // A schedule whose first hour lies past the day has no reset at all; refuse it rather than read past the list.
    if (hours.empty()) throw std::out_of_range("schedule has no reset hour within the day");
    return hours;
}

}  // namespace

REFLECT_STRUCT(DayEventSchedule) {
    r.Field("dailyResetHour", &DayEventSchedule::dailyResetHour);
    r.Field("resetPeriodInHours", &DayEventSchedule::resetPeriodInHours);
}

REFLECT_STRUCT(DaySingleEventSchedule) {
    r.Field("startDay", &DaySingleEventSchedule::startDay);
    r.Field("endDay", &DaySingleEventSchedule::endDay);
}

std::vector<int> DayEventSchedule::GetDailyResetHours() const {
    // A period of 0 would divide by zero below and a negative one would never end the loop.
    if (resetPeriodInHours < 1) return {dailyResetHour};
    std::vector<int> hours;
    // The remainder moves the given hour back to the day's first reset: hour 20 with period 6
    // gives 2, 8, 14, 20. The list starts afresh each day, so a period that does not divide 24
    // leaves an uneven gap over midnight.
    for (int hour = dailyResetHour % resetPeriodInHours;
         hour < TavoDynamicEventScheduleDefinitionDailyCore::HOURS_IN_DAY; hour += resetPeriodInHours)
        hours.push_back(hour);
    return hours;
}

void DayEventSchedule::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(kDailyResetHourKey, dailyResetHour);
    writer.SetInt(kResetPeriodKey, resetPeriodInHours);
}

void DayEventSchedule::LoadMyData(KivoIStorageReader& reader) {
    // A negative hour marks a schedule that was not in storage; the daily core tests for it after
    // loading.
    dailyResetHour = reader.GetInt(kDailyResetHourKey, -1);
    resetPeriodInHours = reader.GetInt(kResetPeriodKey, -1);
}

void TavoDynamicEventScheduleDefinitionDailyCore::ChangeCurrentSchedule(DateTime now, int argDailyResetHour,
                                                                        int argResetPeriodInHours) {
    ChangeCurrentSchedule(now, DayEventSchedule(argDailyResetHour, argResetPeriodInHours));
}

void TavoDynamicEventScheduleDefinitionDailyCore::ChangeCurrentSchedule(DateTime now,
                                                                        const DayEventSchedule& schedule) {
    // The running window keeps its planned end: the new hours take over from the next reset.
    DateTime previous, next;
    // The running window's end depends on the schedules overwritten below, so it is worked out
    // first.
    GetNextAndLastResetTimes(now, previous, next);
    oldSchedule.CopyGivenSchedule(currentSchedule);
    currentSchedule.CopyGivenSchedule(schedule);
    scheduleChangeHandoffDate = next;
}

void TavoDynamicEventScheduleDefinitionDailyCore::ResetCurrentScheduleToOriginalValues(DateTime now) {
    ChangeCurrentSchedule(now, originalSchedule);
}

std::vector<int> TavoDynamicEventScheduleDefinitionDailyCore::GetCompositeDailyResetHours(
    int handoffHour, const DayEventSchedule& oldOne, const DayEventSchedule& newOne) {
    // The handoff is itself a reset: the window running when the change came ends there. Most often it
    // is one of the old hours, but after a second change the old hours are the ones that never took
    // over, and both lists may then lack a reset on that side of it.
    std::vector<int> hours;
    for (int hour : oldOne.GetDailyResetHours())
        if (hour < handoffHour) hours.push_back(hour);
    // Strict comparisons on both sides keep the handoff hour from appearing twice, and the list
    // stays ascending: old 0, 6, 12, 18 and new 3, 9, 15, 21 with a handoff at 12 give 0, 6, 12,
    // 15, 21.
    hours.push_back(handoffHour);
    for (int hour : newOne.GetDailyResetHours())
        if (hour > handoffHour) hours.push_back(hour);
    return hours;
}

void TavoDynamicEventScheduleDefinitionDailyCore::TryClearExpiredScheduleChangeData(DateTime time) {
    // Strictly later, so that a query at the handoff itself still sees the mixed day.
    // GetNextWindow makes that query when the next reset is the handoff.
    if (scheduleChangeHandoffDate != DateTime::MinValue && time > scheduleChangeHandoffDate) {
        scheduleChangeHandoffDate = DateTime::MinValue;
        oldSchedule.CopyGivenSchedule(currentSchedule);
    }
}

TavoDynamicEventScheduleDefinitionDailyCore::Days TavoDynamicEventScheduleDefinitionDailyCore::GetRelevantResetTimes(
    DateTime now) const {
    auto oldHours = oldSchedule.GetDailyResetHours();
    auto currentHours = currentSchedule.GetDailyResetHours();
    auto composite = GetCompositeDailyResetHours(scheduleChangeHandoffDate.hour(), oldSchedule, currentSchedule);
    // Only the day of the month is compared: the handoff is never more than a day away.
    int day = now.day();
    // The mixed list goes to whichever of the three days holds the handoff, with old hours before
    // it and current hours after it.
    if (day == scheduleChangeHandoffDate.AddDays(-1).day()) return {oldHours, oldHours, composite};
    if (day == scheduleChangeHandoffDate.day()) return {oldHours, composite, currentHours};
    if (day == scheduleChangeHandoffDate.AddDays(1).day()) return {composite, currentHours, currentHours};
    if (now < scheduleChangeHandoffDate) return {oldHours, oldHours, oldHours};
    return {currentHours, currentHours, currentHours};
}

void TavoDynamicEventScheduleDefinitionDailyCore::GetNextAndLastResetTimes(DateTime now, DateTime& previousReset,
                                                                           DateTime& nextReset) {
    previousReset = DateTime();
    nextReset = DateTime();
    TryClearExpiredScheduleChangeData(now);
    Days days;
    if (scheduleChangeHandoffDate != DateTime::MinValue) {
        days = GetRelevantResetTimes(now);
    } else {
        auto hours = currentSchedule.GetDailyResetHours();
        days = {hours, hours, hours};
    }
    const auto& yesterday = NonEmpty(days.yesterday);
    const auto& today = NonEmpty(days.today);
    const auto& tomorrow = NonEmpty(days.tomorrow);

    int hour = now.hour();
    // Resets fall on whole hours, so comparing the hour is enough, and a moment within a reset
    // hour counts as after that reset. With hours 2, 8, 14, 20, the time 21:15 lies between 20:00
    // today and 02:00 tomorrow, and 01:30 between 20:00 yesterday and 02:00 today.
    if (hour >= today.back()) {
        previousReset = AtHour(now, today.back());
        nextReset = AtHour(now, tomorrow.front()).AddDays(1);
    } else if (hour < today.front()) {
        previousReset = AtHour(now, yesterday.back()).AddDays(-1);
        nextReset = AtHour(now, today.front());
    } else {
        // A list of one hour never gets here, since its front is also its back.
        for (size_t i = today.size() - 1; i > 0; --i) {
            if (today[i - 1] <= hour && hour < today[i]) {
                previousReset = AtHour(now, today[i - 1]);
                nextReset = AtHour(now, today[i]);
                break;
            }
        }
    }
}

void TavoDynamicEventScheduleDefinitionDailyCore::GetNextWindow(DateTime now, DateTime& start, DateTime& end) {
    DateTime previous, next;
    GetNextAndLastResetTimes(now, previous, next);
    // A reset belongs to the window it opens, so asking at the next reset yields that reset as the
    // start: from 09:00 with hours 2, 8, 14, 20 the result is 14:00 to 20:00.
    GetNextAndLastResetTimes(next, start, end);
}

void TavoDynamicEventScheduleDefinitionDailyCore::SaveMyData(KivoIStorageWriter& writer) {
    writer.SaveMyDataWithPrefix(currentSchedule, CURRENT_SCHEDULE_SAVE_LOAD_PREFIX);
    writer.SaveMyDataWithPrefix(oldSchedule, OLD_SCHEDULE_SAVE_LOAD_PREFIX);
    writer.SetDateTime(SCHEDULE_CHANGE_HANDOFF_DATE, scheduleChangeHandoffDate);
}

void TavoDynamicEventScheduleDefinitionDailyCore::LoadMyData(KivoIStorageReader& reader) {
    reader.LoadMyDataWithPrefix(currentSchedule, CURRENT_SCHEDULE_SAVE_LOAD_PREFIX);
    reader.LoadMyDataWithPrefix(oldSchedule, OLD_SCHEDULE_SAVE_LOAD_PREFIX);
    scheduleChangeHandoffDate = reader.GetDateTime(SCHEDULE_CHANGE_HANDOFF_DATE, DateTime::MinValue);
    // Must precede the clearing step, which may copy the current schedule, with its negative hour,
    // into the old one.
    if (currentSchedule.dailyResetHour < 0) currentSchedule.CopyGivenSchedule(originalSchedule);
    TryClearExpiredScheduleChangeData(TavoDynamicEventCollectionConfiguration::CurrentServerTime());
}

bool TavoDynamicEventScheduleDefinitionSingularDayCore::IsDayWithinSchedule(DayOfWeek weekday) const {
    int day = static_cast<int>(weekday);
    int start = static_cast<int>(schedule.StartDay());
    int end = static_cast<int>(schedule.EndDay());
    // The window wraps past the end of the week: start 5 and end 1 accept days 5, 6 and 0. Equal
    // days reach the last return and match no day.
    if (end < start) return day >= start || day < end;
    return start <= day && day < end;
}

DateTime TavoDynamicEventScheduleDefinitionSingularDayCore::GetStartDateForEventTimeWithinSchedule(
    DateTime time) const {
    int day = static_cast<int>(time.dayOfWeek());
    int start = static_cast<int>(schedule.StartDay());
    // Zero on the start day itself; start 5 on day 0 gives 7 - 5 = 2 days back.
    int back = start <= day ? day - start : 7 - (start - day);
    return Midnight(time).AddDays(-back);
}

DateTime TavoDynamicEventScheduleDefinitionSingularDayCore::GetEndDateForEventTimeWithinSchedule(DateTime time) const {
    int day = static_cast<int>(time.dayOfWeek());
    int end = static_cast<int>(schedule.EndDay());
    // The end day yields 7 rather than 0, as it lies outside the window. With end 1, day 6 gives 7
    // - 5 = 2.
    int forward = end > day ? end - day : 7 - (day - end);
    return Midnight(time).AddDays(forward);
}

DateTime TavoDynamicEventScheduleDefinitionSingularDayCore::GetNextUpcomingStartDateForSchedule(DateTime time) const {
    // Adding 7 keeps the remainder from going negative: start 1 on day 3 gives 5. On the start day
    // this week's start has already passed, so the next is a full week off.
    int k = (static_cast<int>(schedule.StartDay()) - static_cast<int>(time.dayOfWeek()) + 7) % 7;
    return Midnight(time).AddDays(k == 0 ? 7 : k);
}

bool TavoDynamicEventScheduleDefinitionSingularDayCore::TryGetCurrentWindow(DateTime now, DateTime& start,
                                                                            DateTime& end) const {
    // On false the two dates are left as they were, and the caller has to set them.
    if (!IsDayWithinSchedule(now.dayOfWeek())) return false;
    start = GetStartDateForEventTimeWithinSchedule(now);
    end = GetEndDateForEventTimeWithinSchedule(now);
    return true;
}

void TavoDynamicEventScheduleDefinitionSingularDayCore::GetNextWindow(DateTime now, DateTime& start,
                                                                      DateTime& end) const {
    start = GetNextUpcomingStartDateForSchedule(now);
    // Measured from the new start, because from now it could give the end of the window already
    // running.
    end = GetEndDateForEventTimeWithinSchedule(start);
}
