/*
 * Subtracts twice: 23:00 to 01:00 gives two hours, but one day.
 */
#include "core/time/KivoTimeSpan.h"

KivoTimeSpan::KivoTimeSpan(const DateTime& start, const DateTime& end)
    : spanBetweenTimes(end - start), spanBetweenDates(end.date() - start.date()) {}
