#pragma once
#include <cstdint>
#include <type_traits>

/// Bit tests on flag enumerations.
class EnumExtensions {
  public:
    template <class E>
        requires std::is_enum_v<E>
    static bool HasFlag(E value, E flag) {
        return Test(static_cast<uint64_t>(value), static_cast<uint64_t>(flag));
    }
    /// A missing flag is logged and counts as 0 (every value has it).
    template <class E>
        requires std::is_enum_v<E>
    static bool HasFlag(E value, const E* flag) {
        if (!flag) {
            LogIncompatible();
            return Test(static_cast<uint64_t>(value), 0);
        }
        return HasFlag(value, *flag);
    }

  private:
    static bool Test(uint64_t value, uint64_t flag) { return (value & flag) == flag; }
    static void LogIncompatible();
};
