#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Random;

/// A 128-bit identifier. New ones are random (version 4) from the operating system's entropy, so
/// that ids made on different devices never meet; a run that must repeat (the driver, tests) draws
/// them from an engine generator instead.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    static Guid NewGuid();
    static constexpr Guid Empty() { return {}; }
    /// 32 hex digits, with or without hyphens (8-4-4-4-12) and braces, either letter case.
    static std::optional<Guid> Parse(std::string_view text);
    /// Draw new ids from this generator (null: the operating system again). Reset between runs.
    static void UseGenerator(Random* generator);

    /// Lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"; "N" gives the 32 digits alone.
    std::string ToString(std::string_view format = {}) const;
    bool isEmpty() const { return *this == Empty(); }
    constexpr bool operator==(const Guid&) const = default;
};
