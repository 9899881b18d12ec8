#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Byte-wise (ordinal) string helpers; letter case here is ASCII only. For characters and case
// beyond ASCII see Utf8.h.
namespace Str {
inline bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
/// Empty or only white space.
bool IsNullOrWhiteSpace(std::string_view s);
inline bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
inline bool EndsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }
inline bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view s, std::string_view part);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
/// Ordinal comparison ignoring ASCII case: <0, 0, >0.
int CompareIgnoreCase(std::string_view a, std::string_view b);
/// Byte index or npos; ignoring ASCII case.
size_t IndexOfIgnoreCase(std::string_view s, std::string_view part, size_t from = 0);

enum class SplitOptions { None, RemoveEmpty, Trim, TrimRemoveEmpty };
std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options = SplitOptions::None);
/// On a whole separator text; an empty separator gives the text as the one piece.
std::vector<std::string> Split(std::string_view s, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
/// On any of the characters.
std::vector<std::string> SplitAny(std::string_view s, std::string_view separators,
                                  SplitOptions options = SplitOptions::None);
std::string Join(std::string_view separator, const std::vector<std::string>& parts);
std::string Join(std::string_view separator, const std::vector<std::string_view>& parts);

/// Every occurrence, left to right, not overlapping; an empty `from` changes nothing.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
size_t Count(std::string_view s, std::string_view part);
std::string ToLowerInvariant(std::string_view s);
std::string ToUpperInvariant(std::string_view s);
/// ASCII white space (space, \t, \n, \v, \f, \r).
std::string_view Trim(std::string_view s);
std::string_view TrimStart(std::string_view s);
std::string_view TrimEnd(std::string_view s);
std::string_view Trim(std::string_view s, std::string_view chars);
std::string_view TrimStart(std::string_view s, std::string_view chars);
std::string_view TrimEnd(std::string_view s, std::string_view chars);
/// Padded to `width` characters (UTF-8 characters counted).
std::string PadLeft(std::string_view s, size_t width, char pad = ' ');
std::string PadRight(std::string_view s, size_t width, char pad = ' ');
std::string Repeat(std::string_view s, size_t times);
/// Upper-case first letter (ASCII).
std::string Capitalize(std::string_view s);
}  // namespace Str
