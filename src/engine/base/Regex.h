#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class RegexOptions : unsigned {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,   // ^ and $ at line breaks
    Singleline = 4,  // . matches a line break
    ExplicitCapture = 8,
    IgnorePatternWhitespace = 16,
};
inline constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

/// A match; offsets are byte offsets into the searched UTF-8 text.
struct RegexMatch {
    struct Group {
        bool success = false;
        size_t index = 0;
        size_t length = 0;
        std::string value;
    };
    bool success = false;
    size_t index = 0;
    size_t length = 0;
    std::string value;
    std::vector<Group> groups;                          // groups[0] is the whole match
    std::vector<std::pair<std::string, size_t>> names;  // named group -> index
    /// The named or numbered group; an unsuccessful empty one when absent.
    const Group& group(std::string_view name) const;
    const Group& group(size_t number) const;
    explicit operator bool() const { return success; }
};

/// A compiled PCRE2 pattern in UTF-8 mode. Patterns from configuration are untrusted: matching is
/// bounded, so a runaway pattern fails the match rather than hanging.
class Regex {
  public:
    /// ArgumentException for a bad pattern, naming the position and reason.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);
    /// None for a bad pattern; `error` says why.
    static std::optional<Regex> TryCreate(std::string_view pattern, RegexOptions options = RegexOptions::None,
                                          std::string* error = nullptr);

    bool IsMatch(std::string_view text) const;
    RegexMatch Match(std::string_view text, size_t start = 0) const;
    std::vector<RegexMatch> Matches(std::string_view text) const;
    /// Replacement with $1, ${name}, $0 and $$.
    std::string Replace(std::string_view text, std::string_view replacement) const;
    std::string Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& evaluator) const;
    /// Pieces between matches (captured groups included between them).
    std::vector<std::string> Split(std::string_view text) const;
    const std::string& pattern() const { return pattern_; }

    static bool IsMatch(std::string_view text, std::string_view pattern, RegexOptions options = RegexOptions::None) {
        return Regex(pattern, options).IsMatch(text);
    }
    /// Backslash before every metacharacter, so the text matches itself.
    static std::string Escape(std::string_view text);

  private:
    Regex() = default;
    struct Code;
    std::shared_ptr<const Code> code_;
    std::string pattern_;
};
