#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// Text keys are the first four bytes (little-endian) of the MD5 digest of the key space's prefix
// followed by the key name. This is a compile-time MD5 so that keys stay constexpr; the key
// table files and code must agree on every value, so the digest is the standard one.
namespace loc_hash {

constexpr uint32_t kS[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                             14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                             4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

constexpr uint32_t kK[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr uint32_t Rotl(uint32_t x, uint32_t c) { return (x << c) | (x >> (32 - c)); }

/// Byte i of prefix + name + MD5 padding, for a message of `len` bytes padded to `total`.
constexpr uint8_t PaddedByte(std::string_view a, std::string_view b, uint64_t i, uint64_t len, uint64_t total) {
    if (i < a.size()) return static_cast<uint8_t>(a[i]);
    if (i < len) return static_cast<uint8_t>(b[i - a.size()]);
    if (i == len) return 0x80;
    if (i >= total - 8) return static_cast<uint8_t>(((len * 8) >> (8 * (i - (total - 8)))) & 0xff);
    return 0;
}

/// The first word of MD5(prefix + name), which is the little-endian reading of its first four bytes.
constexpr uint32_t Md5FirstWord(std::string_view prefix, std::string_view name) {
    const uint64_t len = prefix.size() + name.size();
    const uint64_t total = ((len + 8) / 64 + 1) * 64;
    uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
    for (uint64_t block = 0; block < total; block += 64) {
        uint32_t m[16] = {};
        for (int w = 0; w < 16; ++w)
            for (int k = 0; k < 4; ++k)
                m[w] |= static_cast<uint32_t>(PaddedByte(prefix, name, block + w * 4 + k, len, total)) << (8 * k);
        uint32_t a = a0, b = b0, c = c0, d = d0;
        for (uint32_t i = 0; i < 64; ++i) {
            uint32_t f = 0, g = 0;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            f = f + a + kK[i] + m[g];
            a = d;
            d = c;
            c = b;
            b = b + Rotl(f, kS[i]);
        }
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    return a0;
}

constexpr int32_t KeyValue(std::string_view prefix, std::string_view name) {
    return static_cast<int32_t>(Md5FirstWord(prefix, name));
}

}  // namespace loc_hash
