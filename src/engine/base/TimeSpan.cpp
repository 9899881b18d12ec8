/*
 * Converts durations between 100 ns ticks, floating-point units and text. The unit factories share
 * one helper that rounds to whole milliseconds, while scaling by a factor rounds to whole ticks.
 * Addition, subtraction and negation test the 64-bit range first, because a wrapped tick count
 * would pass for a real duration. Formatting splits the magnitude into parts once, and a standard
 * or custom pattern then picks from them. Parsing happens in TryParse; Parse only turns its empty
 * answer into an exception.
 */
#include "engine/base/TimeSpan.h"

#include <cmath>

#include "engine/base/Culture.h"
#include "engine/base/Exception.h"
#include "engine/base/Parse.h"

namespace {
TimeSpan Interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    double millis = value * millisecondsPerUnit;
    // The cast below truncates toward zero, so half a unit is added away from zero first: 2.5 ms
    // becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3.
    millis += value >= 0 ? 0.5 : -0.5;
    // Infinity is caught here, but NaN would make both comparisons false, hence the separate check
    // above. At the bound itself the product with 10,000 still fits in 64 bits.
    if (millis > 922337203685477.0 || millis < -922337203685477.0)
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Pads with leading zeros but never cuts: at width 2, 7 gives "07" and 123 stays "123".
void AppendPadded(std::string& out, int64_t v, int digits) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < digits) out.append(static_cast<size_t>(digits) - s.size(), '0');
    out += s;
}

// Digits of the 7-digit fraction: `digits` of them, trailing zeros dropped when `trim`.
void AppendFraction(std::string& out, int64_t fraction, int digits, bool trim) {
    std::string f;
    // Padding to all seven digits first keeps the place value: 500,000 ticks is "0500000", so
    // three digits give "050". The rest is cut off without rounding.
    AppendPadded(f, fraction, 7);
    f.resize(static_cast<size_t>(digits));
    if (trim) {
        while (!f.empty() && f.back() == '0') f.pop_back();
    }
    out += f;
}
}  // namespace

TimeSpan TimeSpan::FromDays(double v) { return Interval(v, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double v) { return Interval(v, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double v) { return Interval(v, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double v) { return Interval(v, 1000.0); }
TimeSpan TimeSpan::FromMilliseconds(double v) { return Interval(v, 1.0); }

TimeSpan TimeSpan::Duration() const {
    // The minimum has no positive counterpart in 64 bits, so negating it would overflow.
    if (ticks_ == INT64_MIN) throw OverflowException("The duration cannot be returned for TimeSpan.MinValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Negate() const {
    if (ticks_ == INT64_MIN)
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Add(TimeSpan o) const {
    int64_t r;
    if (__builtin_add_overflow(ticks_, o.ticks_, &r))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(r);
}

TimeSpan TimeSpan::Subtract(TimeSpan o) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, o.ticks_, &r))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator*(double f) const {
    if (std::isnan(f)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // The ticks pass through a double, so counts beyond 2^53 may lose their lowest digits. Halves
    // round away from zero: 3 ticks times 0.5 gives 2.
    double t = std::round(static_cast<double>(ticks_) * f);
    // Written as a negated in-range test so that a NaN product, such as zero ticks times infinity,
    // also throws. The upper test is strict because the constant is 2^63 as a double, one past the
    // largest tick count.
    if (!(t < 9.2233720368547758e18 && t >= -9.2233720368547758e18))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(static_cast<int64_t>(t));
}

TimeSpan TimeSpan::operator/(double f) const {
    if (std::isnan(f)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    if (f == 0) throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return *this * (1.0 / f);
}

std::string TimeSpan::ToString(std::string_view format) const { return ToString(format, Culture::Invariant()); }

std::string TimeSpan::ToString(std::string_view format, const Culture& culture) const {
    bool negative = ticks_ < 0;
    // Magnitudes as unsigned so that MinValue prints too.
    uint64_t t = negative ? static_cast<uint64_t>(-(ticks_ + 1)) + 1 : static_cast<uint64_t>(ticks_);
    // Days are not wrapped; hours, minutes and seconds are remainders within the next larger unit,
    // and f holds the ticks below one second, 0 to 9,999,999.
    int64_t d = static_cast<int64_t>(t / TicksPerDay);
    int64_t h = static_cast<int64_t>(t / TicksPerHour % 24);
    int64_t m = static_cast<int64_t>(t / TicksPerMinute % 60);
    int64_t s = static_cast<int64_t>(t / TicksPerSecond % 60);
    int64_t f = static_cast<int64_t>(t % TicksPerSecond);
    std::string out;
    // One day, 2 h, 3 min and 4.5 s gives "1.02:03:04.5000000". Days and fraction appear only when
    // nonzero, and the point does not follow the culture.
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        if (negative) out += '-';
        if (d) out += std::to_string(d) + ".";
        AppendPadded(out, h, 2);
        out += ':';
        AppendPadded(out, m, 2);
        out += ':';
        AppendPadded(out, s, 2);
        if (f) {
            out += '.';
            AppendPadded(out, f, 7);
        }
        return out;
    }
    // The same span gives "1:2:03:04.5" where the culture's separator is a point: hours are
    // unpadded and the fraction loses its trailing zeros.
    if (format == "g") {
        if (negative) out += '-';
        if (d) out += std::to_string(d) + ":";
        out += std::to_string(h);
        out += ':';
        AppendPadded(out, m, 2);
        out += ':';
        AppendPadded(out, s, 2);
        if (f) {
            out += culture.decimalSeparator;
            AppendFraction(out, f, 7, true);
        }
        return out;
    }
    // Days and all seven fraction digits are printed even when they are zero.
    if (format == "G") {
        if (negative) out += '-';
        out += std::to_string(d) + ":";
        AppendPadded(out, h, 2);
        out += ':';
        AppendPadded(out, m, 2);
        out += ':';
        AppendPadded(out, s, 2);
        out += culture.decimalSeparator;
        AppendPadded(out, f, 7);
        return out;
    }
    // Custom: the sign is never printed (a pattern writes "\-" for that).
    auto bad = [&] {
        throw FormatException("Input string was not in a correct format: \"" + std::string(format) + "\"");
    };
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // The run length of a letter is its field width, so "hh" is one two-digit field. Quotes,
        // backslash and percent ignore n: they move i themselves and skip the common step at the
        // end.
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        switch (c) {
            case 'd':
                if (n > 8) bad();
                AppendPadded(out, d, static_cast<int>(n));
                break;
            case 'h':
                if (n > 2) bad();
                AppendPadded(out, h, static_cast<int>(n));
                break;
            case 'm':
                if (n > 2) bad();
                AppendPadded(out, m, static_cast<int>(n));
                break;
            case 's':
                if (n > 2) bad();
                AppendPadded(out, s, static_cast<int>(n));
                break;
            case 'f':
            case 'F':
                if (n > 7) bad();
                // With F a zero fraction prints nothing, but a literal separator written before it
                // remains.
                AppendFraction(out, f, static_cast<int>(n), c == 'F');
                break;
            case '\'':
            case '"': {
                // Looks for the same kind of quote, so the other kind can stand inside the
                // literal.
                size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) bad();
                out += format.substr(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= format.size()) bad();
                out += format[i + 1];
                i += 2;
                continue;
            case '%':
                i += 1;
                continue;
            // A bare ':' or '.' ends up here too, so separators in a pattern must be quoted or
            // escaped.
            default:
                bad();
        }
        i += n;
    }
    return out;
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    auto number = [](std::string_view s) -> std::optional<int64_t> {
        // The limit of ten digits keeps the sum below far inside 64 bits.
        if (s.empty() || s.size() > 10) return std::nullopt;
        int64_t v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    size_t colon = text.find(':');
    // Without a colon the text counts whole days: "3" is three days.
    if (colon == std::string_view::npos) {
        auto dd = number(text);
        if (!dd || *dd > 10675199) return std::nullopt;
        days = *dd;
    } else {
        std::string_view head = text.substr(0, colon);
        // "1.05:30" is one day, 5 hours and 30 minutes. Hours stop at 23, so a full day is
        // "1.00:00" and "24:00" is refused.
        if (size_t dot = head.find('.'); dot != std::string_view::npos) {
            auto dd = number(head.substr(0, dot));
            if (!dd) return std::nullopt;
            days = *dd;
            head = head.substr(dot + 1);
        }
        auto hh = number(head);
        if (!hh || *hh > 23) return std::nullopt;
        hours = *hh;
        std::string_view rest = text.substr(colon + 1);
        size_t c2 = rest.find(':');
        // Without a second colon c2 is npos and substr takes all of rest, so "5:30" is hours and
        // minutes.
        std::string_view mm = rest.substr(0, c2);
        auto mv = number(mm);
        if (!mv || *mv > 59) return std::nullopt;
        minutes = *mv;
        if (c2 != std::string_view::npos) {
            std::string_view ss = rest.substr(c2 + 1);
            if (size_t dot = ss.find('.'); dot != std::string_view::npos) {
                std::string_view fr = ss.substr(dot + 1);
                if (fr.empty() || fr.size() > 7) return std::nullopt;
                auto fv = number(fr);
                if (!fv) return std::nullopt;
                fraction = *fv;
                // Scales the digits to ticks by their place: "5" becomes 5,000,000, half a second,
                // and "05" becomes 500,000.
                for (size_t k = fr.size(); k < 7; ++k) fraction *= 10;
                ss = ss.substr(0, dot);
            }
            auto sv = number(ss);
            if (!sv || *sv > 59) return std::nullopt;
            seconds = *sv;
        }
    }
    if (days > 10675199) return std::nullopt;
    int64_t ticks =
        days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    return TimeSpan(negative ? -ticks : ticks);
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    if (auto v = TryParse(text)) return *v;
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.");
}
