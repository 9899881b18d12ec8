#include "engine/base/Des.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

// DES from its published tables. Our own rather than the TLS library's because saves of half a
// megabyte are enciphered on every save and deciphered at every start: the rounds below take the
// expansion from two rotations of the half block and the S-boxes and permutation P from one table
// lookup per box, and deciphering runs four blocks side by side (CBC lets it), which keeps the
// processor's load units busy.
namespace {

// Bit numbers count from 1 at the most significant bit, as the standard writes them.
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                              35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                              46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8, 14, 6,  11, 3,  4, 9, 7, 2,  13, 12, 0, 5, 10, 3,  13, 4,  7, 15, 2,  8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0,  14, 7, 11, 10, 4,  13, 1, 5, 8, 12, 6,  9,  3, 2, 15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0, 8, 13, 3,  12, 9, 7, 5, 10, 6, 1, 13, 0,  11, 7, 4, 9, 1,  10, 14, 3, 5, 12, 2,  15, 8, 6,
     1, 4,  11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5,  9, 2, 6,  11, 13, 8, 1, 4, 10, 7,  9,  5, 0, 15, 14, 2,  3, 12},
    {13, 2,  8, 4, 6, 15, 11, 1, 10, 9, 3,  14, 5,  0, 12, 7, 1, 15, 13, 8, 10, 3,  7, 4,  12, 5,  6, 11, 0, 14, 9, 2,
     7,  11, 4, 1, 9, 12, 14, 2, 0,  6, 10, 13, 15, 3, 5,  8, 2, 1,  14, 7, 4,  10, 8, 13, 15, 12, 9, 0,  3, 5,  6, 11},
};

struct Tables {
    // S-box k and then P, for each byte that holds its 6-bit input in the low bits: the 32-bit
    // contribution to f. The two high bits are ignored, so the rounds need no masks.
    uint32_t sp[8][256];

    Tables() {
        for (int k = 0; k < 8; ++k)
            for (int v = 0; v < 256; ++v) {
                int row = ((v >> 4) & 2) | (v & 1), col = (v >> 1) & 15;
                uint32_t s = kS[k][row * 16 + col];
                // The box's four bits take positions 4k+1 .. 4k+4 before P.
                uint32_t before = s << (28 - 4 * k), after = 0;
                for (int j = 0; j < 32; ++j)
                    if (before >> (32 - kP[j]) & 1) after |= 1u << (31 - j);
                sp[k][v] = after;
            }
    }
};
const Tables& T() {
    static const Tables t;
    return t;
}

template <int N, uint32_t M>
inline void SwapBits(uint32_t& a, uint32_t& b) {
    uint32_t t = ((a >> N) ^ b) & M;
    b ^= t;
    a ^= t << N;
}

// The initial and final permutations as exchanges of bit groups between the halves.
inline uint64_t InitialPermute(uint64_t x) {
    uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
    SwapBits<4, 0x0F0F0F0F>(l, r);
    SwapBits<16, 0x0000FFFF>(l, r);
    SwapBits<2, 0x33333333>(r, l);
    SwapBits<8, 0x00FF00FF>(r, l);
    SwapBits<1, 0x55555555>(l, r);
    return static_cast<uint64_t>(l) << 32 | r;
}
inline uint64_t FinalPermute(uint64_t x) {
    uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
    SwapBits<1, 0x55555555>(l, r);
    SwapBits<8, 0x00FF00FF>(r, l);
    SwapBits<2, 0x33333333>(r, l);
    SwapBits<16, 0x0000FFFF>(l, r);
    SwapBits<4, 0x0F0F0F0F>(l, r);
    return static_cast<uint64_t>(l) << 32 | r;
}

// The round keys, each as two words that line up with the two rotations of R in `F`, in the
// order enciphering uses them and in the reverse.
struct Schedule {
    uint32_t kx[16], ky[16], dx[16], dy[16];
    // Enciphering keeps each new half with its next round key already mixed in (see `Step`): `mix`
    // is what turns the half two rounds back into the one it stands beside, `kt` the odd groups'
    // key as it meets that mixed half, `m0` and `m15` the mixes of the first and last rounds.
    uint32_t mix[17], kt[16], m0, m15;

    explicit Schedule(std::string_view key) {
        uint64_t k = 0;
        for (int i = 0; i < 8; ++i) k = k << 8 | static_cast<uint8_t>(key[static_cast<size_t>(i)]);
        uint64_t cd = 0;  // 56 bits
        for (int j = 0; j < 56; ++j) cd = cd << 1 | (k >> (64 - kPC1[j]) & 1);
        uint32_t c = static_cast<uint32_t>(cd >> 28) & 0x0FFFFFFF, d = static_cast<uint32_t>(cd) & 0x0FFFFFFF;
        for (int r = 0; r < 16; ++r) {
            for (int s = 0; s < kShifts[r]; ++s) {
                c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
                d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
            }
            uint64_t joined = static_cast<uint64_t>(c) << 28 | d, sub = 0;  // 48 bits
            for (int j = 0; j < 48; ++j) sub = sub << 1 | (joined >> (56 - kPC2[j]) & 1);
            uint32_t part[8];
            for (int b = 0; b < 8; ++b) part[b] = static_cast<uint32_t>(sub >> (42 - 6 * b)) & 63;
            kx[r] = dx[15 - r] = part[0] | part[2] << 24 | part[4] << 16 | part[6] << 8;
            ky[r] = dy[15 - r] = part[1] | part[3] << 24 | part[5] << 16 | part[7] << 8;
        }
        uint32_t m[18] = {};  // m[i + 1] goes with round i; none before the first or after the last
        for (int r = 0; r < 16; ++r) {
            m[r + 1] = std::rotl(kx[r], 27);
            kt[r] = ky[r] ^ std::rotl(kx[r], 4);
        }
        for (int r = 0; r < 16; ++r) mix[r + 1] = m[r] ^ m[r + 2];
        mix[0] = 0;
        m0 = m[1];
        m15 = m[16];
    }
};

// Saves use one key again and again: its schedule is made once per thread until the key changes.
const Schedule& ScheduleFor(std::string_view key) {
    thread_local struct {
        char key[8];
        std::optional<Schedule> schedule;
    } last;
    if (!last.schedule || std::memcmp(last.key, key.data(), 8) != 0) {
        last.schedule.emplace(key);
        std::memcpy(last.key, key.data(), 8);
    }
    return *last.schedule;
}

// The expansion's even groups lie byte by byte in R rotated right by 27, the odd ones in R
// rotated right by 23.
inline uint32_t F(const uint32_t (&sp)[8][256], uint32_t r, uint32_t kx, uint32_t ky) {
    uint32_t u = std::rotr(r, 27) ^ kx, t = std::rotr(r, 23) ^ ky;
    uint32_t a = sp[0][u & 0xFF] ^ sp[2][u >> 24], b = sp[4][(u >> 16) & 0xFF] ^ sp[6][(u >> 8) & 0xFF];
    uint32_t c = sp[1][t & 0xFF] ^ sp[3][t >> 24], d = sp[5][(t >> 16) & 0xFF] ^ sp[7][(t >> 8) & 0xFF];
    // The boxes are joined as a tree, not one after another: a save waits on its chain of rounds,
    // so the depth of each is what counts, and the compiler would otherwise chain them again.
#if defined(__GNUC__)
    asm("" : "+r"(a), "+r"(b), "+r"(c), "+r"(d));
#endif
    return (a ^ b) ^ (c ^ d);
}

// One enciphering round on halves held as R ^ m, m being the round key's even groups turned back
// through the rotation that reads them: R itself never appears, so the key costs no step between
// one round's lookups and the next. `x` is this round's half, `p` the half two rounds back with
// the mix that makes it the next one's. The boxes are joined in the order their inputs arrive:
// those of the key-free word first, with `p`, and the one read by a shift last.
inline uint32_t Step(const uint32_t (&sp)[8][256], uint32_t x, uint32_t p, uint32_t kt) {
    // `p` is made whole before the lookups land: left to itself, the compiler adds its key after
    // them, a step more on the chain and an instruction more a round.
#if defined(__GNUC__)
    asm("" : "+r"(p));
#endif
    const uint32_t u = std::rotr(x, 27), t = std::rotr(x, 23) ^ kt;
    uint32_t e1 = p ^ sp[0][u & 0xFF], e2 = sp[6][(u >> 8) & 0xFF] ^ sp[2][u >> 24];
#if defined(__GNUC__)
    asm("" : "+r"(e1), "+r"(e2));
#endif
    uint32_t e = e1 ^ e2, f1 = sp[1][t & 0xFF] ^ sp[7][(t >> 8) & 0xFF], f2 = sp[4][(u >> 16) & 0xFF] ^ sp[3][t >> 24];
#if defined(__GNUC__)
    asm("" : "+r"(e), "+r"(f1), "+r"(f2));
#endif
    uint32_t g1 = e ^ f1, g2 = f2 ^ sp[5][(t >> 16) & 0xFF];
#if defined(__GNUC__)
    asm("" : "+r"(g1), "+r"(g2));
#endif
    return g1 ^ g2;
}

// Two rounds a step, each half taking its turn, so that no round moves the halves. `a` comes in as
// L, `b` as R ^ m0; out come R16 and R15 ^ m15.
inline void Rounds(const Tables& t, const Schedule& ks, uint32_t& a, uint32_t& b) {
#pragma GCC unroll 8
    for (int round = 0; round < 16; round += 2) {
        a = Step(t.sp, b, a ^ ks.mix[round + 1], ks.kt[round]);
        b = Step(t.sp, a, b ^ ks.mix[round + 2], ks.kt[round + 1]);
    }
}

template <int N>
inline void Decrypt(const Tables& t, const Schedule& ks, uint64_t (&blocks)[N]) {
    uint32_t l[N], r[N];
    for (int i = 0; i < N; ++i) {
        uint64_t x = InitialPermute(blocks[i]);
        l[i] = static_cast<uint32_t>(x >> 32);
        r[i] = static_cast<uint32_t>(x);
    }
#pragma GCC unroll 8
    for (int round = 0; round < 16; round += 2) {
        for (int i = 0; i < N; ++i) l[i] ^= F(t.sp, r[i], ks.dx[round], ks.dy[round]);
        for (int i = 0; i < N; ++i) r[i] ^= F(t.sp, l[i], ks.dx[round + 1], ks.dy[round + 1]);
    }
    for (int i = 0; i < N; ++i) blocks[i] = FinalPermute(static_cast<uint64_t>(r[i]) << 32 | l[i]);
}

uint64_t Load(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}
void Store(char* p, uint64_t v) {
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

void CheckKey(std::string_view key, std::string_view iv) {
    if (key.size() != 8) throw ArgumentException("The DES key must be 8 bytes.");
    if (iv.size() != 8) throw ArgumentException("The DES initialisation vector must be 8 bytes.");
}
}  // namespace

namespace Des {
std::string EncryptCbc(std::string_view plain, std::string_view key, std::string_view iv) {
    std::string out;
    AppendEncryptCbc(out, plain, key, iv);
    return out;
}

void AppendEncryptCbc(std::string& whole, std::string_view plain, std::string_view key, std::string_view iv) {
    CheckKey(key, iv);
    const Tables& t = T();
    const Schedule& ks = ScheduleFor(key);
    size_t pad = 8 - plain.size() % 8;
    const size_t at = whole.size();
    whole.resize(at + plain.size() + pad);
    const std::span<char> out(whole.data() + at, plain.size() + pad);
    std::memcpy(out.data(), plain.data(), plain.size());
    std::memset(out.data() + plain.size(), static_cast<int>(pad), pad);
    // The chain is kept as the rounds leave it, before the final permutation: the initial one
    // undoes that, and it spreads over XOR, so each block's permutations lie beside the chain of
    // rounds rather than on it. Its low half stays as the rounds leave it too, mixed with the last
    // round's key, which the next block's first mix takes out.
    const uint64_t first = InitialPermute(Load(iv.data()));
    uint32_t hi = static_cast<uint32_t>(first >> 32), lo = static_cast<uint32_t>(first) ^ ks.m15;
    const uint32_t loMix = ks.m15 ^ ks.m0;
    for (size_t i = 0; i < out.size(); i += 8) {
        const uint64_t x = InitialPermute(Load(out.data() + i));
        uint32_t a = static_cast<uint32_t>(x >> 32) ^ hi, b = static_cast<uint32_t>(x) ^ loMix ^ lo;
        Rounds(t, ks, a, b);
        hi = b;
        lo = a;
        Store(out.data() + i, FinalPermute(static_cast<uint64_t>(hi) << 32 | (lo ^ ks.m15)));
    }
}

std::string DecryptCbc(std::string_view cipher, std::string_view key, std::string_view iv) {
    CheckKey(key, iv);
    if (cipher.empty() || cipher.size() % 8 != 0)
        throw CryptographicException("The length of the data to decrypt is invalid.");
    const Tables& t = T();
    const Schedule& ks = ScheduleFor(key);
    std::string out(cipher.size(), '\0');
    uint64_t chain = Load(iv.data());
    size_t n = cipher.size() / 8, i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t c[4], b[4];
        for (int j = 0; j < 4; ++j) b[j] = c[j] = Load(cipher.data() + (i + j) * 8);
        Decrypt<4>(t, ks, b);
        for (int j = 0; j < 4; ++j) {
            Store(out.data() + (i + j) * 8, b[j] ^ chain);
            chain = c[j];
        }
    }
    for (; i < n; ++i) {
        uint64_t c = Load(cipher.data() + i * 8), b[1] = {c};
        Decrypt<1>(t, ks, b);
        Store(out.data() + i * 8, b[0] ^ chain);
        chain = c;
    }
    unsigned char pad = static_cast<unsigned char>(out.back());
    if (pad < 1 || pad > 8) throw CryptographicException("Padding is invalid and cannot be removed.");
    for (size_t k = out.size() - pad; k < out.size(); ++k)
        if (static_cast<unsigned char>(out[k]) != pad)
            throw CryptographicException("Padding is invalid and cannot be removed.");
    out.resize(out.size() - pad);
    return out;
}
}  // namespace Des
