#pragma once
#include <string>
#include <vector>

#include "core/time/KivoDayMonth.h"
#include "engine/base/Shared.h"

class DateTime;

/// A yearly stretch of days, both ends included, that may cross the year end and may have holes
/// (embedded periods) cut out of it.
class KivoEventPeriod {
    CORVANE_STRUCT(KivoEventPeriod)
  public:
    KivoEventPeriod() = default;
    KivoEventPeriod(int startMonth, int startDay, int endMonth, int endDay)
        : startDate(startDay, startMonth), endDate(endDay, endMonth) {}

    std::string title;
    int yearLastHandled = 0;
    KivoDayMonth startDate;
    KivoDayMonth endDate;

    /// A copy of the holes.
    std::vector<Shared<KivoEventPeriod>> embeddedPeriods() const { return embeddedPeriods_; }
    /// Cuts a hole. A period that is this one, or that already holds this one among its own
    /// holes at any depth, is refused (false): a cycle would make every lookup endless.
    bool AddEmbeddedPeriod(const Shared<KivoEventPeriod>& period);
    bool EmbedsPeriod(const KivoEventPeriod& period) const;

    bool ContainsDayMonth(const KivoDayMonth& dayMonth, bool ignoreEmbeddedPeriods = false) const;
    bool ContainsDate(const DateTime& date, bool ignoreEmbeddedPeriods = false) const;
    /// Holds both the other's first and last day, holes counted.
    bool ContainsEventPeriod(const KivoEventPeriod& period) const;
    /// The year in which the stretch holding the date began; 1 when the date lies outside.
    int GetStartYearForDate(const DateTime& date) const;

  private:
    std::vector<Shared<KivoEventPeriod>> embeddedPeriods_;
};
