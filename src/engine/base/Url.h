#pragma once
#include <optional>
#include <string>
#include <string_view>

// Percent-encoding of UTF-8 text for URLs, with upper-case hex digits.
namespace Url {
/// RFC 3986 data-string escaping: only A-Z a-z 0-9 - _ . ~ stay as they are.
std::string EscapeDataString(std::string_view text);
/// Form escaping (application/x-www-form-urlencoded): A-Z a-z 0-9 * - . _ stay, a space becomes "+".
std::string EscapeForm(std::string_view text);
/// Percent sequences decoded (and "+" taken as a space when `plusIsSpace`); none for a broken
/// sequence such as "%4" or "%zz".
std::optional<std::string> Unescape(std::string_view text, bool plusIsSpace = false);
}  // namespace Url
