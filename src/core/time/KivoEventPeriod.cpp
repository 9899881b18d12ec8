/*
 * Decides whether a day falls in a yearly period by comparing order numbers, which leave the year
 * out. Embedded periods are asked first and take their days away. The recursion through them ends
 * because AddEmbeddedPeriod refuses cycles.
 */
#include "core/time/KivoEventPeriod.h"

#include "engine/base/DateTime.h"
#include "engine/scene/Reflect.h"

REFLECT_STRUCT(KivoDayMonth) {
    r.Field("day", &KivoDayMonth::day);
    r.Field("month", &KivoDayMonth::month);
}

REFLECT_STRUCT(KivoEventPeriod) {
    r.Field("title", &KivoEventPeriod::title);
    r.Field("yearLastHandled", &KivoEventPeriod::yearLastHandled);
    r.Field("startDate", &KivoEventPeriod::startDate);
    r.Field("endDate", &KivoEventPeriod::endDate);
}

KivoDayMonth::KivoDayMonth(const DateTime& date) : day(date.day()), month(date.month()) {}

bool KivoEventPeriod::EmbedsPeriod(const KivoEventPeriod& period) const {
    for (const auto& hole : embeddedPeriods_) {
        if (hole.get() == &period || hole->EmbedsPeriod(period)) return true;
    }
    return false;
}

bool KivoEventPeriod::AddEmbeddedPeriod(const Shared<KivoEventPeriod>& period) {
    // Compares identity, not dates: another period with equal dates is accepted, and so is the
    // same hole twice.
    if (!period || period.get() == this || period->EmbedsPeriod(*this)) return false;
    embeddedPeriods_.push_back(period);
    return true;
}

bool KivoEventPeriod::ContainsDayMonth(const KivoDayMonth& dayMonth, bool ignoreEmbeddedPeriods) const {
    if (!ignoreEmbeddedPeriods) {
        for (const auto& hole : embeddedPeriods_) {
            // The hole is asked with its own holes counted, so a day cut out of the hole belongs
            // to this period again.
            if (hole->ContainsDayMonth(dayMonth, false)) return false;
        }
    }
    int s = startDate.OrderNumber(), e = endDate.OrderNumber(), n = dayMonth.OrderNumber();
    if (e >= s) return s <= n && n <= e;
    // The period crosses the year end. From 20 December (404) to 6 January (38), 31 December (415)
    // and 1 January (33) are inside, 1 March (97) is not.
    return n <= e || n >= s;
}

bool KivoEventPeriod::ContainsDate(const DateTime& date, bool ignoreEmbeddedPeriods) const {
    return ContainsDayMonth(KivoDayMonth(date), ignoreEmbeddedPeriods);
}

// Tests just the two end days; a hole lying between them does not change the answer.
bool KivoEventPeriod::ContainsEventPeriod(const KivoEventPeriod& period) const {
    return ContainsDayMonth(period.startDate) && ContainsDayMonth(period.endDate);
}

// For 20 December to 6 January, 3 January 2025 gives 2024, as does 24 December 2024. A day in a
// hole counts as outside and gives 1.
int KivoEventPeriod::GetStartYearForDate(const DateTime& date) const {
    if (!ContainsDate(date)) return 1;
    int year = date.year();
    // A period crossing the year end may end in its start month: its days up to the end day
    // belong to the stretch that began the year before, which the month alone cannot tell.
    if (endDate.OrderNumber() < startDate.OrderNumber() && KivoDayMonth(date).OrderNumber() <= endDate.OrderNumber())
        --year;
    return year;
}
