#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Exception.h"

CORVANE_EXCEPTION(InvalidDataException, SystemException)

// One GZip stream (RFC 1952) in memory.
namespace GZip {
inline constexpr size_t DefaultMaxSize = 64 * 1024 * 1024;
std::string Compress(std::string_view data);
/// InvalidDataException for damaged or truncated data, or output beyond maxSize.
std::string Decompress(std::string_view data, size_t maxSize = DefaultMaxSize);
/// As Decompress; none instead of the exception.
std::optional<std::string> TryDecompress(std::string_view data, size_t maxSize = DefaultMaxSize);
}  // namespace GZip
