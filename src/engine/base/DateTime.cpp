/*
 * Implements a date and time held as a tick count from 1 January of year 1 plus a kind (Utc, Local
 * or Unspecified), with calendar arithmetic, zone conversion, storage forms, formatting and
 * parsing. Calendar fields are not stored: Civil derives them from the ticks, and DateToTicks and
 * TimeToTicks go the other way. Formatting first expands a one-letter format into a pattern, then
 * walks the pattern. Parsing runs in two steps: a reader fills a Fields record from the text, then
 * Build checks the ranges and settles the kind. Zone offsets and the present time come from the
 * current Clock, so local conversions and texts without a full date depend on it.
 */
#include "engine/base/DateTime.h"

#include <cmath>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Culture.h"
#include "engine/base/Exception.h"

namespace {
constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
// Days before each month, indexed by month - 1. The thirteenth entry is the length of the year, so
// days[m] - days[m - 1] gives the length of month m for December too.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// Bound for AddScaled, in milliseconds. It keeps the later multiplication back to ticks within
// int64_t.
constexpr int64_t MaxMillis = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond + 1;

// Whole days from 1 January of year 1 to 1 January of the given year. Only completed years count,
// hence year - 1: year 5 gives 4 * 365 + 1 = 1461, the 1 being the leap day of year 4.
int64_t DaysToYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Throws on an impossible date, so parsers must test IsValid first. Example: 1 March 2024 is
// 738885 days to the year, plus 60 for January and February of a leap year, plus 1 - 1, which
// makes day 738945.
int64_t DateToTicks(int year, int month, int day) {
    if (!DateTime::IsValid(year, month, day))
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    const int* days = DateTime::IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return (DaysToYear(year) + days[month - 1] + day - 1) * TicksPerDay;
}

// Accepts 0..23, 0..59 and 0..59 only; hour 24 and a leap second 60 both throw.
int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

// The inverse of DateToTicks: peels off 400-year, 100-year, 4-year and 1-year blocks of days, then
// finds the month. dayOfYear counts from 1.
void Civil(int64_t ticks, int& year, int& month, int& day, int& dayOfYear) {
    int64_t n = ticks / TicksPerDay;
    int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = n / 36524;
    // The last day of a 400-year block divides out to a fifth century, because the fourth one is a
    // day longer. For 31 December 400, n is 146096 and 146096 / 36524 is 4; capping it at 3 keeps
    // the day in year 400 as day 366. The cap on y1 does the same for the last day of a leap year.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    n -= y1 * 365;
    dayOfYear = static_cast<int>(n) + 1;
    // The fourth year of a group is a leap year, unless it closes a century (y4 is 24) that is not
    // the fourth one. Year 100 thus takes the 365-day table and year 400 the 366-day one.
    const int* days = (y1 == 3 && (y4 != 24 || y100 == 3)) ? DaysToMonth366 : DaysToMonth365;
    // No month is longer than 31 days, so n / 32 never overshoots the month and the loop only has
    // to step forward. On 1 March of a leap year n is 60: the start is m = 2, and 60 >= days[2]
    // moves it to 3.
    int m = static_cast<int>(n >> 5) + 1;
    while (n >= days[m]) ++m;
    month = m;
    day = static_cast<int>(n - days[m - 1]) + 1;
}

// Takes a UTC moment. Passing a wall-clock time gives the wrong offset near a daylight-saving
// change.
TimeSpan LocalOffset(DateTime utc) { return Clock::current().UtcOffset(utc); }

// The UTC moment of a local wall-clock time: the offset is looked up at the moment itself, so that
// times next to a daylight-saving change come out right.
int64_t LocalToUtcTicks(int64_t local) {
    // The first lookup reads the local time as if it were UTC, which is near enough to get a
    // guess; the second lookup uses that guess. Example: the offset goes from -5 h to -4 h at
    // 07:00 UTC. Local 03:30 first finds -5 h and guesses 08:30 UTC, where the offset is -4 h, so
    // the result is 07:30 UTC. A negative input is looked up at 0 because the constructor rejects
    // negative ticks.
    int64_t guess = local - LocalOffset(DateTime(local < 0 ? 0 : local, DateTimeKind::Utc)).ticks();
    // An out-of-range guess cannot be made into a DateTime for the second lookup. It is returned
    // as it is, and ToUniversalTime clamps it.
    if (guess < 0 || guess > DateTime::MaxTicks) return guess;
    return local - LocalOffset(DateTime(guess, DateTimeKind::Utc)).ticks();
}

// digits is a minimum, never a cut: 123 padded to 2 stays "123". The minus sign is not counted, so
// -5 padded to 2 gives "-05".
void Pad(std::string& out, int64_t v, int digits) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (v < 0) out += '-';
    if (static_cast<int>(s.size()) < digits) out.append(static_cast<size_t>(digits) - s.size(), '0');
    out += s;
}

// Marked noreturn so that ExpandStandard can end its default case with it and return nothing.
[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }

// A format of exactly one character is a standard specifier and is replaced by its pattern; any
// other length is already a custom pattern and passes through. An unknown single character throws.
// invariantOnly tells the caller to ignore its culture, toUtc to convert the value first.
std::string ExpandStandard(std::string_view format, const Culture& c, bool& invariantOnly, bool& toUtc) {
    invariantOnly = false;
    toUtc = false;
    if (format.size() != 1) return std::string(format);
    switch (format[0]) {
        case 'd':
            return c.shortDatePattern;
        case 'D':
            return c.longDatePattern;
        case 'f':
            return c.longDatePattern + " " + c.shortTimePattern;
        case 'F':
            return c.longDatePattern + " " + c.longTimePattern;
        case 'g':
            return c.shortDatePattern + " " + c.shortTimePattern;
        case 'G':
            return c.shortDatePattern + " " + c.longTimePattern;
        case 'm':
        case 'M':
            return c.monthDayPattern;
        case 'o':
        case 'O':
            // Seven fraction digits hold every tick and K holds the kind, so the text loses
            // nothing. The separators are quoted because a bare ':' would be replaced by the
            // culture's own.
            invariantOnly = true;
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // GMT is literal text and toUtc stays false, so the fields are written as stored,
            // without conversion.
            invariantOnly = true;
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            invariantOnly = true;
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return c.shortTimePattern;
        case 'T':
            return c.longTimePattern;
        case 'u':
            invariantOnly = true;
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'U':
            toUtc = true;
            return c.longDatePattern + " " + c.longTimePattern;
        case 'y':
        case 'Y':
            return c.yearMonthPattern;
        default:
            BadFormat();
    }
}

// Length of the run of equal characters that starts at i, at least 1. Needs i < f.size().
size_t RunLength(std::string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

// n picks the form: 1 gives "+2", 2 gives "+02", 3 or more gives "+02:00". Parts of a minute are
// dropped.
void AppendOffset(std::string& out, TimeSpan offset, size_t n) {
    int64_t minutesTotal = offset.ticks() / TimeSpan::TicksPerMinute;
    // The sign is written from the total before the split. For -30 minutes the hour part is 0 and
    // could not carry it; this way the result is "-00:30".
    out += minutesTotal < 0 ? '-' : '+';
    if (minutesTotal < 0) minutesTotal = -minutesTotal;
    int64_t h = minutesTotal / 60, m = minutesTotal % 60;
    if (n == 1)
        out += std::to_string(h);
    else
        Pad(out, h, 2);
    if (n >= 3) {
        out += ':';
        Pad(out, m, 2);
    }
}

// Walks the pattern one run of equal letters at a time. n starts as the run length and ends as the
// number of pattern characters used up; cases that move i themselves leave with continue.
std::string FormatCustom(const DateTime& dt, std::string_view f, const Culture& c) {
    int year, month, day, doy;
    Civil(dt.ticks(), year, month, day, doy);
    int hour = dt.hour(), minute = dt.minute(), second = dt.second();
    int64_t fraction = dt.ticks() % TimeSpan::TicksPerSecond;
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        char ch = f[i];
        size_t n = RunLength(f, i);
        switch (ch) {
            case 'd':
                if (n == 1 || n == 2)
                    Pad(out, day, static_cast<int>(n));
                else if (n == 3)
                    out += c.abbreviatedDayNames[static_cast<int>(dt.dayOfWeek())];
                else
                    out += c.dayNames[static_cast<int>(dt.dayOfWeek())];
                break;
            case 'M':
                if (n <= 2)
                    Pad(out, month, static_cast<int>(n));
                else if (n == 3)
                    out += c.abbreviatedMonthNames[month - 1];
                else
                    out += c.monthNames[month - 1];
                break;
            case 'y':
                // One or two letters write the year within its century (2005 gives "5" or "05").
                // Longer runs pad the full year to the run length.
                if (n <= 2)
                    Pad(out, year % 100, static_cast<int>(n));
                else
                    Pad(out, year, static_cast<int>(n));
                break;
            case 'h':
                // Twelve-hour clock: 0 and 12 both show as 12, and 13 shows as 1.
                Pad(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1);
                // At most two letters are used up here; the rest of a longer run is handled as a
                // new specifier.
                n = n > 2 ? 2 : n;
                break;
            case 'H':
                Pad(out, hour, n >= 2 ? 2 : 1);
                n = n > 2 ? 2 : n;
                break;
            case 'm':
                Pad(out, minute, n >= 2 ? 2 : 1);
                n = n > 2 ? 2 : n;
                break;
            case 's':
                Pad(out, second, n >= 2 ? 2 : 1);
                n = n > 2 ? 2 : n;
                break;
            case 'f':
            case 'F': {
                if (n > 7) BadFormat();
                std::string digits;
                Pad(digits, fraction, 7);
                // Cuts, does not round. 0.9996 s under "fff" gives "999"; rounding up would have
                // to carry into seconds that are already written.
                digits.resize(n);
                // 'F' drops trailing zeros: under "s.FFF", 1.5 s gives "1.5" and 1 s gives "1".
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With nothing to show, a separator written just before goes too.
                    if (digits.empty() && !out.empty() && (out.back() == '.' || out.back() == ',')) out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                const std::string& d = hour < 12 ? c.amDesignator : c.pmDesignator;
                if (n == 1) {
                    if (!d.empty()) out += d[0];
                } else {
                    out += d;
                }
                break;
            }
            case 'g':
                out += "A.D.";
                break;
            case 'K':
                // An Unspecified value writes nothing, which lets the reader tell all three kinds
                // apart.
                if (dt.kind() == DateTimeKind::Utc)
                    out += 'Z';
                else if (dt.kind() == DateTimeKind::Local)
                    AppendOffset(out, LocalOffset(dt.ToUniversalTime()), 3);
                n = 1;
                break;
            case 'z':
                // Unlike 'K', this writes an offset for every kind: zero for Utc, and the local
                // offset for Unspecified as well, since ToUniversalTime treats that as local.
                AppendOffset(out, dt.kind() == DateTimeKind::Utc ? TimeSpan::Zero : LocalOffset(dt.ToUniversalTime()),
                             n > 3 ? 3 : n);
                break;
            case ':':
                out += c.timeSeparator;
                n = 1;
                break;
            case '/':
                out += c.dateSeparator;
                n = 1;
                break;
            case '\'':
            case '"': {
                size_t end = i + 1;
                std::string lit;
                // Copies up to the matching quote; the other kind of quote is plain text inside,
                // and a backslash takes the next character literally. A missing closing quote
                // throws.
                while (end < f.size() && f[end] != ch) {
                    if (f[end] == '\\' && end + 1 < f.size()) ++end;
                    lit += f[end++];
                }
                if (end >= f.size()) BadFormat();
                out += lit;
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= f.size()) BadFormat();
                out += f[i + 1];
                i += 2;
                continue;
            case '%':
                // '%' only makes a one-letter pattern two characters long, so that it is not taken
                // for a standard format: "d" is the short date, "%d" the day number. It must be
                // followed by something other than another '%'.
                if (i + 1 >= f.size() || f[i + 1] == '%') BadFormat();
                i += 1;
                continue;
            default:
                out += ch;
                n = 1;
                break;
        }
        i += n;
    }
    return out;
}

// ---- parsing

struct Fields {
    // -1 marks a date part that was not read. ParseExactFields fills such parts with defaults.
    // Time parts start at 0, so a date alone means midnight.
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;  // ticks
    int pm = -1;           // -1 none, 0 am, 1 pm
    // zoneIsZ tells "Z" from "+00:00". Both mean offset zero, but with RoundtripKind only the
    // first keeps the result in UTC.
    bool hasZone = false, zoneIsZ = false;
    // Local time minus UTC, so Build subtracts it.
    int64_t offsetTicks = 0;
};

// A reading position over text it does not own; the text must outlive it. accept and acceptText
// move only when they match, so callers can try alternatives in turn without rewinding.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool done() const { return i >= s.size(); }
    // Yields '\0' at the end, so callers can compare the next character without testing done()
    // first.
    char peek() const { return done() ? '\0' : s[i]; }
    // Commas count as spaces, which is how "March 7, 2024" gets past its comma.
    void skipSpaces() {
        while (!done() && (s[i] == ' ' || s[i] == '\t' || s[i] == ',')) ++i;
    }
    // Up to maxDigits digits; -1 when none.
    int64_t number(size_t maxDigits, size_t* count = nullptr) {
        // Stops after maxDigits even if more digits follow: four digits of "20240307" give 2024
        // and leave "0307". count reports how many were read, since the value alone cannot tell
        // "7" from "07".
        size_t start = i;
        int64_t v = 0;
        while (!done() && i - start < maxDigits && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
        if (count) *count = i - start;
        return i == start ? -1 : v;
    }
    bool accept(char c) {
        if (peek() == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool acceptText(std::string_view t, bool ignoreCase) {
        // Empty text counts as no match. Otherwise a culture with an empty AM designator would
        // match everywhere.
        if (t.empty() || s.size() - i < t.size()) return false;
        for (size_t k = 0; k < t.size(); ++k) {
            char a = s[i + k], b = t[k];
            if (ignoreCase) {
                // Folds ASCII letters only; other bytes must match exactly, even with ignoreCase.
                if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
                if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
            }
            if (a != b) return false;
        }
        i += t.size();
        return true;
    }
};

// Needs at least one digit and scales by the number of digits read: "5" becomes 5000000 ticks,
// half a second, and "123456789" becomes 1234567.
bool ParseFraction(Cursor& c, Fields& f) {
    size_t count = 0;
    size_t start = c.i;
    int64_t v = c.number(7, &count);
    if (v < 0) return false;
    while (!c.done() && c.peek() >= '0' && c.peek() <= '9') ++c.i;  // beyond 100 ns is dropped
    (void)start;
    for (size_t k = count; k < 7; ++k) v *= 10;
    f.fraction = v;
    return true;
}

// A missing zone is a success that leaves hasZone false; only a malformed offset fails. Build
// later relies on hasZone to choose between the written zone and the styles.
bool ParseZone(Cursor& c, Fields& f) {
    c.skipSpaces();
    if (c.accept('Z') || c.accept('z') || c.acceptText("GMT", true) || c.acceptText("UTC", true)) {
        f.hasZone = true;
        f.zoneIsZ = true;
        // "GMT+02:00" carries an offset after all.
        if (c.peek() != '+' && c.peek() != '-') return true;
        f.zoneIsZ = false;
    }
    if (c.peek() == '+' || c.peek() == '-') {
        bool negative = c.peek() == '-';
        ++c.i;
        size_t count = 0;
        // Reads up to four digits so that "+0530" comes in as one number, 530, and is split into 5
        // and 30. The test is on count, not on the value, because the leading zero is lost. "+5"
        // and "+05:30" take the other path.
        int64_t hh = c.number(4, &count);
        if (hh < 0) return false;
        int64_t mm = 0;
        if (count == 4) {
            mm = hh % 100;
            hh /= 100;
        } else if (c.accept(':')) {
            mm = c.number(2);
            if (mm < 0) return false;
        }
        if (hh > 14 || mm > 59) return false;
        f.hasZone = true;
        f.offsetTicks = (hh * TimeSpan::TicksPerHour + mm * TimeSpan::TicksPerMinute) * (negative ? -1 : 1);
    }
    return true;
}

// Hours and minutes are required; seconds, fraction and AM/PM are optional. Ranges are not checked
// here: "25:00" is read and then turned down by Build.
bool ParseTime(Cursor& c, Fields& f, const Culture& culture) {
    int64_t h = c.number(2);
    if (h < 0) return false;
    if (!c.accept(':') && !c.acceptText(culture.timeSeparator, false)) return false;
    int64_t m = c.number(2);
    if (m < 0) return false;
    f.hour = static_cast<int>(h);
    f.minute = static_cast<int>(m);
    if (c.accept(':') || c.acceptText(culture.timeSeparator, false)) {
        int64_t s = c.number(2);
        if (s < 0) return false;
        f.second = static_cast<int>(s);
        if (c.accept('.') || c.accept(',')) {
            if (!ParseFraction(c, f)) return false;
        }
    }
    c.skipSpaces();
    // The culture's own designators come first, then plain AM and PM, so English text is read
    // under any culture. Finding neither is no error and leaves pm at -1.
    for (auto* designators : {&culture.amDesignator, &culture.pmDesignator}) {
        if (!designators->empty() && c.acceptText(*designators, true)) {
            f.pm = designators == &culture.pmDesignator ? 1 : 0;
            break;
        }
    }
    if (f.pm < 0) {
        if (c.acceptText("AM", true))
            f.pm = 0;
        else if (c.acceptText("PM", true))
            f.pm = 1;
    }
    return true;
}

// Returns 1..12, or -1 with the position unmoved. In each language full names are tried before
// short ones; otherwise "March" would match "Mar" and leave "ch" behind. The invariant names serve
// as a fallback, and a dot after the name is taken along.
int MatchMonthName(Cursor& c, const Culture& culture) {
    for (auto* names : {&culture.monthNames, &culture.abbreviatedMonthNames, &Culture::Invariant().monthNames,
                        &Culture::Invariant().abbreviatedMonthNames}) {
        for (int m = 0; m < 12; ++m)
            if (c.acceptText((*names)[m], true)) {
                c.accept('.');
                return m + 1;
            }
    }
    return -1;
}

// A day name is passed over, not compared with the date. If none is there, nothing moves.
void SkipDayName(Cursor& c, const Culture& culture) {
    for (auto* names : {&culture.dayNames, &culture.abbreviatedDayNames, &Culture::Invariant().dayNames,
                        &Culture::Invariant().abbreviatedDayNames}) {
        for (auto& n : *names)
            if (c.acceptText(n, true)) {
                c.accept('.');
                c.skipSpaces();
                return;
            }
    }
}

// The order of day, month and year in the culture's short date pattern.
std::string DateOrder(const Culture& c) {
    // Keeps the first sight of each letter: "MM/dd/yyyy" gives "Mdy" and "dd.MM.yyyy" gives "dMy".
    // The result has exactly one each of d, M and y, which ParseLenient needs when it erases the
    // 'y' and indexes three places.
    std::string order;
    for (char ch : c.shortDatePattern) {
        char k = ch == 'd' ? 'd' : ch == 'M' ? 'M' : ch == 'y' ? 'y' : 0;
        if (k && order.find(k) == std::string::npos) order += k;
    }
    return order.size() == 3 ? order : "Mdy";
}

// Picks one of four shapes from the first number and the character after it: year first, three or
// two parts in the culture's order, a time alone, or a month name. A time and a zone may follow a
// date. Succeeds only if the whole text is used up.
bool ParseLenient(std::string_view text, const Culture& culture, Fields& f) {
    Cursor c{text};
    c.skipSpaces();
    SkipDayName(c, culture);
    size_t save = c.i;
    size_t count = 0;
    int64_t first = c.number(9, &count);
    bool dateDone = false;
    if (first >= 0 && count == 4 && (c.peek() == '-' || c.peek() == '/' || c.peek() == '.')) {
        // Year first (ISO and the like).
        char sep = c.peek();
        ++c.i;
        int64_t mo = c.number(2), d = -1;
        if (mo < 0) return false;
        if (c.accept(sep)) {
            d = c.number(2);
            if (d < 0) return false;
        } else {
            // A year and month alone mean the first of the month: "2024-03" is 1 March 2024.
            d = 1;
        }
        f.year = static_cast<int>(first), f.month = static_cast<int>(mo), f.day = static_cast<int>(d);
        dateDone = true;
    } else if (first >= 0 && (c.peek() == '/' || c.peek() == '-' || c.peek() == '.')) {
        char sep = c.peek();
        ++c.i;
        int64_t second = c.number(4), third = -1;
        if (second < 0) return false;
        size_t thirdCount = 0;
        // The second separator must be the same as the first for a third part to be read.
        if (c.accept(sep)) third = c.number(4, &thirdCount);
        std::string order = DateOrder(culture);
        int64_t parts[3] = {first, second, third};
        if (third < 0) {
            // Two parts: day and month in the culture's order, this year.
            order.erase(order.find('y'), 1);
            // The year goes last in both parts and order, whatever the culture's order was. With
            // "yMd", "3/7" is matched against "Mdy" and gives month 3, day 7.
            parts[2] = DateTime::Today().year();
            order += 'y';
        } else if (thirdCount <= 2 && order.back() == 'y') {
            // Two-digit years split at 50: 49 is 2049 and 50 is 1950.
            parts[2] = third + (third < 50 ? 2000 : 1900);
        }
        for (int k = 0; k < 3; ++k) {
            if (order[k] == 'd')
                f.day = static_cast<int>(parts[k]);
            else if (order[k] == 'M')
                f.month = static_cast<int>(parts[k]);
            else
                f.year = static_cast<int>(parts[k]);
        }
        dateDone = true;
    } else if (first >= 0 && c.peek() == ':') {
        // The hour was already read as the first number, so the position goes back for ParseTime
        // to read it again.
        c.i = save;  // a time alone: today
        DateTime today = DateTime::Today();
        f.year = today.year(), f.month = today.month(), f.day = today.day();
        if (!ParseTime(c, f, culture)) return false;
        if (!ParseZone(c, f)) return false;
        c.skipSpaces();
        return c.done();
    } else {
        // Month names: "7 March 2024", "March 7, 2024", "07 Mar 2024".
        c.i = save;
        // -1 here means the text starts with the month, and the day is then read after the name.
        // The optional dot allows "7. March 2024".
        int64_t d = c.number(2);
        c.skipSpaces();
        c.accept('.');
        c.skipSpaces();
        int m = MatchMonthName(c, culture);
        if (m < 0) return false;
        c.skipSpaces();
        if (d < 0) {
            d = c.number(2);
            if (d < 0) return false;
            c.skipSpaces();
        }
        int64_t y = c.number(4);
        if (y < 0) return false;
        f.year = static_cast<int>(y), f.month = m, f.day = static_cast<int>(d);
        dateDone = true;
    }
    if (!dateDone) return false;
    if (c.accept('T') || c.accept('t')) {
        if (!ParseTime(c, f, culture)) return false;
    } else {
        c.skipSpaces();
        // Only a digit can start a time here. Anything else, such as the "Z" in "2024-03-07 Z", is
        // left to ParseZone.
        if (!c.done() && c.peek() >= '0' && c.peek() <= '9') {
            if (!ParseTime(c, f, culture)) return false;
        }
    }
    if (!ParseZone(c, f)) return false;
    c.skipSpaces();
    return c.done();
}

// Walks pattern and text side by side and fails at the first mismatch. Spaces and tabs around the
// text are allowed. If a field occurs twice, the later one wins.
bool ParseExactFields(std::string_view text, std::string_view format, const Culture& culture, Fields& f) {
    Cursor c{text};
    while (!c.done() && (c.peek() == ' ' || c.peek() == '\t')) ++c.i;
    size_t i = 0;
    while (i < format.size()) {
        char ch = format[i];
        size_t n = RunLength(format, i);
        // Reads greedily up to maxDigits and gives -1 if fewer than minDigits were found: "dd"
        // needs two digits, "d" takes one or two.
        auto num = [&](size_t minDigits, size_t maxDigits) -> int64_t {
            size_t count = 0;
            int64_t v = c.number(maxDigits, &count);
            return count < minDigits ? -1 : v;
        };
        switch (ch) {
            case 'd':
                if (n <= 2) {
                    f.day = static_cast<int>(num(n, 2));
                    if (f.day < 0) return false;
                } else {
                    SkipDayName(c, culture);
                }
                break;
            case 'M':
                if (n <= 2) {
                    f.month = static_cast<int>(num(n, 2));
                } else {
                    f.month = MatchMonthName(c, culture);
                }
                if (f.month < 0) return false;
                break;
            case 'y': {
                // "yyyy" wants exactly four digits, "yyy" three or four. One or two letters read a
                // short year, split at 50 as in ParseLenient.
                int64_t y = n <= 2 ? num(n, 2) : num(n, n > 4 ? n : 4);
                if (y < 0) return false;
                if (n <= 2) y += y < 50 ? 2000 : 1900;
                f.year = static_cast<int>(y);
                break;
            }
            case 'h':
            case 'H':
                // 'h' and 'H' are read alike. The shift for PM waits until Build, so the
                // designator may stand before or after the hour.
                f.hour = static_cast<int>(num(n >= 2 ? 2 : 1, 2));
                if (f.hour < 0) return false;
                break;
            case 'm':
                f.minute = static_cast<int>(num(n >= 2 ? 2 : 1, 2));
                if (f.minute < 0) return false;
                break;
            case 's':
                f.second = static_cast<int>(num(n >= 2 ? 2 : 1, 2));
                if (f.second < 0) return false;
                break;
            case 'f':
            case 'F': {
                size_t count = 0;
                int64_t v = c.number(n, &count);
                // 'f' wants exactly n digits, while 'F' takes up to n, even none. Scaling by count
                // then turns "25" into 2500000 ticks.
                if (ch == 'f' && count != n) return false;
                if (v < 0) v = 0;
                for (size_t k = count; k < 7; ++k) v *= 10;
                f.fraction = v;
                break;
            }
            case 't':
                if (c.acceptText(culture.amDesignator, true) || c.acceptText("AM", true))
                    f.pm = 0;
                else if (c.acceptText(culture.pmDesignator, true) || c.acceptText("PM", true))
                    f.pm = 1;
                else
                    return false;
                break;
            case 'K':
            case 'z':
                // A text without a zone passes, which matches 'K' writing nothing for an
                // Unspecified value.
                if (!ParseZone(c, f)) return false;
                break;
            case ':':
                if (!c.acceptText(culture.timeSeparator, false) && !c.accept(':')) return false;
                n = 1;
                break;
            case '/':
                if (!c.acceptText(culture.dateSeparator, false) && !c.accept('/')) return false;
                n = 1;
                break;
            case '\'':
            case '"': {
                size_t end = format.find(ch, i + 1);
                if (end == std::string_view::npos) return false;
                if (!c.acceptText(format.substr(i + 1, end - i - 1), false)) return false;
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= format.size() || !c.accept(format[i + 1])) return false;
                i += 2;
                continue;
            case '%':
                i += 1;
                continue;
            case ' ':
                // One space in the pattern matches any number of spaces, tabs and commas,
                // including none.
                c.skipSpaces();
                n = 1;
                break;
            default:
                for (size_t k = 0; k < n; ++k)
                    if (!c.accept(ch)) return false;
        }
        i += n;
    }
    while (!c.done() && (c.peek() == ' ' || c.peek() == '\t')) ++c.i;
    // Parts the pattern left out become this year, January and the 1st, so "HH:mm" alone gives 1
    // January of the current year.
    if (f.year < 0) f.year = DateTime::Today().year();
    if (f.month < 0) f.month = 1;
    if (f.day < 0) f.day = 1;
    return c.done();
}

// Turns the fields into a value, or nullopt when they are out of range. A written zone outranks
// the Assume styles.
std::optional<DateTime> Build(const Fields& f, DateTimeStyles styles) {
    int hour = f.hour;
    if (f.pm >= 0) {
        // With AM or PM the hour must be 1..12. The remainder then maps 12 AM to 0, 12 PM to 12
        // and 1 PM to 13.
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (f.pm == 1 ? 12 : 0);
    }
    // Must come before the two tick functions, which throw on bad input, whereas a failed parse
    // has to end in nullopt.
    if (!DateTime::IsValid(f.year, f.month, f.day) || hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    int64_t ticks = DateToTicks(f.year, f.month, f.day) + TimeToTicks(hour, f.minute, f.second) + f.fraction;
    bool adjust = HasStyle(styles, DateTimeStyles::AdjustToUniversal);
    if (f.hasZone) {
        // "12:00+02:00" is 10:00 UTC. The subtraction can leave the range at either end of the
        // calendar, hence the test.
        int64_t utc = ticks - f.offsetTicks;
        if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
        if (adjust || (HasStyle(styles, DateTimeStyles::RoundtripKind) && f.zoneIsZ))
            return DateTime(utc, DateTimeKind::Utc);
        return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
    }
    // AssumeUniversal is tested first and wins if both Assume styles are set. With neither, the
    // value stays Unspecified and AdjustToUniversal has no effect.
    if (HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        if (adjust) return DateTime(ticks, DateTimeKind::Utc);
        return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
    }
    if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
        if (adjust) return DateTime(ticks, DateTimeKind::Local).ToUniversalTime();
        return DateTime(ticks, DateTimeKind::Local);
    }
    return DateTime(ticks, DateTimeKind::Unspecified);
}

void CheckTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}
}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) { CheckTicks(ticks); }

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {
    if (millisecond < 0 || millisecond > 999) throw ArgumentOutOfRangeException("Millisecond must be within 0..999.");
    ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::Now() { return Clock::current().Now(); }
// The kind is set here, not left to what the clock returns.
DateTime DateTime::UtcNow() { return SpecifyKind(Clock::current().UtcNow(), DateTimeKind::Utc); }
DateTime DateTime::Today() { return Now().date(); }

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Throws on a bad month before it would index the table. The year is not range-checked.
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    const int* days = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return days[month] - days[month - 1];
}

bool DateTime::IsValid(int year, int month, int day) {
    // The month test has to stand before DaysInMonth, which throws on a bad month; the short
    // circuit lets this function answer false instead.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

void DateTime::components(int& year, int& month, int& day) const {
    int doy;
    Civil(ticks_, year, month, day, doy);
}
int DateTime::year() const {
    int y, m, d;
    components(y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    components(y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    components(y, m, d);
    return d;
}
int DateTime::dayOfYear() const {
    int y, m, d, doy;
    Civil(ticks_, y, m, d, doy);
    return doy;
}

// The overflow test comes first, since ticks_ + t may not fit int64_t. The kind is kept.
DateTime DateTime::AddTicks(int64_t t) const {
    int64_t r;
    if (__builtin_add_overflow(ticks_, t, &r) || r < 0 || r > MaxTicks)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(r, kind_, 0);
}

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.ticks()); }

namespace {
// Rounds to the nearest millisecond, halves away from zero, by adding 0.5 with the sign of the
// value and letting the cast cut the rest: 1.5 ms becomes 2, and 0.4 ms adds nothing. Use AddTicks
// or Add for finer steps.
DateTime AddScaled(const DateTime& d, double value, double millisPerUnit) {
    // NaN would slip through the range test below, because both comparisons are false for it.
    // Infinities are caught there.
    if (std::isnan(value)) throw ArgumentOutOfRangeException("Value to add was out of range.");
    double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
    if (millis <= -static_cast<double>(MaxMillis) || millis >= static_cast<double>(MaxMillis))
        throw ArgumentOutOfRangeException("Value to add was out of range.");
    return d.AddTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double v) const { return AddScaled(*this, v, 1); }
DateTime DateTime::AddSeconds(double v) const { return AddScaled(*this, v, 1000); }
DateTime DateTime::AddMinutes(double v) const { return AddScaled(*this, v, 60'000); }
DateTime DateTime::AddHours(double v) const { return AddScaled(*this, v, 3'600'000); }
// A day is a fixed 24 hours on the stored clock reading; no zone offset is looked up.
DateTime DateTime::AddDays(double v) const { return AddScaled(*this, v, 86'400'000); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) throw ArgumentOutOfRangeException("Months value must be within ±120000.");
    int y, m, d;
    components(y, m, d);
    // Months counted from January of year y, so it may be negative. January minus one month gives
    // i = -1: month 12, and (-1 - 11) / 12 takes one year off. At i = -12 the month is 12 + -11 %
    // 12 = 1, again one year back.
    int i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    if (y < 1 || y > 9999)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    int dim = DaysInMonth(y, m);
    // A day past the end of the new month is pulled back: 31 January 2024 plus one month is 29
    // February. Adding months and then taking them off again may therefore not return to the
    // start.
    if (d > dim) d = dim;
    return DateTime(DateToTicks(y, m, d) + ticks_ % TicksPerDay, kind_, 0);
}

DateTime DateTime::AddYears(int years) const {
    // The limit is the one of AddMonths divided by 12, and it keeps years * 12 from overflowing.
    if (years < -10000 || years > 10000) throw ArgumentOutOfRangeException("Years value must be within ±10000.");
    return AddMonths(years * 12);
}

// An Unspecified value is treated as local. Results past either end of the range are clamped, not
// thrown, so a conversion there and back may not be exact near the limits.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    int64_t utc = LocalToUtcTicks(ticks_);
    if (utc < 0) utc = 0;
    if (utc > MaxTicks) utc = MaxTicks;
    return DateTime(utc, DateTimeKind::Utc, 0);
}

// An Unspecified value is treated as UTC here, the opposite of ToUniversalTime.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    int64_t local = ticks_ + LocalOffset(DateTime(ticks_, DateTimeKind::Utc, 0)).ticks();
    if (local < 0) local = 0;
    if (local > MaxTicks) local = MaxTicks;
    return DateTime(local, DateTimeKind::Local, 0);
}

namespace {
// The stored form keeps the kind in the top two bits and the ticks in the lower 62. No kind bit
// means Unspecified.
constexpr uint64_t KindUtcBit = 0x4000000000000000ull;
constexpr uint64_t KindLocalBit = 0x8000000000000000ull;
constexpr uint64_t TicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr int64_t TicksCeiling = 0x4000000000000000ll;
}  // namespace

int64_t DateTime::ToBinary() const {
    if (kind_ == DateTimeKind::Local) {
        // Stored as the UTC moment so that it reads back right in another zone.
        int64_t ticks = ticks_ - LocalOffset(ToUniversalTime()).ticks();
        // A local time in the first hours of year 1, east of UTC, has a negative UTC moment.
        // Adding 2^62 stores it at the very top of the tick range, where FromBinary recognises it.
        if (ticks < 0) ticks = TicksCeiling + ticks;
        return static_cast<int64_t>(static_cast<uint64_t>(ticks) | KindLocalBit);
    }
    if (kind_ == DateTimeKind::Utc) return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | KindUtcBit);
    return ticks_;
}

DateTime DateTime::FromBinary(int64_t data) {
    uint64_t u = static_cast<uint64_t>(data);
    if (u & KindLocalBit) {
        int64_t ticks = static_cast<int64_t>(u & TicksMask);
        // Values within a day of 2^62 are wrapped negatives, since an offset is less than a day:
        // 2^62 minus one hour reads back as minus one hour.
        if (ticks > TicksCeiling - TicksPerDay) ticks -= TicksCeiling;
        int64_t local = ticks + LocalOffset(DateTime(ticks < 0 ? 0 : ticks, DateTimeKind::Utc, 0)).ticks();
        // Read in a zone further west, an early moment may fall before year 1. Adding a day keeps
        // the time of day: -30 minutes becomes 23:30 on the first day.
        if (local < 0) local += TicksPerDay;
        if (local < 0 || local > MaxTicks) throw ArgumentException("The binary data must result in a DateTime value.");
        return DateTime(local, DateTimeKind::Local, 0);
    }
    int64_t ticks = static_cast<int64_t>(u & TicksMask);
    if (ticks > MaxTicks) throw ArgumentException("The binary data must result in a DateTime value.");
    return DateTime(ticks, (u & KindUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified, 0);
}

// Windows file times count 100 ns units from 1601, the same unit as ticks, so only the start
// differs. Unspecified is taken as UTC here. Earlier dates throw.
int64_t DateTime::ToFileTimeUtc() const {
    int64_t ticks = (kind_ == DateTimeKind::Local ? ToUniversalTime() : *this).ticks_ - FileTimeEpochTicks;
    if (ticks < 0) throw ArgumentOutOfRangeException("Not a valid Win32 FileTime.");
    return ticks;
}

DateTime DateTime::FromFileTimeUtc(int64_t fileTime) {
    // Compares against the room left instead of adding first, so a huge input cannot overflow.
    if (fileTime < 0 || fileTime > MaxTicks - FileTimeEpochTicks)
        throw ArgumentOutOfRangeException("Not a valid Win32 FileTime.");
    return DateTime(fileTime + FileTimeEpochTicks, DateTimeKind::Utc, 0);
}

DateTime DateTime::FromFileTime(int64_t fileTime) { return FromFileTimeUtc(fileTime).ToLocalTime(); }

int64_t DateTime::ToUnixTimeSeconds() const {
    int64_t t = (kind_ == DateTimeKind::Local ? ToUniversalTime() : *this).ticks_ - UnixEpochTicks;
    int64_t s = t / TimeSpan::TicksPerSecond;
    // Division cuts towards zero, so this turns it into a floor. Half a second before 1970 gives
    // -1; without the step it would give 0, the same as half a second after.
    if (t % TimeSpan::TicksPerSecond < 0) --s;
    return s;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    int64_t t = (kind_ == DateTimeKind::Local ? ToUniversalTime() : *this).ticks_ - UnixEpochTicks;
    int64_t ms = t / TimeSpan::TicksPerMillisecond;
    if (t % TimeSpan::TicksPerMillisecond < 0) --ms;
    return ms;
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    // The limits are worked out in seconds so that the test comes before the multiplication, which
    // could overflow.
    constexpr int64_t minS = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr int64_t maxS = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (seconds < minS || seconds > maxS) throw ArgumentOutOfRangeException("Unix time out of range.");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc, 0);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t ms) {
    constexpr int64_t minMs = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr int64_t maxMs = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    if (ms < minMs || ms > maxMs) throw ArgumentOutOfRangeException("Unix time out of range.");
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc, 0);
}

std::string DateTime::ToString(std::string_view format) const { return ToString(format, Culture::Invariant()); }

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    if (format.empty()) format = "G";
    bool invariantOnly = false, toUtc = false;
    std::string pattern = ExpandStandard(format, culture, invariantOnly, toUtc);
    DateTime d = toUtc ? ToUniversalTime() : *this;
    // Formats meant for exchange ignore the caller's culture: "r" keeps its English day and month
    // names under any culture.
    return FormatCustom(d, pattern, invariantOnly ? Culture::Invariant() : culture);
}

// Goes through the invariant culture, not Culture::Current(): 7 March 2024 gives "03/07/2024".
std::string DateTime::ToShortDateString() const { return ToString("d"); }
std::string DateTime::ToLongTimeString() const { return ToString("T"); }

std::optional<DateTime> DateTime::TryParse(std::string_view text, DateTimeStyles styles) {
    return TryParse(text, Culture::Invariant(), styles);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, const Culture& culture, DateTimeStyles styles) {
    Fields f;
    if (!ParseLenient(text, culture, f)) return std::nullopt;
    return Build(f, styles);
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    return Parse(text, Culture::Invariant(), styles);
}

// Unreadable text and impossible dates such as 30 February end in the same exception.
DateTime DateTime::Parse(std::string_view text, const Culture& culture, DateTimeStyles styles) {
    if (auto d = TryParse(text, culture, styles)) return *d;
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    return TryParseExact(text, format, Culture::Invariant(), styles);
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format, const Culture& culture,
                                                DateTimeStyles styles) {
    bool invariantOnly = false, toUtc = false;
    std::string pattern;
    // An unknown one-letter format throws in ExpandStandard. Here it has to end as a failed parse
    // instead.
    try {
        pattern = ExpandStandard(format, culture, invariantOnly, toUtc);
    } catch (const FormatException&) {
        return std::nullopt;
    }
    Fields f;
    if (!ParseExactFields(text, pattern, invariantOnly ? Culture::Invariant() : culture, f)) return std::nullopt;
    return Build(f, styles);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    if (auto d = TryParseExact(text, format, styles)) return *d;
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

// Week number from 1. Under the rules other than FirstDay, the first days of January may belong to
// the last week of the year before; the loop then runs again for that year.
int WeekOfYear(DateTime date, CalendarWeekRule rule, DayOfWeek firstDayOfWeek) {
    int first = static_cast<int>(firstDayOfWeek);
    for (;;) {
        int dayOfYear = date.dayOfYear() - 1;  // 1 January is day 0
        // Weekday of 1 January, possibly 7 too low. The + 14 below keeps each remainder from going
        // negative.
        int dayForJan1 = static_cast<int>(date.dayOfWeek()) - dayOfYear % 7;
        if (rule == CalendarWeekRule::FirstDay) return (dayOfYear + (dayForJan1 - first + 14) % 7) / 7 + 1;
        int fullDays = rule == CalendarWeekRule::FirstFullWeek ? 7 : 4;
        // Days from 1 January to the next start of a week, which is also how many days the broken
        // week has in this year. If that is enough for the rule, week 1 starts up to 6 days before
        // January. With Monday weeks and the four-day rule, a Thursday 1 January gives 4, so -3; a
        // Friday gives 3, and week 1 starts on the 4th.
        int offset = (first - dayForJan1 + 14) % 7;
        if (offset != 0 && offset >= fullDays) offset -= 7;
        int day = dayOfYear - offset;
        if (day >= 0) return day / 7 + 1;
        // Before the first week: the last week of the year before.
        if (date.year() == 1) return 1;
        // dayOfYear is zero-based, so this lands on 31 December. Example, four-day rule with
        // Monday weeks: 1 January 2021 gives day -3, and 31 December 2020 then gives 367 / 7 + 1 =
        // 53.
        date = date.AddDays(-(dayOfYear + 1));
    }
}
