#pragma once
#include <cstdint>
#include <string>
#include <variant>

/// One value of the save store with its kind. `std::monostate` is the empty entry that a text
/// with an unknown type tag leaves behind; it reads as no value and cannot be written out.
using KivoStorageValue = std::variant<std::monostate, bool, float, int32_t, uint32_t, int64_t, uint64_t, std::string>;
