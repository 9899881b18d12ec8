/*
 * Turns numbers and other arguments into text under a culture, one value at a time or through
 * templates with numbered items. FormatArgs parses a template and, like FormatValue, passes
 * arguments through ArgText, which hands numbers to FormatNumber. There a letter with at most two
 * digits picks a standard form, and other text goes to CustomNumber as a pattern. Both paths work
 * on Digits, a decimal string with an exponent, so rounding, scaling and grouping are done on text
 * rather than in binary. Malformed templates and unknown format letters throw FormatException.
 */
#include "engine/base/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/base/Exception.h"
#include "engine/base/Utf8.h"

namespace {
// Being noreturn, it lets FormatNumber end its default case without a return value.
[[noreturn]] void BadFormat(std::string_view why) {
    throw FormatException("Input string was not in a correct format: " + std::string(why));
}

// A decimal number: value = 0.d1d2d3... x 10^exponent; digits has no leading zeros, and is empty
// for zero.
struct Digits {
    std::string digits;
    // Where the decimal point falls, counted from the first digit: 1234.5 is "12345" with 4, and
    // 0.05 is "5" with -1.
    int exponent = 0;
    // Can stay set when the digits are empty, for -0.0 or a small negative rounded away, so code
    // that writes a sign also checks zero().
    bool negative = false;
    bool zero() const { return digits.empty(); }
};

// Restores the form the other helpers rely on: no zeros at either end, and exponent 0 for zero.
// Each leading zero removed lowers the exponent by one, so "0012" with 4 becomes "12" with 2;
// trailing zeros go without touching it.
void Normalize(Digits& d) {
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.exponent -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The exponent is taken from the full length before Normalize trims the text, so 1200 becomes "12"
// with exponent 4.
Digits FromUnsigned(uint64_t v, bool negative) {
    Digits d;
    d.negative = negative;
    d.digits = std::to_string(v);
    d.exponent = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

Digits FromInt(int64_t v) {
    // Adding 1 before negating keeps the lowest int64_t in range, since its magnitude does not fit
    // the signed type; the 1 is given back in unsigned arithmetic.
    uint64_t mag = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// The value correctly rounded to `significant` digits (0: the shortest text that reads back).
Digits FromDouble(double v, int significant, bool isFloat) {
    Digits d;
    d.negative = std::signbit(v);
    v = std::fabs(v);
    // Zero leaves early with empty digits but keeps its sign bit.
    if (v == 0) return d;
    char buf[64];
    std::to_chars_result r;
    if (significant <= 0) {
        // Narrowing to float first gives the shortest text that identifies the float; as a double
        // the same value would need many more digits.
        r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific)
                    : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    } else {
        // Scientific form writes one digit before the point, hence one less after it for the
        // wanted total.
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    }
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    size_t e = s.find('e');
    std::string mant(s.substr(0, e));
    int exp = 0;
    // from_chars accepts a minus but not a plus, so the plus in "e+03" has to be stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    for (char c : mant)
        if (c != '.') d.digits += c;
    // Scientific text puts the point after the first digit, while Digits puts it before:
    // 1.2345e+03 becomes "12345" with exponent 4.
    d.exponent = exp + 1;
    Normalize(d);
    return d;
}

// Rounds half away from zero so that `decimals` digits stay after the point.
void RoundAt(Digits& d, int decimals) {
    int keep = d.exponent + decimals;  // digits to keep
    // Nothing lies beyond the wanted place. Zero leaves here too, so digits[keep] below is never
    // read from an empty string.
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first digit lies at least two places past the last one kept, so the value cannot round
    // up: 0.06 to no decimals is 0. With keep equal to 0 the first digit still decides, and 0.6
    // becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        // The carry ran off the front. 9.96 to one decimal keeps "99", which turns to "00", gains
        // a leading 1 and exponent 2, and is normalized to "1", that is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            d.digits[static_cast<size_t>(i)]++;
        }
    }
    Normalize(d);
}

// Passing significant - exponent makes RoundAt's keep come out as exactly `significant`, wherever
// the point is.
void RoundSignificant(Digits& d, int significant) {
    if (d.zero()) return;
    RoundAt(d, significant - d.exponent);
}

// Integer digits ("0" when none) and exactly `decimals` fraction digits.
std::string IntegerPart(const Digits& d) {
    if (d.exponent <= 0 || d.zero()) return "0";
    std::string s =
        d.digits.substr(0, static_cast<size_t>(std::min<int>(d.exponent, static_cast<int>(d.digits.size()))));
    // Puts back the zeros Normalize dropped: "12" with exponent 4 gives "1200".
    if (static_cast<int>(s.size()) < d.exponent) s.append(static_cast<size_t>(d.exponent) - s.size(), '0');
    return s;
}

// Reads digits by position and writes '0' outside the stored ones, so 0.05 to two decimals gives
// "05". It cuts rather than rounds, so callers round first.
std::string FractionPart(const Digits& d, int decimals) {
    std::string s;
    for (int k = 0; k < decimals; ++k) {
        int idx = d.exponent + k;
        s += (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[static_cast<size_t>(idx)] : '0';
    }
    return s;
}

// Works from the right, moving to the next group size after each separator and repeating the last
// one. Sizes 3 and 2 turn 1234567 into 12,34,567 with a comma as separator. A size of 0 leaves the
// remaining digits in one run.
std::string Group(const std::string& integer, const Culture& c) {
    if (c.groupSizes.empty()) return integer;
    std::string out;
    size_t g = 0;
    int size = c.groupSizes[0];
    int count = 0;
    for (size_t i = integer.size(); i-- > 0;) {
        if (size > 0 && count == size) {
            out.insert(0, c.groupSeparator);
            count = 0;
            if (g + 1 < c.groupSizes.size()) size = c.groupSizes[++g];
        }
        out.insert(out.begin(), integer[i]);
        ++count;
    }
    return out;
}

// Expects digits already rounded to `decimals`, and writes no sign; WithSign adds that.
std::string Fixed(const Digits& d, int decimals, const Culture& c, bool grouped) {
    std::string integer = IntegerPart(d);
    std::string out = grouped ? Group(integer, c) : integer;
    if (decimals > 0) out += c.decimalSeparator + FractionPart(d, decimals);
    return out;
}

// Pads the digits before the sign goes on, so minDigits does not count the sign: 5 with 3 digits
// and plusSign gives "+005".
std::string Exponent(int e, int minDigits, bool plusSign) {
    std::string digits = std::to_string(e < 0 ? -e : e);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return (e < 0 ? "-" : (plusSign ? "+" : "")) + digits;
}

std::string Scientific(Digits d, int decimals, char letter, const Culture& c, int minExpDigits) {
    // Rounding comes before the exponent is read because a carry can raise it: 9.99 with one
    // decimal becomes 1.0E+001.
    RoundSignificant(d, decimals + 1);
    int e = d.zero() ? 0 : d.exponent - 1;
    std::string out(1, d.zero() ? '0' : d.digits[0]);
    if (decimals > 0) {
        out += c.decimalSeparator;
        for (int k = 1; k <= decimals; ++k)
            out += k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(k)] : '0';
    }
    return out + letter + Exponent(e, minExpDigits, true);
}

// The general form: plain digits when the exponent suits, else d.dddE+xx, trailing zeros dropped.
std::string General(Digits d, int precision, char letter, const Culture& c, int threshold = 0) {
    RoundSignificant(d, precision);
    if (d.zero()) return "0";
    int e = d.exponent - 1;
    // Plain digits are used from 0.0001 upward, while 0.00001 becomes 1E-05. The upper limit is
    // the precision unless a threshold is given, so 12345 at precision 2 becomes 1.2E+04.
    if (e > -5 && e < (threshold > 0 ? threshold : precision)) {
        std::string integer = IntegerPart(d);
        int decimals = static_cast<int>(d.digits.size()) - d.exponent;
        if (decimals <= 0) return integer;
        return integer + c.decimalSeparator + FractionPart(d, decimals);
    }
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) out += c.decimalSeparator + d.digits.substr(1);
    return out + letter + Exponent(e, 2, true);
}

// The value in the form its kind needs: integers sit in `u` when isUnsigned is set and otherwise
// in `i`, floating-point values in `d`. `bits` is the width Hex cuts to.
struct Number {
    bool isInteger = false;
    bool isFloat = false;
    bool isNaN = false, isInf = false;
    bool negative = false;
    int64_t i = 0;
    uint64_t u = 0;
    bool isUnsigned = false;
    double d = 0;
    int bits = 64;
};

Digits BaseDigits(const Number& n) {
    if (n.isInteger) return n.isUnsigned ? FromUnsigned(n.u, false) : FromInt(n.i);
    // Cutting to 7 or 15 digits hides binary noise before any later rounding. The double nearest
    // 2.675 lies slightly below it, but becomes "2675" here, so F2 gives 2.68.
    return FromDouble(n.d, n.isFloat ? 7 : 15, n.isFloat);
}

std::string WithSign(const Digits& d, std::string body, const Culture& c) {
    // The sign is judged on the digits passed in, so callers that round to a fixed place do so
    // first: -0.001 under F2 has no digits left and prints 0.00 without a minus.
    if (d.negative && !d.zero()) return c.negativeSign + body;
    return body;
}

std::string SpecialValue(const Number& n, const Culture& c) {
    if (n.isNaN) return c.nanSymbol;
    return n.d < 0 ? c.negativeInfinitySymbol : c.positiveInfinitySymbol;
}

// ---- custom numeric patterns

std::vector<std::string_view> Sections(std::string_view f) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char ch = f[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    return out;
}

// What one section asks for, counted in advance by Analyse because ApplyCustom must know the
// rounding and the padding before it writes the first character.
struct Pattern {
    int intPlaceholders = 0;
    int firstZero = -1;  // index among integer placeholders of the first '0'
    int fracPlaceholders = 0;
    int fracZeros = 0;  // fraction digits always shown
    bool grouping = false;
    int scale = 0;  // thousands to divide by
    int percent = 0, permille = 0;
    bool exponent = false;
    bool expPlus = false;
    int expDigits = 0;
    char expLetter = 'E';
};

Pattern Analyse(std::string_view f) {
    Pattern p;
    bool inFraction = false;
    bool seenDigit = false;
    int pendingCommas = 0;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char ch = f[i];
        if (quote) {
            if (ch == quote) quote = 0;
            continue;
        }
        switch (ch) {
            case '\'':
            case '"':
                quote = ch;
                break;
            case '\\':
                ++i;
                break;
            case '0':
            case '#':
                // A comma means grouping only if a digit placeholder follows it; commas left
                // before the point or the end each divide by a thousand. "#,##0" groups, while
                // "0,," shows 1234567 as 1.
                if (pendingCommas && seenDigit && !inFraction) p.grouping = true;
                pendingCommas = 0;
                seenDigit = true;
                if (inFraction) {
                    ++p.fracPlaceholders;
                    // Holds the position of the last '0', so a '#' before it is shown as well:
                    // "0.0##" has 1 and "0.0#0" has 3.
                    if (ch == '0') p.fracZeros = p.fracPlaceholders;
                } else {
                    if (ch == '0' && p.firstZero < 0) p.firstZero = p.intPlaceholders;
                    ++p.intPlaceholders;
                }
                break;
            case ',':
                if (!inFraction) ++pendingCommas;
                break;
            case '.':
                if (!inFraction) {
                    p.scale += pendingCommas;
                    pendingCommas = 0;
                    inFraction = true;
                }
                break;
            case '%':
                ++p.percent;
                break;
            case '\xE2':
                // The three UTF-8 bytes of the per mille sign. Only the scaling is noted here;
                // ApplyCustom copies the bytes through unchanged.
                if (f.substr(i, 3) == "\xE2\x80\xB0") {
                    ++p.permille;
                    i += 2;
                }
                break;
            case 'E':
            case 'e': {
                size_t j = i + 1;
                bool plus = false;
                if (j < f.size() && (f[j] == '+' || f[j] == '-')) plus = f[j++] == '+';
                size_t zeros = 0;
                while (j + zeros < f.size() && f[j + zeros] == '0') ++zeros;
                // An E with no zeros behind it is ordinary text. When it counts, its zeros are
                // skipped so that they are not taken for digit placeholders.
                if (zeros > 0 && !p.exponent) {
                    p.exponent = true;
                    p.expPlus = plus;
                    p.expDigits = static_cast<int>(zeros);
                    p.expLetter = ch;
                    i = j + zeros - 1;
                }
                break;
            }
            default:
                break;
        }
    }
    if (!inFraction) p.scale += pendingCommas;
    return p;
}

std::string ApplyCustom(std::string_view f, Digits d, const Pattern& p, const Culture& c, bool showMinus) {
    int exp = 0;
    if (p.exponent) {
        int intDigits = std::max(1, p.intPlaceholders);
        if (!d.zero()) {
            RoundSignificant(d, intDigits + p.fracPlaceholders);
            // Read after rounding, which may have raised d.exponent. With "0.00E+00", 1234.5 keeps
            // "123", exp becomes 3 and the point moves behind the first digit: 1.23E+03.
            exp = d.exponent - intDigits;
            d.exponent = intDigits;
        }
    } else {
        RoundAt(d, p.fracPlaceholders);
    }
    // Empty rather than "0" below one, so "#.##" shows 0.5 as .5; a '0' placeholder brings the
    // zero back through the padding below.
    std::string integer = d.exponent > 0 && !d.zero() ? IntegerPart(d) : "";
    std::string fraction = FractionPart(d, p.fracPlaceholders);
    // Drops trailing zeros that only '#' placeholders cover: 1.5 under "0.00#" goes from "500" to
    // "50".
    while (static_cast<int>(fraction.size()) > p.fracZeros && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    // Integer digits right-aligned to the placeholders; extra ones go at the first.
    int L = static_cast<int>(integer.size());
    int P = p.intPlaceholders;
    // Every placeholder from the first '0' on must show a digit: "#00" gives at least two, so 7
    // becomes 07.
    int minDigits = p.firstZero >= 0 ? P - p.firstZero : 0;
    if (L < minDigits) {
        integer.insert(0, static_cast<size_t>(minDigits - L), '0');
        L = minDigits;
    }
    std::string out;
    if (showMinus && d.negative && !d.zero()) out += c.negativeSign;
    int placeholder = 0, fracIndex = 0;
    bool inFraction = false;
    size_t digitsEmitted = 0;
    auto emitDigit = [&](char digit) {
        out += digit;
        ++digitsEmitted;
        size_t remaining = integer.size() - digitsEmitted;
        // Counts the digits still to come, so the separator lands correctly when writing from the
        // left: in 1234567 it follows the 1, with six left, and the 4, with three left.
        if (p.grouping && remaining > 0 && remaining % 3 == 0) out += c.groupSeparator;
    };
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char ch = f[i];
        if (quote) {
            if (ch == quote)
                quote = 0;
            else
                out += ch;
            continue;
        }
        switch (ch) {
            case '\'':
            case '"':
                quote = ch;
                break;
            case '\\':
                if (i + 1 < f.size()) out += f[++i];
                break;
            case '0':
            case '#':
                if (!inFraction) {
                    int first = P - L;  // placeholder index of the first digit
                    // More digits than placeholders: the first placeholder writes the surplus
                    // along with its own digit. 12345 under "#,##0" has first = -1, so it writes 1
                    // and 2, and the next placeholder takes the 3.
                    if (placeholder == 0 && first < 0) {
                        for (int k = 0; k <= -first; ++k) emitDigit(integer[static_cast<size_t>(k)]);
                    } else if (placeholder >= first) {
                        emitDigit(integer[static_cast<size_t>(placeholder - first)]);
                    }
                    ++placeholder;
                } else {
                    if (fracIndex < static_cast<int>(fraction.size())) out += fraction[static_cast<size_t>(fracIndex)];
                    ++fracIndex;
                }
                break;
            case '.':
                if (!inFraction) {
                    inFraction = true;
                    // No fraction digits, no separator: 3 under "0.##" is just 3.
                    if (!fraction.empty()) out += c.decimalSeparator;
                } else {
                    out += '.';
                }
                break;
            // Already accounted for by Analyse as grouping or scaling, so it is not printed.
            case ',':
                break;
            case '%':
                out += c.percentSymbol;
                break;
            case 'E':
            case 'e': {
                if (!p.exponent) {
                    out += ch;
                    break;
                }
                size_t j = i + 1;
                if (j < f.size() && (f[j] == '+' || f[j] == '-')) ++j;
                size_t zeros = 0;
                while (j + zeros < f.size() && f[j + zeros] == '0') ++zeros;
                if (zeros == 0) {
                    out += ch;
                    break;
                }
                out += p.expLetter;
                out += Exponent(exp, p.expDigits, p.expPlus);
                i = j + zeros - 1;
                break;
            }
            default:
                out += ch;
                break;
        }
    }
    return out;
}

// Picks the section: the third for values that round to zero, the second for negatives, else the
// first. The second is applied without a minus, since its own text shows the sign; if it is empty,
// the first is used with one.
std::string CustomNumber(const Number& n, std::string_view format, const Culture& c) {
    if (n.isNaN || n.isInf) return SpecialValue(n, c);
    auto sections = Sections(format);
    Digits d = BaseDigits(n);
    auto prepare = [&](std::string_view section, Digits v) {
        Pattern p = Analyse(section);
        // Scaling moves the exponent, so no precision is lost: 0.256 under "0%" becomes 25.6 and
        // prints 26%. It must happen before rounding, or the wrong digits would be dropped.
        for (int k = 0; k < p.percent; ++k) v.exponent += 2;
        for (int k = 0; k < p.permille; ++k) v.exponent += 3;
        v.exponent -= 3 * p.scale;
        return std::make_pair(p, v);
    };
    auto [p0, v0] = prepare(sections[0], d);
    // A value that rounds to zero under the first section counts as zero.
    Digits rounded = v0;
    if (!p0.exponent) RoundAt(rounded, p0.fracPlaceholders);
    if (rounded.zero() && sections.size() >= 3) {
        auto [p2, v2] = prepare(sections[2], d);
        return ApplyCustom(sections[2], v2, p2, c, false);
    }
    if (d.negative && !d.zero() && sections.size() >= 2 && !sections[1].empty()) {
        Digits positive = d;
        positive.negative = false;
        auto [p1, v1] = prepare(sections[1], positive);
        return ApplyCustom(sections[1], v1, p1, c, false);
    }
    return ApplyCustom(sections[0], v0, p0, c, true);
}

std::string Hex(uint64_t v, int bits, bool upper, int minDigits) {
    // A negative value arrives sign-extended to 64 bits, so -1 from a 32-bit integer is cut to
    // FFFFFFFF. A full 64-bit width skips the mask because shifting by 64 is undefined.
    if (bits < 64) v &= (uint64_t{1} << bits) - 1;
    char buf[32];
    std::snprintf(buf, sizeof buf, upper ? "%llX" : "%llx", static_cast<unsigned long long>(v));
    std::string s = buf;
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
    return s;
}

std::string FormatNumber(const Number& n, std::string_view format, const Culture& c) {
    char letter = format.empty() ? 'G' : format[0];
    int precision = -1;
    bool standard = format.empty();
    if (!format.empty() && ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
        if (format.size() == 1) {
            // A lone letter is always a standard format, so an unknown one throws instead of being
            // printed. Otherwise only digits may follow, at most two: "N0" is standard, but "F100"
            // is read as a pattern.
            standard = true;
        } else if (format.size() <= 3) {
            int v = 0;
            bool digits = true;
            for (char ch : format.substr(1)) {
                if (ch < '0' || ch > '9')
                    digits = false;
                else
                    v = v * 10 + (ch - '0');
            }
            if (digits) {
                standard = true;
                precision = v;
            }
        }
    }
    if (!standard) return CustomNumber(n, format, c);
    char upper = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
    // X and D fall through so that they reject NaN and infinity with the same error as any other
    // non-integer.
    if ((n.isNaN || n.isInf) && upper != 'X' && upper != 'D') return SpecialValue(n, c);
    switch (upper) {
        case 'D': {
            if (!n.isInteger) BadFormat("D is for integers");
            Digits d = BaseDigits(n);
            std::string s = IntegerPart(d);
            // The precision counts digits without the sign, which is added afterwards: -5 under D3
            // gives -005.
            if (precision > 0 && static_cast<int>(s.size()) < precision)
                s.insert(0, static_cast<size_t>(precision) - s.size(), '0');
            return WithSign(d, s, c);
        }
        case 'X': {
            if (!n.isInteger) BadFormat("X is for integers");
            uint64_t bitsValue = n.isUnsigned ? n.u : static_cast<uint64_t>(n.i);
            return Hex(bitsValue, n.bits, letter == 'X', precision);
        }
        case 'F':
        case 'N': {
            int decimals = precision >= 0 ? precision : 2;
            Digits d = BaseDigits(n);
            RoundAt(d, decimals);
            return WithSign(d, Fixed(d, decimals, c, upper == 'N'), c);
        }
        case 'E': {
            int decimals = precision >= 0 ? precision : 6;
            Digits d = BaseDigits(n);
            return WithSign(d, Scientific(d, decimals, letter, c, 3), c);
        }
        case 'P': {
            int decimals = precision >= 0 ? precision : 2;
            Digits d = BaseDigits(n);
            // Multiplies by 100 before rounding, so 0.1234 under P1 gives 12.3. Zero keeps
            // exponent 0.
            if (!d.zero()) d.exponent += 2;
            RoundAt(d, decimals);
            std::string body = Fixed(d, decimals, c, true);
            // Pattern 1 puts the symbol right after the number, 2 right before it, and others
            // after a space. A minus goes in front of the whole result.
            switch (c.percentPositivePattern) {
                case 1:
                    body += c.percentSymbol;
                    break;
                case 2:
                    body = c.percentSymbol + body;
                    break;
                default:
                    body += " " + c.percentSymbol;
                    break;
            }
            return WithSign(d, body, c);
        }
        case 'C': {
            int decimals = precision >= 0 ? precision : c.currencyDecimalDigits;
            Digits d = BaseDigits(n);
            RoundAt(d, decimals);
            std::string body = Fixed(d, decimals, c, true);
            switch (c.currencyPositivePattern) {
                case 1:
                    body += c.currencySymbol;
                    break;
                case 2:
                    body = c.currencySymbol + " " + body;
                    break;
                case 3:
                    body += " " + c.currencySymbol;
                    break;
                default:
                    body = c.currencySymbol + body;
                    break;
            }
            return WithSign(d, body, c);
        }
        case 'G': {
            // Without a positive precision, integers show all their digits and never turn to
            // exponent form.
            if (n.isInteger && precision <= 0) return WithSign(BaseDigits(n), IntegerPart(BaseDigits(n)), c);
            char e = letter == 'g' ? 'e' : 'E';
            if (n.isInteger) return WithSign(BaseDigits(n), General(BaseDigits(n), precision, e, c), c);
            int p = precision > 0 ? precision : (n.isFloat ? 7 : 15);
            // At most 17 digits are drawn, enough to identify any double, but General still gets
            // the full precision, which sets where exponent form starts.
            Digits d = FromDouble(n.d, std::min(p, 17), n.isFloat);
            return WithSign(d, General(d, p, e, c), c);
        }
        case 'R': {
            if (n.isInteger) return WithSign(BaseDigits(n), IntegerPart(BaseDigits(n)), c);
            Digits d = FromDouble(n.d, 0, n.isFloat);
            // 99 exceeds any digit count here, so nothing is rounded. The threshold takes over the
            // choice of form: a double of 1E+15 or more uses an exponent.
            return WithSign(d, General(d, 99, 'E', c, n.isFloat ? 7 : 15), c);
        }
        default:
            BadFormat(std::string("unknown format ") + std::string(format));
    }
}

Number NumberOf(const FormatArg& a) {
    Number n;
    switch (a.kind) {
        case FormatArg::Kind::Int:
        case FormatArg::Kind::Enum:
            n.isInteger = true, n.i = a.i, n.bits = a.bits;
            break;
        case FormatArg::Kind::UInt:
            n.isInteger = true, n.isUnsigned = true, n.u = a.u, n.bits = a.bits;
            break;
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            n.isFloat = a.kind == FormatArg::Kind::Float;
            n.d = a.d;
            n.isNaN = std::isnan(a.d);
            n.isInf = std::isinf(a.d);
            break;
        default:
            break;
    }
    return n;
}

// Null, bool, char and string arguments ignore the format. Dates, time spans and custom objects
// interpret it themselves.
std::string ArgText(const Culture& c, const FormatArg& a, std::string_view format) {
    switch (a.kind) {
        case FormatArg::Kind::Null:
            return {};
        case FormatArg::Kind::Bool:
            return a.b ? "True" : "False";
        case FormatArg::Kind::Char: {
            std::string s;
            Utf8::Append(s, a.c);
            return s;
        }
        case FormatArg::Kind::String:
            return std::string(a.s);
        case FormatArg::Kind::Enum:
            // These formats ask for the name, with the number standing in when there is none.
            // Others, such as D or X, format the underlying integer.
            if (format.empty() || format == "G" || format == "g" || format == "F" || format == "f") {
                return a.s.empty() ? std::to_string(a.i) : std::string(a.s);
            }
            return FormatNumber(NumberOf(a), format, c);
        case FormatArg::Kind::Int:
        case FormatArg::Kind::UInt:
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            return FormatNumber(NumberOf(a), format, c);
        case FormatArg::Kind::DateTime:
            return a.dateTime.ToString(format, c);
        case FormatArg::Kind::TimeSpan:
            return a.timeSpan.ToString(format, c);
        case FormatArg::Kind::Custom:
            return a.custom(a.object, format, c);
    }
    return {};
}
}  // namespace

std::string FormatValue(const Culture& culture, const FormatArg& arg, std::string_view format) {
    return ArgText(culture, arg, format);
}

// Copies literal text and replaces items in one pass, so braces inside an argument's text are not
// interpreted. An argument may be used several times or not at all.
std::string FormatArgs(const Culture& culture, std::string_view f, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(f.size() + 16 * args.size());
    size_t i = 0;
    while (i < f.size()) {
        char ch = f[i];
        if (ch == '}') {
            // Doubled braces stand for one literal brace; a single closing brace outside an item
            // is an error.
            if (i + 1 < f.size() && f[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadFormat("unmatched '}' in \"" + std::string(f) + "\"");
        }
        if (ch != '{') {
            size_t next = f.find_first_of("{}", i);
            if (next == std::string_view::npos) next = f.size();
            out.append(f.substr(i, next - i));
            i = next;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        size_t j = i + 1;
        while (j < f.size() && f[j] == ' ') ++j;
        size_t start = j;
        size_t index = 0;
        while (j < f.size() && f[j] >= '0' && f[j] <= '9') index = index * 10 + static_cast<size_t>(f[j++] - '0');
        // Rejects a missing index and one longer than six digits, before the number is used to
        // pick an argument.
        if (j == start || j - start > 6) BadFormat("bad item index in \"" + std::string(f) + "\"");
        while (j < f.size() && f[j] == ' ') ++j;
        int align = 0;
        if (j < f.size() && f[j] == ',') {
            ++j;
            while (j < f.size() && f[j] == ' ') ++j;
            bool negative = j < f.size() && f[j] == '-';
            if (negative) ++j;
            size_t astart = j;
            while (j < f.size() && f[j] >= '0' && f[j] <= '9' && j - astart < 6) align = align * 10 + (f[j++] - '0');
            if (j == astart) BadFormat("bad alignment in \"" + std::string(f) + "\"");
            if (negative) align = -align;
            while (j < f.size() && f[j] == ' ') ++j;
        }
        std::string_view spec;
        if (j < f.size() && f[j] == ':') {
            size_t sstart = ++j;
            // The format runs to the first closing brace, spaces included; doubling a brace does
            // not escape it here.
            while (j < f.size() && f[j] != '}') {
                if (f[j] == '{') BadFormat("'{' inside a format item of \"" + std::string(f) + "\"");
                ++j;
            }
            spec = f.substr(sstart, j - sstart);
        }
        if (j >= f.size() || f[j] != '}') BadFormat("unclosed item in \"" + std::string(f) + "\"");
        if (index >= args.size())
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of "
                "the argument list: \"" +
                std::string(f) + "\"");
        std::string text = ArgText(culture, args[index], spec);
        size_t width = static_cast<size_t>(align < 0 ? -align : align);
        // The width is measured with Utf8::Length rather than in bytes. It is a minimum, so longer
        // text is not cut. For 42, "{0,5}" puts three spaces before the number and "{0,-5}" puts
        // them after it.
        size_t length = Utf8::Length(text);
        if (length < width) {
            if (align > 0) out.append(width - length, ' ');
            out += text;
            if (align < 0) out.append(width - length, ' ');
        } else {
            out += text;
        }
        i = j + 1;
    }
    return out;
}

std::string ToString(int v) { return std::to_string(v); }
std::string ToString(long v) { return std::to_string(v); }
std::string ToString(long long v) { return std::to_string(v); }
std::string ToString(unsigned v) { return std::to_string(v); }
std::string ToString(unsigned long v) { return std::to_string(v); }
std::string ToString(unsigned long long v) { return std::to_string(v); }
std::string ToString(bool v) { return v ? "True" : "False"; }
// Shows at most 7 digits for a float and 15 for a double, so different values can give the same
// text.
std::string ToString(float v, const Culture& culture) { return FormatValue(culture, MakeFormatArg(v), "G"); }
std::string ToString(double v, const Culture& culture) { return FormatValue(culture, MakeFormatArg(v), "G"); }
// Uses the shortest digits that read back as the same value and the invariant culture, so the
// result does not depend on a user's settings. One third as a float gives 0.33333334, where "G"
// gives 0.3333333.
std::string ToStringRoundTrip(float v) { return FormatValue(Culture::Invariant(), MakeFormatArg(v), "R"); }
std::string ToStringRoundTrip(double v) { return FormatValue(Culture::Invariant(), MakeFormatArg(v), "R"); }
