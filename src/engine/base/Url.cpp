/*
 * Escapes text for URLs byte by byte and decodes it again; the two escapers differ only in which
 * bytes they leave alone and how they write a space.
 */
#include "engine/base/Url.h"

namespace {
const char* HexDigits = "0123456789ABCDEF";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

void Percent(std::string& out, unsigned char c) {
    out += '%';
    out += HexDigits[c >> 4];
    out += HexDigits[c & 15];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

namespace Url {
std::string EscapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The cast matters: a plain char may be signed, and a byte such as 0xC3 would then be
        // negative and index outside the digit table in Percent.
        auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c))
            out += ch;
        else
            Percent(out, c);
    }
    return out;
}

std::string EscapeForm(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ')
            out += '+';
        else if ((Unreserved(c) && c != '~') || c == '*')
            out += ch;
        else
            Percent(out, c);
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "a%4" i is 1 and i + 2 equals the size, so
            // there is no result.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Decoded bytes are not looked at again, so "%2B" stays a plus even when plusIsSpace
            // is set.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace Url
