#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/Culture.h"

// The one set of number parsers. Lenient as users expect: white space around the text, a leading
// sign. Integers take no separators; floats take the culture's decimal separator, group separators,
// an exponent, and the culture's names of infinity and NaN. Out of range is a failure, never a wrap.
// Invariant unless given a culture; nothing follows the process locale.

std::optional<int32_t> ParseInt(std::string_view text, const Culture& culture = Culture::Invariant());
std::optional<uint32_t> ParseUInt(std::string_view text, const Culture& culture = Culture::Invariant());
std::optional<int64_t> ParseLong(std::string_view text, const Culture& culture = Culture::Invariant());
std::optional<uint64_t> ParseULong(std::string_view text, const Culture& culture = Culture::Invariant());
/// Rounded to the nearest float; a finite value beyond float range fails.
std::optional<float> ParseFloat(std::string_view text, const Culture& culture = Culture::Invariant());
std::optional<double> ParseDouble(std::string_view text, const Culture& culture = Culture::Invariant());
/// "true" or "false" in any letter case, white space around allowed.
std::optional<bool> ParseBool(std::string_view text);
/// Hexadecimal digits only (no prefix), as for colours and ids.
std::optional<uint64_t> ParseHex(std::string_view text);

inline bool TryParse(std::string_view text, int32_t& out, const Culture& c = Culture::Invariant()) {
    auto v = ParseInt(text, c);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParse(std::string_view text, uint32_t& out, const Culture& c = Culture::Invariant()) {
    auto v = ParseUInt(text, c);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParse(std::string_view text, int64_t& out, const Culture& c = Culture::Invariant()) {
    auto v = ParseLong(text, c);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParse(std::string_view text, uint64_t& out, const Culture& c = Culture::Invariant()) {
    auto v = ParseULong(text, c);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParse(std::string_view text, float& out, const Culture& c = Culture::Invariant()) {
    auto v = ParseFloat(text, c);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParse(std::string_view text, double& out, const Culture& c = Culture::Invariant()) {
    auto v = ParseDouble(text, c);
    if (v) out = *v;
    return v.has_value();
}
inline bool TryParse(std::string_view text, bool& out) {
    auto v = ParseBool(text);
    if (v) out = *v;
    return v.has_value();
}
