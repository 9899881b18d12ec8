#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Base64 {
/// Standard alphabet with "=" padding, no line breaks.
std::string Encode(std::string_view bytes);
/// Encode's letters added to the end of `out`, in its own room; `bytes` may not lie in `out`.
void AppendEncoded(std::string& out, std::string_view bytes);
/// None for text that is not standard Base64. White space is skipped; padding is required.
std::optional<std::string> Decode(std::string_view text);
}  // namespace Base64
