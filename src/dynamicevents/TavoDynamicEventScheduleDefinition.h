#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

/// One planned run of an event: which definition, from when to when (local time).
template <class EventDefinition>
struct ScheduledEventOccurrence {
    Shared<EventDefinition> eventDefinition;
    DateTime eventStartDate;
    DateTime eventEndDate;
};

/// Which event runs when, as a content asset. All times are the server's time in the device's zone.
/// Each event type derives its own schedule and registers its fields in its REFLECT block.
template <class EventDefinition>
class TavoDynamicEventScheduleDefinitionBase : public DataAsset {
  public:
    using Definition = EventDefinition;
    using Occurrence = ScheduledEventOccurrence<EventDefinition>;

    virtual Shared<EventDefinition> GetEventDefinitionById(std::string_view id) const = 0;
    /// The event that should be running at `now` and its window; null with default dates when none.
    virtual Shared<EventDefinition> AttemptToFindEventToBeActivated(DateTime now, DateTime& start, DateTime& end) = 0;
    virtual std::vector<Occurrence> GetUpcomingEvents(DateTime now) = 0;
    virtual void GetStartAndEndDatesOfNextEventInSchedule(DateTime now, DateTime& start, DateTime& end) = 0;
    virtual std::vector<Shared<EventDefinition>> GetAllEventDefinitions() const = 0;

    DateTime GetStartDateOfNextEvent(DateTime now) {
        DateTime start, end;
        GetStartAndEndDatesOfNextEventInSchedule(now, start, end);
        return start;
    }
    DateTime GetEndDateOfNextEvent(DateTime now) {
        DateTime start, end;
        GetStartAndEndDatesOfNextEventInSchedule(now, start, end);
        return end;
    }

  protected:
    static Shared<EventDefinition> MatchById(const Shared<EventDefinition>& definition, std::string_view id) {
        if (definition && definition->eventId == id) return definition;
        return {};
    }
};

/// Reset hours counted from `dailyResetHour` every `resetPeriodInHours` (below 1: once a day).
class DayEventSchedule : public KivoISaveable {
    CORVANE_STRUCT(DayEventSchedule)
  public:
    DayEventSchedule() = default;
    DayEventSchedule(int hour, int period) : dailyResetHour(hour), resetPeriodInHours(period) {}

    int dailyResetHour = 0;
    int resetPeriodInHours = 0;

    void CopyGivenSchedule(const DayEventSchedule& other) {
        dailyResetHour = other.dailyResetHour;
        resetPeriodInHours = other.resetPeriodInHours;
    }
    /// The day's reset hours, ascending.
    std::vector<int> GetDailyResetHours() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

/// The state and arithmetic of the daily schedule, apart from the event it runs.
class TavoDynamicEventScheduleDefinitionDailyCore : public KivoISaveable {
  public:
    static constexpr int HOURS_IN_DAY = 24;
    static constexpr std::string_view SCHEDULE_CHANGE_HANDOFF_DATE = "OLD_SCHEDULE_HANDOFF_DATE_KEY";
    static constexpr std::string_view CURRENT_SCHEDULE_SAVE_LOAD_PREFIX = "CURRENT_";
    static constexpr std::string_view OLD_SCHEDULE_SAVE_LOAD_PREFIX = "OLD_";

    DayEventSchedule originalSchedule;
    DayEventSchedule currentSchedule;
    DayEventSchedule oldSchedule;
    /// When the current schedule takes over; MinValue while no change is pending.
    DateTime scheduleChangeHandoffDate = DateTime::MinValue;

    void ChangeCurrentSchedule(DateTime now, int argDailyResetHour, int argResetPeriodInHours);
    void ChangeCurrentSchedule(DateTime now, const DayEventSchedule& schedule);
    void ResetCurrentScheduleToOriginalValues(DateTime now);

    /// The reset at or before `now` and the one after it. Completes a change whose handoff has passed.
    void GetNextAndLastResetTimes(DateTime now, DateTime& previousReset, DateTime& nextReset);
    /// The window that begins at the next reset after `now`.
    void GetNextWindow(DateTime now, DateTime& start, DateTime& end);

    static std::vector<int> GetCompositeDailyResetHours(int handoffHour, const DayEventSchedule& oldOne,
                                                        const DayEventSchedule& newOne);
    void TryClearExpiredScheduleChangeData(DateTime time);

    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Completes a pending change against the current time once it has passed.
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    struct Days {
        std::vector<int> yesterday, today, tomorrow;
    };
    Days GetRelevantResetTimes(DateTime now) const;
};

/// One event repeated in windows between the day's reset hours.
template <class EventDefinition>
class TavoDynamicEventScheduleDefinitionDaily : public TavoDynamicEventScheduleDefinitionBase<EventDefinition>,
                                                public TavoDynamicEventScheduleDefinitionDailyCore {
  public:
    using Occurrence = ScheduledEventOccurrence<EventDefinition>;

    Shared<EventDefinition> eventDefinition;

    Shared<EventDefinition> GetEventDefinitionById(std::string_view id) const override {
        return this->MatchById(eventDefinition, id);
    }
    Shared<EventDefinition> AttemptToFindEventToBeActivated(DateTime now, DateTime& start, DateTime& end) override {
        GetNextAndLastResetTimes(now, start, end);
        return eventDefinition;
    }
    std::vector<Occurrence> GetUpcomingEvents(DateTime now) override {
        Occurrence next{eventDefinition, {}, {}};
        GetNextWindow(now, next.eventStartDate, next.eventEndDate);
        return {next};
    }
    void GetStartAndEndDatesOfNextEventInSchedule(DateTime now, DateTime& start, DateTime& end) override {
        GetNextWindow(now, start, end);
    }
    std::vector<Shared<EventDefinition>> GetAllEventDefinitions() const override { return {eventDefinition}; }
};

/// Start and end weekdays of a weekly window; the end day is not part of it.
class DaySingleEventSchedule {
    CORVANE_STRUCT(DaySingleEventSchedule)
  public:
    DayOfWeek startDay = DayOfWeek::Sunday;
    DayOfWeek endDay = DayOfWeek::Sunday;

    DayOfWeek StartDay() const { return startDay; }
    DayOfWeek EndDay() const { return endDay; }
};

/// The arithmetic of the weekly schedule, apart from the event it runs.
class TavoDynamicEventScheduleDefinitionSingularDayCore {
  public:
    DaySingleEventSchedule schedule;

    bool IsDayWithinSchedule(DayOfWeek weekday) const;
    DateTime GetStartDateForEventTimeWithinSchedule(DateTime time) const;
    DateTime GetEndDateForEventTimeWithinSchedule(DateTime time) const;
    DateTime GetNextUpcomingStartDateForSchedule(DateTime time) const;

    /// The window holding `now`, when `now` falls within the schedule.
    bool TryGetCurrentWindow(DateTime now, DateTime& start, DateTime& end) const;
    void GetNextWindow(DateTime now, DateTime& start, DateTime& end) const;
};

/// One event run once a week from the start weekday up to the end weekday.
template <class EventDefinition>
class TavoDynamicEventScheduleDefinitionSingularDay : public TavoDynamicEventScheduleDefinitionBase<EventDefinition>,
                                                      public TavoDynamicEventScheduleDefinitionSingularDayCore {
  public:
    using Occurrence = ScheduledEventOccurrence<EventDefinition>;

    Shared<EventDefinition> eventDefinition;

    Shared<EventDefinition> GetEventDefinitionById(std::string_view id) const override {
        return this->MatchById(eventDefinition, id);
    }
    Shared<EventDefinition> AttemptToFindEventToBeActivated(DateTime now, DateTime& start, DateTime& end) override {
        if (TryGetCurrentWindow(now, start, end)) return eventDefinition;
        start = DateTime();
        end = DateTime();
        return {};
    }
    std::vector<Occurrence> GetUpcomingEvents(DateTime now) override {
        Occurrence next{eventDefinition, {}, {}};
        GetNextWindow(now, next.eventStartDate, next.eventEndDate);
        return {next};
    }
    void GetStartAndEndDatesOfNextEventInSchedule(DateTime now, DateTime& start, DateTime& end) override {
        auto upcoming = GetUpcomingEvents(now);
        start = upcoming.empty() ? DateTime() : upcoming.front().eventStartDate;
        end = upcoming.empty() ? DateTime() : upcoming.front().eventEndDate;
    }
    std::vector<Shared<EventDefinition>> GetAllEventDefinitions() const override { return {eventDefinition}; }
};
