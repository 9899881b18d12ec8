#include <gtest/gtest.h>

#include "core/time/KivoEventPeriod.h"
#include "engine/base/DateTime.h"

namespace {

// A period that crosses the year end may start and end in the same month: its days before the
// end day belong to the stretch that began the year before, its days from the start day on to
// the one beginning this year.
TEST(EventPeriodStartYear, APeriodEndingInItsOwnStartMonthCountsTheStretchFromItsStartDay) {
    struct Case {
        KivoEventPeriod period;
        DateTime date;
        int year;
    };
    const Case cases[] = {
        {KivoEventPeriod(1, 20, 1, 10), DateTime(2026, 1, 5), 2025},
        {KivoEventPeriod(1, 20, 1, 10), DateTime(2026, 1, 10), 2025},
        {KivoEventPeriod(1, 20, 1, 10), DateTime(2026, 1, 20), 2026},
        {KivoEventPeriod(1, 20, 1, 10), DateTime(2025, 6, 1), 2025},
        {KivoEventPeriod(1, 20, 1, 10), DateTime(2026, 1, 15), 1},
        {KivoEventPeriod(12, 15, 1, 5), DateTime(2025, 1, 3), 2024},
        {KivoEventPeriod(12, 15, 1, 5), DateTime(2024, 12, 20), 2024},
        {KivoEventPeriod(3, 1, 3, 31), DateTime(2024, 3, 1), 2024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.period.GetStartYearForDate(c.date), c.year) << c.date.month() << "/" << c.date.day();
}

}  // namespace
