/*
 * Checks how values become text and how text becomes values again. Composite format strings pass
 * each item to a formatter for its type, with the culture supplying separators, signs, percent
 * patterns and date order. Parsing is tested as the counterpart: it returns an empty optional on
 * bad or out-of-range input, where a bad format string throws. The last test joins the two sides
 * by reading back what was written in each known culture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "support/Testing.h"

namespace {
enum class Suit { None, Spades, Diamonds, Clubs, Hearts };
// The names are listed again here for the formatter; a value outside the list, such as 9, prints
// as its number.
ENUM_NAMES(Suit, None, Spades, Diamonds, Clubs, Hearts)

struct Point {
    int x, y;
    // Format picks up this member for a type it does not otherwise know, so a Point can be passed
    // as an item directly.
    std::string ToString() const { return Format("<{0};{1}>", x, y); }
};

// Find returns null for an unknown name and this dereferences it unchecked, so pass only names
// that are known to exist.
const Culture& C(const char* name) { return *Culture::Find(name); }
}  // namespace

TEST(Format, CompositeItems) {
    // A negative width aligns to the left: ab is padded to four characters before the bar.
    EXPECT_EQ(Format("{0:N0} of {1,-4}|", 12345, "ab"), "12,345 of ab  |");
    EXPECT_EQ(Format("[{0,5}] [{0,-5}]", 42), "[   42] [42   ]");
    // Doubled braces stand for one literal brace, so {{0}} yields {0} and takes no argument; only
    // the single-braced item is replaced by 7.
    EXPECT_EQ(Format("{{0}} {0}}}", 7), "{0} 7}");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', "b"), "bab");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    // D asks for an enum's number instead of its name, and Hearts is the fifth entry counted from
    // zero.
    EXPECT_EQ(Format("{0} {1} {2:D}", Suit::Clubs, static_cast<Suit>(9), Suit::Hearts), "Clubs 9 4");
    EXPECT_EQ(Format("{0}", Point{1, -2}), "<1;-2>");
    // The text is five bytes but three characters, so a width of six adds three spaces.
    EXPECT_EQ(Format("{0,6}|", "\xC3\xA9t\xC3\xA9"), "   \xC3\xA9t\xC3\xA9|");  // width counts characters
    EXPECT_EQ(Format("{0}", nullptr), "");
}

TEST(Format, BadFormatsThrow) {
    // In turn: an index past the arguments, an unclosed item, a stray closing brace, an index that
    // is no number, a missing width, and hexadecimal asked of a double.
    for (const char* f : {"{1}", "{0", "x}", "{a}", "{0,}", "{0:X}"}) {
        EXPECT_THROW(Format(f, 1.5), FormatException) << f;
    }
}

TEST(Format, StandardNumbers) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // Ties round away from zero, so 2.25 gives 2.3. A negative that rounds to zero loses its sign,
    // as -0.4 does. E writes at least three exponent digits and G at least two. G turns to an
    // exponent below 0.0001 and, without a precision, at 1E+15, where fifteen digits no longer
    // suffice.
    const Case cases[] = {
        {"{0:N0}", 1234567.5, "1,234,568"},
        {"{0:N2}", -1234.567, "-1,234.57"},
        {"{0:F1}", 2.25, "2.3"},
        {"{0:F2}", 0.125, "0.13"},
        {"{0:F0}", -0.4, "0"},
        {"{0:P0}", 0.5, "50 %"},
        {"{0:P1}", 0.12345, "12.3 %"},
        {"{0:E2}", 12345.678, "1.23E+004"},
        {"{0:F8}", 1.0 / 3, "0.33333333"},
        {"{0:G3}", 1234567.0, "1.23E+06"},
        {"{0:G}", 0.0001, "0.0001"},
        {"{0:G}", 0.00001, "1E-05"},
        {"{0:R}", 0.1, "0.1"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
    };
    for (auto& c : cases) EXPECT_EQ(Format(c.format, c.value), c.expected) << c.format << " " << c.value;

    // The digit count of D leaves out the sign, so -5 with D2 is -05. Hexadecimal shows a negative
    // int as its 32-bit two's complement, and the letter's case sets the case of the digits.
    EXPECT_EQ(Format("{0:D4} {1:D2} {2:X} {3:x4} {4:X}", 42, -5, 255, 10, -1), "0042 -05 FF 000a FFFFFFFF");
    EXPECT_EQ(Format("{0:N0} {1:N1}", -1234567, 5u), "-1,234,567 5.0");
    // The smallest int64 has no positive counterpart, so negating it before printing would
    // overflow; this case guards that edge.
    EXPECT_EQ(Format("{0} {1}", std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max()),
              "-9223372036854775808 18446744073709551615");
    EXPECT_EQ(Format("{0} {1}", std::nan(""), -std::numeric_limits<double>::infinity()), "NaN -Infinity");
}

// Floats print as their general form with seven significant digits, as the save text needs.
TEST(Format, FloatsUseSevenDigits) {
    EXPECT_EQ(ToString(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(ToString(12345678.0f), "1.234568E+07");
    EXPECT_EQ(ToString(0.5f), "0.5");
    EXPECT_EQ(ToString(100.0f), "100");
    EXPECT_EQ(ToString(-0.000012345f), "-1.2345E-05");
    EXPECT_EQ(ToString(0.1f), "0.1");
    EXPECT_EQ(ToString(0.5f, C("de-DE")), "0,5");
    EXPECT_EQ(ToStringRoundTrip(0.1f), "0.1");
    // This is 2 to the power 24 plus 1, which a float cannot hold, so the last digit survives only
    // if the value stays a double throughout.
    EXPECT_EQ(ToStringRoundTrip(16777217.0), "16777217");
    EXPECT_EQ(ToString(0.1), "0.1");
    // Seven digits are not enough to restore every float: 12345678 is written as 1.234568E+07 and
    // comes back as 12345680.
    EXPECT_EQ(*ParseFloat(ToString(12345678.0f)), 12345680.0f);
}

TEST(Format, CustomNumbers) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // A 0 forces a digit and a # shows one only if it matters, so 0.5 with #.## has no leading
    // zero. A second section formats negatives without the sign, a third formats zero. Each
    // trailing comma divides by a thousand: 12345678 with two commas gives 12. Quotes or a
    // backslash turn # into plain text.
    const Case cases[] = {
        {"0.00", 3.14159, "3.14"},
        {"0.00", -0.001, "0.00"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 12, "12"},
        {"00", 5, "05"},
        {"00", 123, "123"},
        {"#.##", 0.5, ".5"},
        {"0.#", 2, "2"},
        {"0.#", 2.25, "2.3"},
        {"0%", 0.256, "26%"},
        {"0.0;(0.0)", -2.5, "(2.5)"},
        {"0;-0;'zero'", 0, "zero"},
        {"#,#", 1234, "1,234"},
        {"0,,", 12345678, "12"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"(000) 000-0000", 5551234567, "(555) 123-4567"},
        {"'#'0", 7, "#7"},
        {"\\#0", 7, "#7"},
    };
    for (auto& c : cases) EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.format << " " << c.value;
    EXPECT_EQ(ToString(1234, "#,##0"), "1,234");
}

TEST(Format, Cultures) {
    struct Case {
        const char* culture;
        const char* expected;
    };
    // The bytes E2 80 AF are a narrow no-break space and C2 A0 a no-break space, both used as
    // group separators. The literals are split after them because a hex escape would otherwise
    // swallow the digits that follow.
    const Case cases[] = {
        {"", "1,234,567.89|50 %|12/25/2024 18:30:05"},
        {"en-US", "1,234,567.89|50%|12/25/2024 6:30:05 PM"},
        {"de-DE", "1.234.567,89|50 %|25.12.2024 18:30:05"},
        {"fr-FR",
         "1\xE2\x80\xAF"
         "234\xE2\x80\xAF"
         "567,89|50 %|25/12/2024 18:30:05"},
        {"es-ES", "1.234.567,89|50 %|25/12/2024 18:30:05"},
        {"pt-BR", "1.234.567,89|50%|25/12/2024 18:30:05"},
        {"it-IT", "1.234.567,89|50%|25/12/2024 18:30:05"},
        {"ru-RU",
         "1\xC2\xA0"
         "234\xC2\xA0"
         "567,89|50 %|25.12.2024 18:30:05"},
        {"ja-JP", "1,234,567.89|50%|2024/12/25 18:30:05"},
        {"en-GB", "1,234,567.89|50%|25/12/2024 18:30:05"},
        {"nl-NL", "1.234.567,89|50%|25-12-2024 18:30:05"},
        {"da-DK", "1.234.567,89|50 %|25.12.2024 18.30.05"},
        {"sv-SE",
         "1\xC2\xA0"
         "234\xC2\xA0"
         "567,89|50 %|2024-12-25 18:30:05"},
        {"tr-TR", "1.234.567,89|%50|25.12.2024 18:30:05"},
        {"ko-KR", "1,234,567.89|50%|2024-12-25 \xEC\x98\xA4\xED\x9B\x84 6:30:05"},
        {"zh-CN", "1,234,567.89|50%|2024/12/25 18:30:05"},
    };
    DateTime d(2024, 12, 25, 18, 30, 5);
    for (auto& c : cases) {
        const Culture* culture = Culture::Find(c.culture);
        ASSERT_NE(culture, nullptr) << c.culture;
        EXPECT_EQ(Format(*culture, "{0:N2}|{1:P0}|{2}", 1234567.891, 0.5, d), c.expected) << c.culture;
    }
    // Lookup ignores case and accepts an underscore for the hyphen. The pointers are compared, so
    // both spellings must yield the same culture object.
    EXPECT_EQ(Culture::Find("pt_br"), Culture::Find("pt-BR"));
    EXPECT_EQ(Culture::Find("de"), Culture::Find("de-DE"));
    // An unknown name gives null and does not fall back to a default culture.
    EXPECT_EQ(Culture::Find("xx-YY"), nullptr);
    EXPECT_EQ(Culture::Find("zh-Hant")->name, "zh-HK");
    EXPECT_EQ(Culture::Find("no")->name, "nb-NO");
    EXPECT_EQ(Culture::Find("es")->name, "es-ES");
}

TEST(Format, DatesAndSpansInItems) {
    DateTime d(2024, 3, 7, 9, 5, 2, 40, DateTimeKind::Utc);
    EXPECT_EQ(Format("{0:yyyy-MM-dd HH:mm:ss}", d), "2024-03-07 09:05:02");
    EXPECT_EQ(Format("{0:dddd d MMM yy, h:mm tt}", d), "Thursday 7 Mar 24, 9:05 AM");
    EXPECT_EQ(Format("{0:o}", d), "2024-03-07T09:05:02.0400000Z");
    // F drops trailing zeros, so 40 ms shows as .04; when nothing is left, the decimal point goes
    // as well.
    EXPECT_EQ(Format("{0:HH:mm:ss.FFF}|{1:ss.FFF}", d, DateTime(2024, 1, 1)), "09:05:02.04|00");
    EXPECT_EQ(Format(C("fr-FR"), "{0:dddd d MMMM}", d), "jeudi 7 mars");
    TimeSpan t(1, 2, 3, 4, 500);
    // In a span format the colon is not a separator by itself and must be escaped. The short form
    // g leaves out zero days and does not pad the hours.
    EXPECT_EQ(Format("{0}|{1:hh\\:mm\\:ss}|{2:g}", t, t, TimeSpan(0, 5, 7)), "1.02:03:04.5000000|02:03:04|0:05:07");
    // The percent sign marks a single letter as a custom format; it prints nothing itself.
    EXPECT_EQ(Format("{0}|{1:%m}", -TimeSpan(0, 0, 90), TimeSpan(0, 12, 0)), "-00:01:30|12");
}

TEST(Parse, Numbers) {
    EXPECT_EQ(ParseInt(" -15 "), -15);
    EXPECT_EQ(ParseInt("+7"), 7);
    EXPECT_EQ(ParseInt("2147483647"), 2147483647);
    EXPECT_EQ(ParseInt("-2147483648"), std::numeric_limits<int32_t>::min());
    // Integers accept outer spaces and one sign, but no separators, fraction, prefix or inner
    // space, and a value one past the limit fails instead of wrapping.
    for (const char* bad : {"", " ", "12abc", "2147483648", "1,000", "1.0", "- 1", "0x10"})
        EXPECT_FALSE(ParseInt(bad).has_value()) << bad;
    EXPECT_EQ(ParseUInt("4294967295"), 4294967295u);
    EXPECT_FALSE(ParseUInt("-1").has_value());
    EXPECT_EQ(ParseLong("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(ParseLong("12345678901234567890").has_value());
    EXPECT_EQ(ParseULong("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(ParseULong("18446744073709551616").has_value());

    EXPECT_EQ(ParseDouble("1,234.5"), 1234.5);
    EXPECT_EQ(ParseDouble(" -1.5e3 "), -1500.0);
    EXPECT_EQ(ParseDouble(".5"), 0.5);
    EXPECT_EQ(ParseDouble("1,5", C("de-DE")), 1.5);
    EXPECT_EQ(ParseDouble("1.234,5", C("de-DE")), 1234.5);
    // The French culture writes a narrow no-break space between groups, yet a plain typed space
    // must be read as well.
    EXPECT_EQ(ParseDouble("1 234,5", C("fr-FR")), 1234.5);
    EXPECT_EQ(ParseFloat("0.3333333"), 0.3333333f);
    // Too small a value becomes zero, while one too large for a float, such as 1e39 below, gives
    // no result.
    EXPECT_EQ(ParseFloat("1E-50"), 0.0f);
    EXPECT_TRUE(std::isinf(*ParseDouble("Infinity")));
    EXPECT_TRUE(std::isnan(*ParseFloat("NaN")));
    for (const char* bad : {"", "abc", "1e", "1.2.3", "1e400x", ",5", "--1"})
        EXPECT_FALSE(ParseDouble(bad).has_value()) << bad;
    EXPECT_FALSE(ParseFloat("1e39").has_value());
    // The comma groups digits by default, so this text may fail or read as another number, but it
    // must not become 1.5.
    EXPECT_FALSE(ParseDouble("1,5").has_value() && *ParseDouble("1,5") == 1.5);

    EXPECT_EQ(ParseBool(" TRUE "), true);
    EXPECT_EQ(ParseBool("False"), false);
    EXPECT_FALSE(ParseBool("yes").has_value());
    EXPECT_EQ(ParseHex("14604A"), 0x14604Au);
}

// Plain decimals are read where they stand; each culture must still read them its own way, and
// what the plain reading cannot give (out of range) falls to the full one.
TEST(Parse, PlainDecimalsReadAsTheCultureReadsThem) {
    Culture dash = Culture::Invariant();
    dash.negativeSign = "--";
    // These force the fallback: tiny is 1e-401, which underflows to zero, and huge has 400 digits,
    // beyond the largest double.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::string huge = "-" + std::string(400, '9');
    // The dot groups digits in German, so -1.5 reads as -15, while French refuses it. The custom
    // culture reads its own -- and the plain minus alike. A trailing no-break space is trimmed,
    // and a lone sign is not a number.
    struct Case {
        std::string text;
        const Culture* culture;
        std::optional<double> expected;
    } cases[] = {
        {"12.5", &Culture::Invariant(), 12.5},
        {"-0.1", &Culture::Invariant(), -0.1},
        {"007", &Culture::Invariant(), 7},
        {" 3.25\xC2\xA0", &Culture::Invariant(), 3.25},
        {"1.", &Culture::Invariant(), 1},
        {"-", &Culture::Invariant(), std::nullopt},
        {"1.234", &C("de-DE"), 1234},
        {"-1.5", &C("de-DE"), -15},
        {"12", &C("de-DE"), 12},
        {"1.5", &C("fr-FR"), std::nullopt},
        {"--2.5", &dash, -2.5},
        {"-2.5", &dash, -2.5},
        {tiny, &Culture::Invariant(), 0},
        {huge, &Culture::Invariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> f = ParseFloat(c.text, *c.culture);
        const std::optional<double> d = ParseDouble(c.text, *c.culture);
        ASSERT_EQ(f.has_value(), c.expected.has_value()) << c.text << " " << c.culture->name;
        ASSERT_EQ(d.has_value(), c.expected.has_value()) << c.text << " " << c.culture->name;
        // Both results are known to be empty here, so the dereferences below must be skipped.
        if (!c.expected) continue;
        EXPECT_EQ(*f, static_cast<float>(*c.expected)) << c.text;
        EXPECT_EQ(*d, *c.expected) << c.text;
    }
    // Negative zero equals zero, so only the sign bit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(*ParseFloat("-0")));
}

TEST(Parse, RoundTripsWhatFormatWrites) {
    for (float f : {0.0f, 1.0f / 3, -2.5e-7f, 3.4e38f, 1e-38f, 123.456f}) {
        for (const Culture* c : Culture::All()) {
            auto back = ParseFloat(ToStringRoundTrip(f), Culture::Invariant());
            EXPECT_EQ(back, f);
            // The general form keeps seven digits, so it is compared with a relative tolerance;
            // for 0 that tolerance is zero and the match must be exact.
            auto general = ParseFloat(ToString(f, *c), *c);
            ASSERT_TRUE(general.has_value()) << ToString(f, *c) << " " << c->name;
            EXPECT_NEAR(*general, f, std::fabs(f) * 1e-6f) << c->name;
        }
    }
}
