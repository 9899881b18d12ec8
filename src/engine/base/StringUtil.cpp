/*
 * Splits, searches, replaces, trims, pads and changes the case of text, leaving the input
 * untouched: results are new strings or, for the trims, views into the caller's bytes. The
 * splitters pass their pieces through Push, which applies the options, and the case-insensitive
 * searches all come down to CompareIgnoreCase. Outside the calls into Utf8, the work is done byte
 * by byte.
 */
#include "engine/base/StringUtil.h"

#include "engine/base/Utf8.h"

namespace Str {
namespace {
// Bytes outside A-Z pass through unchanged, so multi-byte UTF-8 sequences stay intact and the C
// locale has no influence.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void Push(std::vector<std::string>& out, std::string_view piece, SplitOptions o) {
    // Trimming comes before the emptiness test: a piece of two spaces is dropped under
    // TrimRemoveEmpty but kept under RemoveEmpty.
    if (o == SplitOptions::Trim || o == SplitOptions::TrimRemoveEmpty) piece = Trim(piece);
    if ((o == SplitOptions::RemoveEmpty || o == SplitOptions::TrimRemoveEmpty) && piece.empty()) return;
    out.emplace_back(piece);
}
}  // namespace

bool IsNullOrWhiteSpace(std::string_view s) { return Utf8::Trim(s).empty(); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) == 0 && a.size() == b.size();
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Unsigned bytes put non-ASCII text after ASCII even where char is signed. Folding to
        // lower case also decides the order of the signs between Z and a: '_' (95) sorts before
        // 'a' (97).
        unsigned char x = static_cast<unsigned char>(Lower(a[i])), y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With the common part equal, the shorter text sorts first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && EqualsIgnoreCase(s.substr(0, p.size()), p);
}

bool EndsWithIgnoreCase(std::string_view s, std::string_view p) {
    // The size test must come first, as the subtraction would wrap around for a suffix longer than
    // the text.
    return s.size() >= p.size() && EqualsIgnoreCase(s.substr(s.size() - p.size()), p);
}

size_t IndexOfIgnoreCase(std::string_view s, std::string_view part, size_t from) {
    // An empty part is found at `from` itself, even at the very end of the text, but not beyond
    // it.
    if (part.empty()) return from <= s.size() ? from : std::string_view::npos;
    // Written as a sum because s.size() - part.size() would wrap when the part is the longer one.
    for (size_t i = from; i + part.size() <= s.size(); ++i)
        if (EqualsIgnoreCase(s.substr(i, part.size()), part)) return i;
    return std::string_view::npos;
}

bool ContainsIgnoreCase(std::string_view s, std::string_view part) {
    return IndexOfIgnoreCase(s, part) != std::string_view::npos;
}

std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options) {
    return Split(s, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, SplitOptions options) {
    std::vector<std::string> out;
    // Searching for an empty separator would succeed at `start` forever without advancing.
    if (separator.empty()) {
        Push(out, s, options);
        return out;
    }
    size_t start = 0;
    while (true) {
        size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is a piece too, even when empty: "a,b," gives "a",
            // "b" and "", and an empty text gives one empty piece unless the options drop it.
            Push(out, s.substr(start), options);
            break;
        }
        Push(out, s.substr(start, at - start), options);
        start = at + separator.size();
    }
    return out;
}

std::vector<std::string> SplitAny(std::string_view s, std::string_view separators, SplitOptions options) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find_first_of(separators, start);
        if (at == std::string_view::npos) {
            Push(out, s.substr(start), options);
            break;
        }
        Push(out, s.substr(start, at - start), options);
        // Separators count one byte each, so neighbours enclose an empty piece: "a, b" split on ",
        // " gives "a", "" and "b".
        start = at + 1;
    }
    return out;
}

template <class T>
static std::string JoinImpl(std::string_view sep, const std::vector<T>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}
std::string Join(std::string_view sep, const std::vector<std::string>& parts) { return JoinImpl(sep, parts); }
std::string Join(std::string_view sep, const std::vector<std::string_view>& parts) { return JoinImpl(sep, parts); }

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(to);
        // The search goes on in the source behind the match, so inserted text is never scanned
        // again: "aaa" with "aa" replaced by "b" becomes "ba".
        start = at + from.size();
    }
    out.append(s.substr(start));
    return out;
}

size_t Count(std::string_view s, std::string_view part) {
    if (part.empty()) return 0;
    size_t n = 0;
    // Stepping over the whole match keeps occurrences from overlapping: "aa" counts twice in
    // "aaaa", not three times.
    for (size_t at = s.find(part); at != std::string_view::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}

std::string ToLowerInvariant(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

std::string ToUpperInvariant(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Upper(c);
    return out;
}

std::string_view TrimStart(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    return s;
}
std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}
std::string_view Trim(std::string_view s) { return TrimEnd(TrimStart(s)); }

std::string_view TrimStart(std::string_view s, std::string_view chars) {
    size_t p = s.find_first_not_of(chars);
    // npos means that nothing but trimmed characters was there. An empty `chars` trims nothing.
    return p == std::string_view::npos ? std::string_view{} : s.substr(p);
}
std::string_view TrimEnd(std::string_view s, std::string_view chars) {
    size_t p = s.find_last_not_of(chars);
    return p == std::string_view::npos ? std::string_view{} : s.substr(0, p + 1);
}
std::string_view Trim(std::string_view s, std::string_view chars) { return TrimEnd(TrimStart(s, chars), chars); }

std::string PadLeft(std::string_view s, size_t width, char pad) {
    size_t n = Utf8::Length(s);
    std::string out;
    // Text already at or over the width comes back whole, never cut; the test also keeps the
    // unsigned subtraction from wrapping.
    if (n < width) out.append(width - n, pad);
    out += s;
    return out;
}

std::string PadRight(std::string_view s, size_t width, char pad) {
    size_t n = Utf8::Length(s);
    std::string out(s);
    if (n < width) out.append(width - n, pad);
    return out;
}

std::string Repeat(std::string_view s, size_t times) {
    std::string out;
    out.reserve(s.size() * times);
    for (size_t i = 0; i < times; ++i) out += s;
    return out;
}

std::string Capitalize(std::string_view s) {
    std::string out(s);
    // Just the first byte is changed, so a text that starts with a non-ASCII letter stays as it
    // is.
    if (!out.empty()) out[0] = Upper(out[0]);
    return out;
}
}  // namespace Str
