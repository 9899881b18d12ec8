#pragma once
// Shared by the fuzz targets: each reads one kind of outside input with the app's own reader.
// A reader may refuse the input (an error, an empty result, a caught exception); it must never
// crash, hang, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"

namespace fuzz {
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
/// Refusals are logged as errors: expected here, and too slow to print.
inline void Quiet() {
    static bool done = [] {
        Log::SilenceStderr();
        return true;
    }();
    (void)done;
}
}  // namespace fuzz
