#include "engine/base/Base64.h"

#include <array>
#include <cstdint>
#include <string>

// Table-driven, because saves of half a megabyte pass through here on every load and save.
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
