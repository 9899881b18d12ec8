/*
 * Converts between dates and their other forms (timestamps, text, compact integers) and does the
 * calendar arithmetic on months, weeks and weekdays. Timestamps are counted from a UTC start and
 * handed back in local time. Text meant for the user follows the culture chosen in the game, or
 * the current culture when none is set. Parsing logs its failures and returns DateTime::MinValue
 * instead of throwing.
 */
#include <cmath>

#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DateTimeExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
const DateTime REFERENCE_DATE(2001, 1, 1, DateTimeKind::Utc);

const Culture& LocalizationCulture() {
    const Culture* culture = KivoLocalization::currentCulture();
    return culture ? *culture : Culture::Current();
}
}  // namespace

DateTime KivoUtil::DateFromUnixTimestamp(double seconds) {
    return DateTimeExtensions::EPOCH_TIME.AddSeconds(seconds).ToLocalTime();
}

DateTime KivoUtil::DateFromJavaTimestamp(int64_t milliseconds) {
    return DateTimeExtensions::EPOCH_TIME.AddSeconds(static_cast<double>(milliseconds) / 1000.0).ToLocalTime();
}

DateTime KivoUtil::DateFromTimeIntervalSinceReferenceDate(double seconds) {
    return REFERENCE_DATE.AddSeconds(seconds).ToLocalTime();
}

// The order is month, day, year: "12/31/2024" split at '/' gives year 2024, month 12, day 31.
// Pieces after the third are ignored. Empty text gives MinValue without a log entry.
DateTime KivoUtil::DateFromMonthDayYearString(std::string_view text, char separator) {
    if (text.empty()) return DateTime::MinValue;
    try {
        std::vector<std::string> pieces = Str::Split(text, separator);
        if (pieces.size() < 3) throw FormatException("Index was outside the bounds of the array.");
        auto number = [](const std::string& piece) {
            auto v = ParseInt(piece, Culture::Current());
            if (!v) throw FormatException("Input string was not in a correct format.");
            return *v;
        };
        int year = number(pieces[2]), month = number(pieces[0]), day = number(pieces[1]);
        return DateTime(year, month, day);
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("Error parsing Date String: {0}", std::string(e.what()));
        return DateTime::MinValue;
    }
}

std::string KivoUtil::GetCultureAppropriateDateTimeString(const DateTime& date) {
    const Culture& culture = LocalizationCulture();
    if (Str::ToLowerInvariant(culture.name) == "en-us") return DateTimeExtensions::ToShortDateStringNoLeadingZero(date);
    return date.ToString("d", culture);
}

// Days are ignored, so 31 January and 1 February are one month apart. November 2023 to February
// 2024 is 12 + 2 - 11 = 3, and the order of the arguments doesn't matter.
int KivoUtil::GetMonthDifference(const DateTime& a, const DateTime& b) {
    return std::abs((b.year() - a.year()) * 12 + b.month() - a.month());
}

DateTime KivoUtil::GetFirstDayOfMonth(const DateTime& date) { return DateTime(date.year(), date.month(), 1); }

DateTime KivoUtil::GetFirstDayOfYear(const DateTime& date) { return DateTime(date.year(), 1, 1); }

DateTime KivoUtil::GetLastDayOfMonth(const DateTime& date) {
    return DateTime(date.year(), date.month(), DateTime::DaysInMonth(date.year(), date.month()));
}

DateTime KivoUtil::GetLastDayOfYear(const DateTime& date) { return DateTime(date.year(), 12, 31); }

// The result is strictly after the start: for the same weekday the sum is 0 + 7, a full week. From
// day 5 to day 1 it is 1 - 5 + 7 = 3 days.
DateTime KivoUtil::FindNextDayAfterDate(const DateTime& start, DayOfWeek day) {
    int d = static_cast<int>(start.dayOfWeek()), t = static_cast<int>(day);
    return start.AddDays(d < t ? t - d : t - d + 7);
}

DateTime KivoUtil::FindNextDayAfterToday(DayOfWeek day) { return FindNextDayAfterDate(KivoDateTime::Today(), day); }

DayOfWeek KivoUtil::GetDayOfWeekBefore(DayOfWeek day) {
    // Adding 6 steps back one day without going negative: day 0 becomes 6 and day 3 becomes 9 % 7
    // = 2.
    return static_cast<DayOfWeek>((static_cast<int>(day) + 6) % 7);
}

int KivoUtil::GetWeekOfYear(const DateTime& date, CalendarWeekRule rule, DayOfWeek firstDayOfWeek) {
    return WeekOfYear(date, rule, firstDayOfWeek);
}

int KivoUtil::GetTotalNumberOfWeeksInYear(int year, CalendarWeekRule rule, DayOfWeek firstDayOfWeek) {
    return GetWeekOfYear(DateTime(year, 12, 31), rule, firstDayOfWeek);
}

DateTime KivoUtil::GetStartDateForWeekOfYear(int week, int year) {
    DateTime j(year, 1, 1);
    // Week numbers outside 1 to 54 are pulled into that range, so week 0 gives the same date as
    // week 1.
    int w = std::clamp(week - 1, 0, 53);
    return j.AddDays(7 * w - static_cast<int>(j.dayOfWeek()) + 7);
}

// Packs the date as decimal digits, year first, so 9 March 2024 becomes 20240309 and later dates
// give larger numbers.
int KivoUtil::ConvertDateToInt(const DateTime& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

DateTime KivoUtil::ConvertIntToDate(int compactDate) {
    // Undoes ConvertDateToInt: 20240309 gives 2024, then 309 / 100 = 3, then 9.
    return DateTime(compactDate / 10000, (compactDate % 10000) / 100, compactDate % 100);
}

int KivoUtil::GetNumberOfDaysFromSeconds(int seconds, bool roundToNearest) {
    float days = static_cast<float>(seconds) / static_cast<float>(NUM_SECONDS_IN_DAY);
    // In the default rounding mode nearbyint sends exact halves to the even number, so 1.5 and 2.5
    // days both give 2. The cast alone drops the fraction.
    return roundToNearest ? static_cast<int>(std::nearbyint(days)) : static_cast<int>(days);
}

std::string KivoUtil::GetUserFriendlyTimeString(int seconds, const Culture* culture) {
    const Culture& c = culture ? *culture : LocalizationCulture();
    // The hours appear only from a full hour on: 3725 seconds gives "1:02:05", while 65 gives
    // "1:05".
    if (seconds >= 3600 || seconds <= -3600)
        return Format("{0}:{1}:{2}", seconds / 3600, Format(c, "{0:00}", (seconds % 3600) / 60),
                      Format(c, "{0:00}", seconds % 60));
    return Format("{0}:{1}", seconds / 60, Format(c, "{0:00}", seconds % 60));
}
