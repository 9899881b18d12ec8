#pragma once
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class KivoIEventInstance;
class KivoIEventRewardsStatus;

/// The record kept of one finished occurrence of an event.
class KivoIEventArchive {
  public:
    virtual ~KivoIEventArchive() = default;
    virtual int eventDefinitionId() const = 0;
    virtual DateTime startTime() const = 0;
    virtual DateTime endTime() const = 0;
    virtual bool eventCompleted() const = 0;
    virtual Shared<KivoIEventRewardsStatus> rewardsStatus() const = 0;
    /// Copies the instance; throws InvalidCastException for an instance of another event type.
    virtual void SetData(const KivoIEventInstance& instance) = 0;
};

/// One event type's records of finished occurrences, as the reward collection reads them.
class KivoIEventArchiveCollection {
  public:
    virtual ~KivoIEventArchiveCollection() = default;
    /// A new list, in record order.
    virtual std::vector<Shared<KivoIEventArchive>> GetEventArchives() const = 0;
    /// The records that started in the date's calendar year.
    virtual std::vector<Shared<KivoIEventArchive>> GetEventArchivesForYear(const DateTime& date) const = 0;
    /// The records whose start and end enclose the date, both ends included.
    virtual std::vector<Shared<KivoIEventArchive>> GetEventArchivesForDate(const DateTime& date) const = 0;
    virtual int GetTotalNumCompletedEvents() const = 0;
    /// 1 January of the earliest record's year (or of the current time's), or now if earlier.
    virtual DateTime GetOldestViewableYear(const DateTime& currentTime) const = 0;
    virtual DateTime GetNewestViewableYear(const DateTime& currentTime) const = 0;
};
