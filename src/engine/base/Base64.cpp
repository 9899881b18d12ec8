#include "engine/base/Base64.h"

#include <array>
#include <cstdint>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVANE_BASE64_SSSE3 1
#endif

// Table-driven, and sixteen letters at a time where the processor can, because saves of half a
// megabyte pass through here on every load and save.
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF, kPad = 0xFE, kSpace = 0xFD;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    t['='] = kPad;
    for (char c : {' ', '\t', '\r', '\n'}) t[static_cast<uint8_t>(c)] = kSpace;
    return t;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

#if defined(CORVANE_BASE64_SSSE3)
// Twelve bytes to sixteen letters at a time: each group of three is spread over a 32-bit lane,
// its four 6-bit fields shifted into the lane's bytes by two multiplications, and the fields
// turned into letters by adding the offset of their range of the alphabet. Answers how many
// bytes it took; it reads four beyond them, so it stops sixteen short of the end.
__attribute__((target("ssse3"))) size_t EncodeGroupsOfTwelve(const uint8_t* in, size_t n, char* out) {
    const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
    const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                          '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    size_t i = 0;
    for (; i + 16 <= n; i += 12, out += 16) {
        const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), spread);
        // Fields 0 and 2 by the high halves of products, 1 and 3 by the low halves.
        const __m128i even =
            _mm_mulhi_epu16(_mm_and_si128(bytes, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
        const __m128i odd =
            _mm_mullo_epi16(_mm_and_si128(bytes, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
        const __m128i fields = _mm_or_si128(even, odd);
        // The range of each field: 13 for A-Z, 0 for a-z, 1 to 10 for the digits, 11 and 12 for + and /.
        __m128i range = _mm_subs_epu8(fields, _mm_set1_epi8(51));
        range = _mm_or_si128(range, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), fields), _mm_set1_epi8(13)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(fields, _mm_shuffle_epi8(offsets, range)));
    }
    return i;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

bool HasSpace(std::string_view text) {
    for (char c : text)
        if (kDecode[static_cast<uint8_t>(c)] == kSpace) return true;
    return false;
}
}  // namespace

namespace Base64 {
std::string Encode(std::string_view bytes) {
    std::string out;
    AppendEncoded(out, bytes);
    return out;
}

void AppendEncoded(std::string& out, std::string_view bytes) {
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t n = bytes.size();
    const size_t at = out.size();
    out.resize(at + (n + 2) / 3 * 4);
    char* o = out.data() + at;
    size_t i = 0;
#if defined(CORVANE_BASE64_SSSE3)
    if (n >= 16 && HasSsse3()) {
        i = EncodeGroupsOfTwelve(in, n, o);
        o += i / 3 * 4;
    }
#endif
    for (; i + 3 <= n; i += 3, o += 4) {
        uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    if (size_t rest = n - i) {
        uint32_t v = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
}

std::optional<std::string> Decode(std::string_view text) {
    // Line breaks and blanks between groups are allowed, as wrapped Base64 carries them.
    std::string clean;
    if (HasSpace(text)) {
        clean.reserve(text.size());
        for (char c : text)
            if (kDecode[static_cast<uint8_t>(c)] != kSpace) clean += c;
        text = clean;
    }
    size_t n = text.size();
    if (n % 4 != 0) return std::nullopt;
    if (n == 0) return std::string();
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    // Padding: one or two "=" that end the last group, nowhere else.
    size_t pad = in[n - 1] == '=' ? (in[n - 2] == '=' ? 2 : 1) : 0;
    std::string out(n / 4 * 3 - pad, '\0');
    auto* o = reinterpret_cast<uint8_t*>(out.data());
    size_t full = pad ? n - 4 : n;
    for (size_t i = 0; i < full; i += 4, o += 3) {
        uint8_t a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]], d = kDecode[in[i + 3]];
        if ((a | b | c | d) & 0xC0) return std::nullopt;
        uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | d;
        o[0] = static_cast<uint8_t>(v >> 16);
        o[1] = static_cast<uint8_t>(v >> 8);
        o[2] = static_cast<uint8_t>(v);
    }
    if (pad) {
        const uint8_t* g = in + n - 4;
        uint8_t a = kDecode[g[0]], b = kDecode[g[1]], c = pad == 2 ? 0 : kDecode[g[2]];
        if ((a | b | c) & 0xC0) return std::nullopt;
        uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6;
        o[0] = static_cast<uint8_t>(v >> 16);
        if (pad == 1) o[1] = static_cast<uint8_t>(v >> 8);
    }
    return out;
}
}  // namespace Base64
