/*
 * Describes a timed event by its id, its two dates and the day counts around them. The event data
 * reads these through the interface to derive a status, so it needs no knowledge of the concrete
 * type.
 */
#pragma once
#include <string>

#include "engine/base/DateTime.h"

/// What every timed event's definition answers.
class KivoITimedEventDefinition {
  public:
    // Virtual so that a definition can be deleted through a pointer to the interface.
    virtual ~KivoITimedEventDefinition() = default;
    virtual std::string GetInternalName() const = 0;
    virtual DateTime GetStartDate() const = 0;
    virtual void SetStartDate(DateTime date) = 0;
    virtual DateTime GetEndDate() const = 0;
    virtual void SetEndDate(DateTime date) = 0;
    virtual int GetEventBeforePlayableDayCount() const = 0;
    virtual int GetEventAfterPlayableDayCount() const = 0;
};

/// An event between two dates, with a few playable days around them. A zero date is unset.
class KivoTimedEventDefinition : public KivoITimedEventDefinition {
  public:
    std::string eventId;
    // Days before the start that count as BeforePlayable; with 0 the status goes from NotStarted
    // straight to Playable.
    int eventBeforePlayableDayCount = 1;
    int eventAfterPlayableDayCount = 1;
    DateTime startDate;
    // The first day no longer playable. It must be later than startDate, or no day comes out as
    // Playable.
    DateTime endDate;

    std::string GetInternalName() const final { return eventId; }
    DateTime GetStartDate() const final { return startDate; }
    void SetStartDate(DateTime date) final { startDate = date; }
    DateTime GetEndDate() const final { return endDate; }
    void SetEndDate(DateTime date) final { endDate = date; }
    int GetEventBeforePlayableDayCount() const final { return eventBeforePlayableDayCount; }
    int GetEventAfterPlayableDayCount() const final { return eventAfterPlayableDayCount; }
};
