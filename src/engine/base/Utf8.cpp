/*
 * Walks UTF-8 text one code point at a time and builds counting, slicing, conversion, case mapping
 * and trimming on that walk. Next decodes and advances, Append encodes, and the string functions
 * combine them in loops. A malformed byte yields U+FFFD and moves the position by one byte, so the
 * loops always end and such a byte counts as a character. Case and character classes come from
 * fixed code-point ranges, not from the locale.
 */
#include "engine/base/Utf8.h"

namespace Utf8 {
// pos must be below s.size(), since the first byte is read without a check.
char32_t Next(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    char32_t c, min;
    // The lead byte tells how many bytes follow. min is the smallest code point that needs this
    // length; the check after the loop uses it to refuse overlong forms such as C0 80.
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, c = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, c = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, c = b0 & 0x07, min = 0x10000;
    else {
        ++pos;
        return 0xFFFD;
    }
    // pos + extra is the index of the sequence's last byte. A cut-off sequence is replaced byte by
    // byte: E3 80 at the end of the text gives two U+FFFD.
    if (pos + static_cast<size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(pos + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        // For C3 A9, c starts as 3 and becomes 3 * 64 + 41 = 233, which is U+00E9.
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<size_t>(extra) + 1;
    return c;
}

void Append(std::string& out, char32_t c) {
    // Surrogates and values above U+10FFFF have no valid UTF-8 form, so they are replaced rather
    // than encoded.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

size_t Length(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size();) {
        Next(s, pos);
        ++n;
    }
    return n;
}

size_t Utf16Length(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size();) n += Next(s, pos) > 0xFFFF ? 2 : 1;
    return n;
}

// An index past the end answers s.size(), which keeps substr in Substring from throwing.
size_t ByteOffset(std::string_view s, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < s.size(); ++i) Next(s, pos);
    return pos;
}

std::string Substring(std::string_view s, size_t start, size_t count) {
    size_t from = ByteOffset(s, start);
    if (count == std::string_view::npos) return std::string(s.substr(from));
    size_t to = from;
    for (size_t i = 0; i < count && to < s.size(); ++i) Next(s, to);
    return std::string(s.substr(from, to - from));
}

std::string Truncate(std::string_view s, size_t maxChars) { return Substring(s, 0, maxChars); }

bool IsValid(std::string_view s) {
    for (size_t pos = 0; pos < s.size();) {
        size_t before = pos;
        char32_t c = Next(s, pos);
        // A U+FFFD that really stands in the text takes three bytes, while one that Next reports
        // for an error takes one, so the consumed length tells them apart.
        if (c == 0xFFFD && !(pos - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) out += Next(s, pos);
    return out;
}

std::string Encode(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) Append(out, c);
    return out;
}

std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        char32_t c = Next(s, pos);
        if (c > 0xFFFF) {
            // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten bits DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Only a high surrogate directly followed by a low one is joined, and the extra ++i skips
        // the second half. A lone one becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        Append(out, c);
    }
    return out;
}

char32_t ToLower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // 0xD7 is the multiplication sign, which sits among the capitals.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs upper/lower, with a shift in 0x139..0x148 and 0x179..0x17E.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
        if (c == 0x130) return 'i';
        if (c == 0x178) return 0xFF;
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

char32_t ToUpper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // In these two stretches the capitals are odd, in the rest of the block mostly even: 0x142
        // goes to 0x141, but 0x101 to 0x100.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x131) return 'I';
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    // Final sigma shares its capital with 0x3C3, and ToLower maps that capital to 0x3C3.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

std::string ToLower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) Append(out, ToLower(Next(s, pos)));
    return out;
}

std::string ToUpper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) Append(out, ToUpper(Next(s, pos)));
    return out;
}

std::string ToTitleCase(std::string_view s) {
    std::u32string chars = Decode(s);
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < chars.size()) {
        if (!IsLetter(chars[i])) {
            Append(out, chars[i++]);
            continue;
        }
        size_t end = i;
        bool allUpper = true;
        // An apostrophe stays inside the word, so "don't" becomes "Don't" and not "Don'T".
        while (end < chars.size() && (IsLetter(chars[end]) || chars[end] == '\'')) {
            // A word without a lower-case letter is kept as it is: "NASA report" becomes "NASA
            // Report".
            if (IsLetter(chars[end]) && ToUpper(chars[end]) != chars[end]) allUpper = false;
            ++end;
        }
        for (size_t k = i; k < end; ++k) {
            char32_t c = chars[k];
            Append(out, allUpper ? c : (k == i ? ToUpper(c) : ToLower(c)));
        }
        i = end;
    }
    return out;
}

// The byte lengths are not compared first, because equal texts can differ in size: U+0130 takes
// two bytes and "i" one, yet both lower to "i".
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
        if (ToLower(Next(a, i)) != ToLower(Next(b, j))) return false;
    return i == a.size() && j == b.size();
}

bool IsWhiteSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Tests whole code-point ranges, so ToTitleCase treats a character outside them as a word break.
bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0xC0 && c <= 0x24F) return true;
    if (c >= 0x370 && c <= 0x3FF) return true;
    if (c >= 0x400 && c <= 0x52F) return true;
    if (c >= 0x3040 && c <= 0x30FF) return true;  // kana
    if (c >= 0x4E00 && c <= 0x9FFF) return true;  // CJK
    if (c >= 0xAC00 && c <= 0xD7A3) return true;  // Hangul
    return c == 0xAA || c == 0xB5 || c == 0xBA;
}

// The result is a view into the caller's text, as with TrimEnd and Trim, so that text must outlive
// it.
std::string_view TrimStart(std::string_view s) {
    size_t pos = 0;
    while (pos < s.size()) {
        size_t next = pos;
        if (!IsWhiteSpace(Next(s, next))) break;
        pos = next;
    }
    return s.substr(pos);
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty()) {
        // Step back to the start of the last character.
        size_t start = s.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        // A space of several bytes, such as U+3000 (E3 80 80), can be decoded only from its first
        // byte, hence the step back over continuation bytes.
        size_t p = start;
        if (!IsWhiteSpace(Next(s, p))) break;
        s = s.substr(0, start);
    }
    return s;
}

std::string_view Trim(std::string_view s) { return TrimEnd(TrimStart(s)); }
}  // namespace Utf8
