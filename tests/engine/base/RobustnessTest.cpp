/*
 * Feeds 3000 rounds of random text to the formatters, the number and date parsers, the JSON, XML
 * and regex readers and the byte decoders. Noise draws a string from an alphabet that suits the
 * reader at hand, and the results are dropped: a round passes when no call crashes or lets an
 * unexpected exception out. One seeded generator serves all rounds, so adding, removing or
 * reordering a draw shifts the inputs that follow.
 */
#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/GZip.h"
#include "engine/base/Json.h"
#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/base/Regex.h"
#include "engine/base/Utf8.h"
#include "engine/base/Xml.h"
#include "support/Testing.h"

namespace {
// Random text over an alphabet rich in the characters each reader cares about.
std::string Noise(Random& r, std::string_view alphabet, int maxLength) {
    std::string s;
    // Range leaves out its upper bound, so the length runs from 0 to maxLength and the index below
    // stays inside the alphabet.
    int n = r.Range(0, maxLength + 1);
    for (int i = 0; i < n; ++i) s += alphabet[static_cast<size_t>(r.Range(0, static_cast<int>(alphabet.size())))];
    return s;
}
}  // namespace

// Damaged or hostile text never crashes a reader: it is refused, or throws the documented exception.
TEST(Robustness, ReadersSurviveNoise) {
    Random r(2024);
    const std::string_view formatChars = "{}0123456789,:-NFDXPEGRC#.%;'\\\"ydMHhmsfFtKz/ eE+";
    const std::string_view numberChars = "0123456789+-.,eE \xC2\xA0infINFa";
    const std::string_view dateChars = "0123456789-/:.TZ+ APMJanMarchThu,GMT";
    const std::string_view jsonChars = "{}[]\":,0123456789.eE-+truefalsn\\u \x01\xC3\xA9";
    const std::string_view xmlChars = "<>/=\"'abc &;!-[]?\n";
    const std::string_view regexChars = "()[]{}*+?|^$.\\dws-0123456789a,<>=!:#";
    for (int i = 0; i < 3000; ++i) {
        std::string f = Noise(r, formatChars, 24);
        try {
            Format(f, 1234.5, -7, DateTime(2024, 3, 7), TimeSpan(1, 2, 3));
        } catch (const FormatException&) {
        }
        // In a try block of its own, so that a refusal by Format above does not skip these calls.
        try {
            ToString(-0.001, f);
            DateTime(2024, 3, 7).ToString(f);
            TimeSpan(0, 1, 2).ToString(f);
        } catch (const FormatException&) {
        }
        std::string n = Noise(r, numberChars, 16);
        ParseDouble(n, *Culture::Find("de-DE"));
        ParseFloat(n);
        ParseInt(n);
        ParseULong(n);
        std::string d = Noise(r, dateChars, 30);
        DateTime::TryParse(d);
        DateTime::TryParseExact(d, "yyyy-MM-dd HH:mm:ss");
        TimeSpan::TryParse(d);
        JsonValue::TryParse(Noise(r, jsonChars, 40));
        XmlDocument doc;
        if (doc.Load(Noise(r, xmlChars, 40))) doc.root().children();
        if (auto re = Regex::TryCreate(Noise(r, regexChars, 12))) re->Matches("a1,b22 <c>=d");
        // The length of 12 is given because the alphabet holds a zero byte; without it the view
        // would end after three bytes.
        std::string bytes = Noise(r, std::string_view("\x1f\x8b\x08\x00\xff\x80\xc3\xa9xyz=", 12), 40);
        GZip::TryDecompress(bytes, 1 << 16);
        Base64::Decode(bytes);
        Utf8::Substring(bytes, 3, 5);
        Utf8::ToTitleCase(bytes);
    }
}
