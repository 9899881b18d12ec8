/*
 * Parses numbers, searches and edits UTF-8 text, and writes Roman numerals. Work that counts or
 * reorders characters goes through the Utf8 helpers, while plain searches run on the bytes and
 * convert the position afterwards where characters are wanted. The emoji removal turns a table of
 * code point ranges into a regex pattern, then compiles it, each once on first use. Apart from
 * those two cached objects and the constant numeral tables, no state is held between calls.
 */
#include "util/extensions/StringExtensions.h"

#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/Regex.h"
#include "engine/base/Utf8.h"

namespace {

// Both ends are inclusive; a single code point has first equal to last.
struct CodeRange {
    char32_t first, last;
};

// The emoji set, as code point ranges.
constexpr CodeRange EMOJI_RANGES[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},   {0x25AA, 0x25AB},
    {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2604},   {0x260E, 0x260E},
    {0x2611, 0x2611},   {0x2614, 0x2615},   {0x2618, 0x2618},   {0x261D, 0x261D},   {0x2620, 0x2620},
    {0x2622, 0x2623},   {0x2626, 0x2626},   {0x262A, 0x262A},   {0x262E, 0x262F},   {0x2638, 0x263A},
    {0x2640, 0x2640},   {0x2642, 0x2642},   {0x2648, 0x2653},   {0x2660, 0x2660},   {0x2663, 0x2663},
    {0x2665, 0x2666},   {0x2668, 0x2668},   {0x267B, 0x267B},   {0x267F, 0x267F},   {0x2692, 0x2697},
    {0x2699, 0x2699},   {0x269B, 0x269C},   {0x26A0, 0x26A1},   {0x26AA, 0x26AB},   {0x26B0, 0x26B1},
    {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26C8, 0x26C8},   {0x26CE, 0x26CF},   {0x26D1, 0x26D1},
    {0x26D3, 0x26D4},   {0x26E9, 0x26EA},   {0x26F0, 0x26F5},   {0x26F7, 0x26FA},   {0x26FD, 0x26FD},
    {0x2702, 0x2702},   {0x2705, 0x2705},   {0x2708, 0x270D},   {0x270F, 0x270F},   {0x2712, 0x2712},
    {0x2714, 0x2714},   {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},   {0x2728, 0x2728},
    {0x2733, 0x2734},   {0x2744, 0x2744},   {0x2747, 0x2747},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2763, 0x2764},   {0x2795, 0x2797},   {0x27A1, 0x27A1},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},
    {0x3299, 0x3299},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F202}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F321}, {0x1F324, 0x1F393},
    {0x1F396, 0x1F397}, {0x1F399, 0x1F39B}, {0x1F39E, 0x1F3F0}, {0x1F3F3, 0x1F3F5}, {0x1F3F7, 0x1F3FF},
    {0x1F400, 0x1F4FD}, {0x1F4FF, 0x1F53D}, {0x1F549, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F56F, 0x1F570},
    {0x1F573, 0x1F57A}, {0x1F587, 0x1F587}, {0x1F58A, 0x1F58D}, {0x1F590, 0x1F590}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A5}, {0x1F5A8, 0x1F5A8}, {0x1F5B1, 0x1F5B2}, {0x1F5BC, 0x1F5BC}, {0x1F5C2, 0x1F5C4},
    {0x1F5D1, 0x1F5D3}, {0x1F5DC, 0x1F5DE}, {0x1F5E1, 0x1F5E1}, {0x1F5E3, 0x1F5E3}, {0x1F5E8, 0x1F5E8},
    {0x1F5EF, 0x1F5EF}, {0x1F5F3, 0x1F5F3}, {0x1F5FA, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CB, 0x1F6D2},
    {0x1F6E0, 0x1F6E5}, {0x1F6E9, 0x1F6E9}, {0x1F6EB, 0x1F6EC}, {0x1F6F0, 0x1F6F0}, {0x1F6F3, 0x1F6F6},
    {0x1F910, 0x1F91E}, {0x1F920, 0x1F927}, {0x1F930, 0x1F930}, {0x1F933, 0x1F93A}, {0x1F93C, 0x1F93E},
    {0x1F940, 0x1F945}, {0x1F947, 0x1F94B}, {0x1F950, 0x1F95E}, {0x1F980, 0x1F991}, {0x1F9C0, 0x1F9C0},
};

// The function-local static delays compilation until the first call and then shares the one regex
// between callers. Its initialiser calls EMOJI_REGEX_PATTERN, so the pattern exists before it is
// compiled.
const Regex& EmojiRegex() {
    static const Regex regex(StringExtensions::EMOJI_REGEX_PATTERN());
    return regex;
}

}  // namespace

const std::string& StringExtensions::EMOJI_REGEX_PATTERN() {
    static const std::string pattern = [] {
        std::string p = "[";
        // Joins the ranges into one character class. The range 0x2194 to 0x2199 becomes
        // \x{2194}-\x{2199}, while a single code point such as 0x2122 is written once, without a
        // dash.
        for (const CodeRange& r : EMOJI_RANGES) {
            p += Format("\\x{{{0:X}}}", static_cast<uint32_t>(r.first));
            if (r.last != r.first) p += Format("-\\x{{{0:X}}}", static_cast<uint32_t>(r.last));
        }
        return p + "]";
    }();
    return pattern;
}

// The parser's empty result is what selects the default, so a caller cannot tell a failure from a
// text that really holds the default value. The culture is looked up on each call, so a change of
// culture affects the next parse. The three parsers below work alike.
int32_t StringExtensions::ToInt32(std::string_view text, int32_t defaultValue) {
    return ParseInt(text, Culture::Current()).value_or(defaultValue);
}

int64_t StringExtensions::ToLong(std::string_view text, int64_t defaultValue) {
    return ParseLong(text, Culture::Current()).value_or(defaultValue);
}

float StringExtensions::ToFloat(std::string_view text, float defaultValue) {
    return ParseFloat(text, Culture::Current()).value_or(defaultValue);
}

double StringExtensions::ToDouble(std::string_view text, double defaultValue) {
    return ParseDouble(text, Culture::Current()).value_or(defaultValue);
}

bool StringExtensions::MatchesAny(const std::optional<std::string_view>& text,
                                  const std::vector<std::optional<std::string_view>>* candidates) {
    // No list and an empty list both answer false, even for a missing text. Within a list, a
    // missing text matches a missing candidate but not an empty string.
    if (!candidates || candidates->empty()) return false;
    for (const auto& c : *candidates)
        if (c == text) return true;
    return false;
}

bool StringExtensions::MatchesAny(std::string_view text, const std::vector<std::string>& candidates) {
    for (const std::string& c : candidates)
        if (c == text) return true;
    return false;
}

// Code points outside the table are kept as they are.
std::string StringExtensions::RemoveEmojis(std::string_view text) { return EmojiRegex().Replace(text, ""); }

std::string StringExtensions::Reverse(std::string_view text) {
    // Decoding first keeps multi-byte characters whole, as reversing the raw bytes would break
    // their sequences. The unit is the code point, not a group of combined ones.
    std::u32string chars = Utf8::Decode(text);
    return Utf8::Encode(std::u32string(chars.rbegin(), chars.rend()));
}

std::vector<int> StringExtensions::AllIndicesOf(std::string_view text, std::string_view value) {
    std::vector<int> out;
    if (value.empty()) return out;
    size_t from = 0;
    while (true) {
        size_t at = text.find(value, from);
        if (at == std::string_view::npos) break;
        // The match is found as a byte offset, and counting the characters before it gives the
        // position to report. In "éaéa", the letter a sits at bytes 2 and 5 but is reported at 1
        // and 3.
        out.push_back(static_cast<int>(Utf8::Length(text.substr(0, at))));
        // Continuing after the whole match prevents overlaps: "aa" in "aaaa" is found at 0 and 2,
        // not at 1.
        from = at + value.size();
    }
    return out;
}

// The suffix counts towards the limit: "Hello world" with a limit of 8 and the suffix "..." keeps
// 5 characters and gives "Hello...". A negative limit returns the text whole. A suffix longer than
// the limit throws, but only once the text needs cutting.
std::string StringExtensions::Truncate(std::string_view text, int maxLength, std::string_view suffix) {
    size_t length = Utf8::Length(text);
    if (text.empty() || maxLength < 0 || length <= static_cast<size_t>(maxLength)) return std::string(text);
    size_t suffixLength = Utf8::Length(suffix);
    if (suffixLength > static_cast<size_t>(maxLength))
        throw ArgumentOutOfRangeException("maxLength is shorter than the suffix");
    return Utf8::Substring(text, 0, static_cast<size_t>(maxLength) - suffixLength) + std::string(suffix);
}

// The views must not point into the builder itself, because growing it can move its storage and
// leave them dangling.
std::string& StringBuilderExtensions::Append(std::string& builder, const std::vector<std::string_view>& texts) {
    for (std::string_view t : texts) builder += t;
    return builder;
}

std::string& StringBuilderExtensions::AppendLine(std::string& builder, const std::vector<std::string_view>& texts) {
    Append(builder, texts);
    builder += '\n';
    return builder;
}

int StringBuilderExtensions::IndexOf(const std::string& builder, std::string_view toFind, int startIndex,
                                     bool ignoreCase) {
    if (builder.empty() || toFind.empty() || startIndex < 0 || static_cast<size_t>(startIndex) >= builder.size())
        return -1;
    if (!ignoreCase) {
        size_t at = builder.find(toFind, static_cast<size_t>(startIndex));
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
    // The needle is lowered once here and the builder's characters are lowered as they are
    // compared, so neither input changes. Comparison is one code point to one code point. The
    // start index should fall on a character boundary, since decoding begins there.
    std::u32string needle = Utf8::Decode(toFind);
    for (char32_t& c : needle) c = Utf8::ToLower(c);
    // Try every start, so a match that begins inside a failed partial one is still found.
    size_t pos = static_cast<size_t>(startIndex);
    while (pos < builder.size()) {
        // pos marks the candidate start and scan runs ahead of it, so a failed attempt loses
        // nothing. Looking for "ab" in "xAab", the start at byte 1 matches A and then fails, and
        // the start at byte 2 succeeds, giving 2.
        size_t start = pos, scan = pos, matched = 0;
        while (matched < needle.size() && scan < builder.size()) {
            if (Utf8::ToLower(Utf8::Next(builder, scan)) != needle[matched]) break;
            ++matched;
        }
        if (matched == needle.size()) return static_cast<int>(start);
        Utf8::Next(builder, pos);
    }
    return -1;
}

// Each table is indexed by a decimal digit, and the empty entry at 0 makes a zero digit add
// nothing.
const std::string_view IntExtensions::ROMAN_NUMERALS_HUNDREDS[10] = {"",  "C",  "CC",  "CCC",  "CD",
                                                                     "D", "DC", "DCC", "DCCC", "CM"};
const std::string_view IntExtensions::ROMAN_NUMERALS_TENS[10] = {"",  "X",  "XX",  "XXX",  "XL",
                                                                 "L", "LX", "LXX", "LXXX", "XC"};
const std::string_view IntExtensions::ROMAN_NUMERALS_ONES[10] = {"",  "I",  "II",  "III",  "IV",
                                                                 "V", "VI", "VII", "VIII", "IX"};

// The loop leaves a number below 1000, which keeps the three table indices within 0 to 9. For 1994
// it writes M, then 994 gives CM, XC and IV: MCMXCIV. Zero gives an empty text, and larger numbers
// simply repeat M, so 4000 is MMMM.
std::string IntExtensions::ToRomanNumeral(uint32_t number) {
    std::string out;
    while (number >= 1000) {
        out += 'M';
        number -= 1000;
    }
    out += ROMAN_NUMERALS_HUNDREDS[number / 100];
    out += ROMAN_NUMERALS_TENS[(number % 100) / 10];
    out += ROMAN_NUMERALS_ONES[number % 10];
    return out;
}

std::string IntExtensions::ToRomanNumeral(int32_t number) {
    // Widening to 64 bits before negating matters for the lowest int32_t, whose positive
    // counterpart does not fit in 32 signed bits.
    if (number < 0) return "-" + ToRomanNumeral(static_cast<uint32_t>(-static_cast<int64_t>(number)));
    // The cast selects the unsigned overload; without it this function would call itself forever.
    return ToRomanNumeral(static_cast<uint32_t>(number));
}
