/*
 * Turns text into numbers and booleans, with an empty optional for failure. Every parser first
 * trims the text. The integer parsers then take off a sign, read the magnitude as 64 bits and
 * check it against the range of the target type. The floating-point ones try a fast path that
 * reads a plain decimal in place, and only when that gives nothing do they rewrite the text into a
 * culture-neutral copy for std::from_chars. The whole trimmed text must be consumed, so trailing
 * characters make a parse fail.
 */
#include "engine/base/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {
// ASCII white space and the no-break spaces that typed or pasted numbers carry.
std::string_view TrimNumber(std::string_view s) {
    // Gives the byte length of the blank at position i, or of the one that ends the text, and 0
    // when there is none. It captures s by reference, so each call sees the text as already
    // shortened; s must not be empty, which both loops check first.
    auto blank = [&](size_t i, bool fromEnd) -> size_t {
        if (fromEnd) {
            char c = s[s.size() - 1];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
            if (s.size() >= 2 && s.substr(s.size() - 2) == "\xC2\xA0") return 2;
            if (s.size() >= 3 && s.substr(s.size() - 3) == "\xE2\x80\xAF") return 3;
            return 0;
        }
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
        if (s.substr(i, 2) == "\xC2\xA0") return 2;
        if (s.substr(i, 3) == "\xE2\x80\xAF") return 3;
        return 0;
    };
    while (!s.empty()) {
        size_t n = blank(0, false);
        if (!n) break;
        s.remove_prefix(n);
    }
    while (!s.empty()) {
        size_t n = blank(0, true);
        if (!n) break;
        s.remove_suffix(n);
    }
    return s;
}

// Strips at most one sign, so "--5" leaves "-5", which Digits then refuses. The culture's sign is
// tried first because it may be several bytes long, and a plain '-' still works when that sign is
// a different one.
bool TakeSign(std::string_view& s, const Culture& c, bool& negative) {
    negative = false;
    if (!c.negativeSign.empty() && s.starts_with(c.negativeSign)) {
        negative = true;
        s.remove_prefix(c.negativeSign.size());
        return true;
    }
    if (!s.empty() && s[0] == '-') {
        negative = true;
        s.remove_prefix(1);
        return true;
    }
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        return true;
    }
    return false;
}

std::optional<uint64_t> Digits(std::string_view s) {
    if (s.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        uint64_t d = static_cast<uint64_t>(ch - '0');
        // Tests before multiplying, as unsigned arithmetic would wrap silently. The maximum is
        // 18446744073709551615: with v = 1844674407370955161, a last digit of 5 gives a bound
        // equal to v and passes, while 6 lowers the bound by one and fails.
        if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

template <class T>
std::optional<T> ParseSigned(std::string_view text, const Culture& c) {
    std::string_view s = TrimNumber(text);
    bool negative;
    TakeSign(s, c, negative);
    auto mag = Digits(s);
    if (!mag) return std::nullopt;
    using U = std::make_unsigned_t<T>;
    // The negative side reaches one further than the positive: for int32_t the limit is
    // 2147483647, or 2147483648 after a minus. The sum is done in uint64_t, where it fits for
    // int64_t too.
    uint64_t limit = negative ? static_cast<uint64_t>(static_cast<U>(std::numeric_limits<T>::max())) + 1
                              : static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (*mag > limit) return std::nullopt;
    // Negates in the unsigned type because the lowest value has no positive counterpart in T. For
    // "-2147483648", 0 - 2147483648 wraps to 2147483648, whose bits are the int32_t minimum.
    if (negative) return static_cast<T>(static_cast<U>(0) - static_cast<U>(*mag));
    return static_cast<T>(*mag);
}

template <class T>
std::optional<T> ParseUnsigned(std::string_view text, const Culture& c) {
    std::string_view s = TrimNumber(text);
    bool negative;
    TakeSign(s, c, negative);
    auto mag = Digits(s);
    if (!mag) return std::nullopt;
    if (negative) {
        if (*mag == 0) return T{0};  // "-0" is zero
        return std::nullopt;
    }
    if (*mag > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(*mag);
}

// Reads s[i], so i must lie inside s. The length is in bytes and is set only when the answer is
// true.
bool IsGroupSeparator(std::string_view s, size_t i, const Culture& c, size_t& length) {
    const std::string& g = c.groupSeparator;
    if (!g.empty() && s.substr(i, g.size()) == g) {
        length = g.size();
        return true;
    }
    // Cultures that group with a no-break space also take a plain one, as people type it.
    if ((g == "\xC2\xA0" || g == "\xE2\x80\xAF") && s[i] == ' ') {
        length = 1;
        return true;
    }
    return false;
}

// The text rewritten as "[-]digits[.digits][e[-]digits]" for from_chars, or false.
bool Canonical(std::string_view text, const Culture& c, std::string& out, bool& special, double& specialValue) {
    special = false;
    std::string_view s = TrimNumber(text);
    auto matches = [&](const std::string& symbol) { return !symbol.empty() && s == symbol; };
    // The given culture's names come before the invariant ones, so they win if the two clash. A
    // name must equal the whole trimmed text, in the same letter case.
    for (const Culture* culture : {&c, &Culture::Invariant()}) {
        if (matches(culture->nanSymbol)) {
            special = true;
            specialValue = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        const std::string& inf = culture->positiveInfinitySymbol;
        if (matches(inf) || (s.size() == inf.size() + 1 && s[0] == '+' && s.substr(1) == inf)) {
            special = true;
            specialValue = std::numeric_limits<double>::infinity();
            return true;
        }
        if (matches(culture->negativeInfinitySymbol)) {
            special = true;
            specialValue = -std::numeric_limits<double>::infinity();
            return true;
        }
    }
    if (s == "\xE2\x88\x9E" || s == "+\xE2\x88\x9E") {
        special = true;
        specialValue = std::numeric_limits<double>::infinity();
        return true;
    }
    if (s == "-\xE2\x88\x9E") {
        special = true;
        specialValue = -std::numeric_limits<double>::infinity();
        return true;
    }
    bool negative;
    TakeSign(s, c, negative);
    if (negative) out += '-';
    size_t i = 0;
    bool anyDigit = false;
    // Integer part, group separators allowed between digits.
    while (i < s.size()) {
        size_t len = 0;
        if (s[i] >= '0' && s[i] <= '9') {
            out += s[i++];
            anyDigit = true;
        } else if (anyDigit && !s.substr(i).starts_with(c.decimalSeparator) && IsGroupSeparator(s, i, c, len)) {
            // A separator is dropped only after a digit, and the decimal separator is ruled out
            // first in case both are the same text. Group sizes are not checked: with ',' for
            // groups and '.' for decimals, "1,234.5" and "12,34.5" both become "1234.5".
            i += len;
        } else {
            break;
        }
    }
    if (!c.decimalSeparator.empty() && s.substr(i).starts_with(c.decimalSeparator)) {
        i += c.decimalSeparator.size();
        out += '.';
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            out += s[i++];
            anyDigit = true;
        }
    }
    // One digit on either side of the decimal separator is enough: ".5" and "5." go on, while "-"
    // or "." alone fails.
    if (!anyDigit) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            if (s[i] == '-') out += '-';
            ++i;
        }
        size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') out += s[i++];
        if (i == start) return false;
    }
    return i == s.size();
}

// A plain decimal ("-12.5"), as nearly every number written by content or code is, read where it
// stands; its reading is the same as through the rewritten copy, which every other form takes.
template <class T>
std::optional<T> PlainDecimal(std::string_view text, const Culture& c) {
    const std::string_view s = TrimNumber(text);
    const bool minus = s.starts_with('-');
    // A culture whose sign starts the text another way reads it as its own.
    if (minus && !c.negativeSign.empty() && c.negativeSign != "-" && s.starts_with(c.negativeSign)) return {};
    size_t i = minus ? 1 : 0;
    const size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // Stricter than Canonical, with digits needed on both sides of the point. Forms such as ".5",
    // "5.", "+5" and "1e3" return empty here, which sends them down the longer path rather than
    // failing them.
    if (i == start) return {};
    if (i < s.size()) {
        if (s[i] != '.' || c.decimalSeparator != ".") return {};
        const size_t fraction = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == fraction || i < s.size()) return {};
    }
    // Canonical tests these names before it looks at digits, so a name that happens to look like a
    // number must leave the fast path too.
    if (s == c.nanSymbol || s == c.positiveInfinitySymbol || s == c.negativeInfinitySymbol) return {};
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // An out-of-range value also returns empty, and ParseReal then sorts out whether it was too
    // small or too large.
    if (ec != std::errc() || end != s.data() + s.size()) return {};
    return v;
}

template <class T>
std::optional<T> ParseReal(std::string_view text, const Culture& c) {
    if (std::optional<T> plain = PlainDecimal<T>(text, c)) return plain;
    std::string canonical;
    bool special = false;
    double specialValue = 0;
    if (!Canonical(text, c, canonical, special, specialValue)) return std::nullopt;
    if (special) return static_cast<T>(specialValue);
    T v{};
    auto [end, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), v);
    if (end != canonical.data() + canonical.size()) return std::nullopt;
    // from_chars leaves v unmodified here and does not say which end of the range was passed, so
    // the size of strtod's result decides. For a double, "1e-400" becomes 0, "-1e-400" becomes
    // -0.0 and "1e400" fails. For a float, "1e-60" is likewise zero.
    if (ec == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large is a failure.
        double wide = std::strtod(canonical.c_str(), nullptr);
        if (std::fabs(wide) < 1.0) return static_cast<T>(canonical[0] == '-' ? -0.0 : 0.0);
        return std::nullopt;
    }
    if (ec != std::errc()) return std::nullopt;
    return v;
}
}  // namespace

std::optional<int32_t> ParseInt(std::string_view text, const Culture& c) { return ParseSigned<int32_t>(text, c); }
std::optional<uint32_t> ParseUInt(std::string_view text, const Culture& c) { return ParseUnsigned<uint32_t>(text, c); }
std::optional<int64_t> ParseLong(std::string_view text, const Culture& c) { return ParseSigned<int64_t>(text, c); }
std::optional<uint64_t> ParseULong(std::string_view text, const Culture& c) { return ParseUnsigned<uint64_t>(text, c); }
std::optional<float> ParseFloat(std::string_view text, const Culture& c) { return ParseReal<float>(text, c); }
std::optional<double> ParseDouble(std::string_view text, const Culture& c) { return ParseReal<double>(text, c); }

std::optional<bool> ParseBool(std::string_view text) {
    std::string_view s = TrimNumber(text);
    auto equals = [&](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i) {
            char ch = s[i];
            // Only the text is folded, and only its ASCII letters, so word must be given in lower
            // case.
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            if (ch != word[i]) return false;
        }
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

std::optional<uint64_t> ParseHex(std::string_view text) {
    std::string_view s = TrimNumber(text);
    // Sixteen hex digits fill exactly 64 bits. Leading zeros count towards the length, so
    // seventeen digits fail whatever their value. A prefix fails further down: in "0x1F"
    // from_chars stops at the x, short of the end.
    if (s.empty() || s.size() > 16) return std::nullopt;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
