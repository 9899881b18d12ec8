#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Lenient text parsing and searching. Texts are UTF-8; lengths and positions count characters.
/// The parsers follow the process's current culture and answer the caller's default on failure.
class StringExtensions {
  public:
    /// Every character of the emoji set, one a match (PCRE2 syntax).
    static const std::string& EMOJI_REGEX_PATTERN();

    static int32_t ToInt32(std::string_view text, int32_t defaultValue = 0);
    static int64_t ToLong(std::string_view text, int64_t defaultValue = 0);
    static float ToFloat(std::string_view text, float defaultValue = 0);
    static double ToDouble(std::string_view text, double defaultValue = 0);

    /// Ordinal equality with one of the candidates; a missing text equals a missing candidate.
    static bool MatchesAny(const std::optional<std::string_view>& text,
                           const std::vector<std::optional<std::string_view>>* candidates);
    static bool MatchesAny(std::string_view text, const std::vector<std::string>& candidates);
    static bool Contains(const std::vector<std::string>& candidates, std::string_view text) {
        return MatchesAny(text, candidates);
    }
    static std::string RemoveEmojis(std::string_view text);
    /// The characters in reverse order.
    static std::string Reverse(std::string_view text);
    /// Character positions of the occurrences, not overlapping; empty for an empty value.
    static std::vector<int> AllIndicesOf(std::string_view text, std::string_view value);
    /// Exactly `maxLength` characters, the suffix last, when longer than that.
    static std::string Truncate(std::string_view text, int maxLength, std::string_view suffix = {});
};

/// Helpers on a growing text.
class StringBuilderExtensions {
  public:
    static std::string& Append(std::string& builder, const std::vector<std::string_view>& texts);
    /// Ends with a single line feed on every platform.
    static std::string& AppendLine(std::string& builder, const std::vector<std::string_view>& texts);
    /// Byte offset in the builder at which `toFind` starts, searching from byte `startIndex`;
    /// -1 when not found. Letter case ignored character by character when asked.
    static int IndexOf(const std::string& builder, std::string_view toFind, int startIndex, bool ignoreCase);
};

/// Roman numerals.
class IntExtensions {
  public:
    static const std::string_view ROMAN_NUMERALS_HUNDREDS[10];
    static const std::string_view ROMAN_NUMERALS_TENS[10];
    static const std::string_view ROMAN_NUMERALS_ONES[10];

    static std::string ToRomanNumeral(uint32_t number);
    static std::string ToRomanNumeral(int32_t number);
};
