/*
 * Creates, reads and prints 128-bit ids. NewGuid draws its bytes from the generator set by
 * UseGenerator or, without one, from std::random_device; one mutex guards both the pointer and the
 * draw. Parse and ToString use the bytes in stored order, so a printed id reads back as the same
 * id.
 */
#include "engine/base/Guid.h"

#include <mutex>
#include <random>

#include "engine/base/Exception.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"

namespace {
std::mutex guidMutex;
// Not owned: whoever sets it must keep it alive until it is replaced or reset.
Random* guidGenerator = nullptr;
StaticReset::Registration resetGuid{[] {
    std::lock_guard lock(guidMutex);
    guidGenerator = nullptr;
}};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Guid Guid::NewGuid() {
    Guid g;
    {
        std::lock_guard lock(guidMutex);
        if (guidGenerator) {
            // Takes sixteen draws for each id, one byte from each, so changing this loop changes
            // the ids of a repeatable run.
            for (auto& b : g.bytes) b = static_cast<uint8_t>(guidGenerator->NextUInt() >> 24);
        } else {
            static std::random_device device;
            for (size_t i = 0; i < 16; i += 4) {
                uint32_t r = device();
                for (size_t k = 0; k < 4; ++k) g.bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
            }
        }
    }
    // The two fixed fields leave 122 random bits; a byte 6 of 0xAB becomes 0x4B, and a byte 8 of
    // 0xFF becomes 0xBF.
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x40);  // version 4
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return g;
}

void Guid::UseGenerator(Random* generator) {
    std::lock_guard lock(guidMutex);
    guidGenerator = generator;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    bool hyphens = text.size() == 36;
    if (!hyphens && text.size() != 32) return std::nullopt;
    Guid g;
    size_t digit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int v = Hex(text[i]);
        if (v < 0) return std::nullopt;
        // The high digit comes first: "4f" sets the byte to 0x40, then to 0x4F. The OR relies on
        // bytes starting at zero, and the length check keeps digit below 32.
        g.bytes[digit / 2] = static_cast<uint8_t>(g.bytes[digit / 2] | (digit % 2 == 0 ? v << 4 : v));
        ++digit;
    }
    return g;
}

std::string Guid::ToString(std::string_view format) const {
    static const char* digits = "0123456789abcdef";
    bool plain = format == "N" || format == "n";
    if (!format.empty() && !plain && format != "D" && format != "d")
        throw FormatException("Guid format must be \"D\" or \"N\".");
    std::string out;
    for (size_t i = 0; i < 16; ++i) {
        // Hyphens before these bytes give the 8-4-4-4-12 grouping, as each byte prints two digits.
        if (!plain && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}
