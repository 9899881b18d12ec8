/*
 * Computes MD5, SHA-1 and SHA-256 digests and HMACs, in one call or fed in pieces. Plain SHA-256
 * runs on block code written here: Sha256Hasher cuts its input into 64-byte blocks and hands them
 * to Compress, which takes either the processor's SHA instructions or the portable rounds. The
 * other digests, and HMACs of every algorithm, go to mbedTLS. DigestHasher hides that split behind
 * one interface and can be finished once. Hashers share a process-wide switch for the SHA
 * instructions and a processor check made once.
 */
#include "engine/base/Digest.h"

#include <cpuid.h>
#include <immintrin.h>
#include <mbedtls/md.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <optional>

#include "engine/base/Exception.h"

namespace {
// Whatever is neither Md5 nor Sha1 maps to SHA-256, so a new enumerator needs its own case here or
// it would silently yield SHA-256 digests.
const mbedtls_md_info_t* Info(DigestAlgorithm a) {
    mbedtls_md_type_t t = a == DigestAlgorithm::Md5    ? MBEDTLS_MD_MD5
                          : a == DigestAlgorithm::Sha1 ? MBEDTLS_MD_SHA1
                                                       : MBEDTLS_MD_SHA256;
    const mbedtls_md_info_t* info = mbedtls_md_info_from_type(t);
    // mbedTLS returns null for an algorithm left out of its build.
    if (!info) throw NotSupportedException("Digest algorithm not available.");
    return info;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Copies at most N bytes; a shorter string leaves zeros at the end, a longer one is cut.
template <size_t N>
std::array<uint8_t, N> ToArray(const std::string& s) {
    std::array<uint8_t, N> a{};
    for (size_t i = 0; i < N && i < s.size(); ++i) a[i] = static_cast<uint8_t>(s[i]);
    return a;
}
}  // namespace

// ---- SHA-256

namespace {

constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Without the instructions: the rounds written out, each sigma as three nested rotations (two moves
// fewer than three apart) and the majority from the XOR the round before made. Next to the TLS
// library's rounds it takes about a quarter fewer instructions a block.
void CompressPortable(uint32_t state[8], const uint8_t* data, size_t blocks) {
    for (; blocks > 0; --blocks, data += 64) {
        // A ring of the last 16 schedule words instead of all 64: word i lives in slot i & 15, on
        // top of word i-16, which is no longer needed once word i is made.
        uint32_t w[16];
        for (int i = 0; i < 16; ++i) {
            uint32_t v;
            std::memcpy(&v, data + 4 * i, 4);
            // SHA-256 reads its words big-endian, while x86 loads them little-endian.
            w[i] = __builtin_bswap32(v);
        }
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6],
                 h = state[7];
        // Holds b ^ c for the round about to run, so it has to be set before the first one.
        uint32_t bc = b ^ c;
#pragma clang loop unroll(full)
        for (int i = 0; i < 64; ++i) {
            if (i >= 16) {
                // Slots are taken modulo 16, so i+1 stands for i-15, i+14 for i-2 and i+9 for i-7.
                // At i = 16 these are slots 1, 14 and 9, and the += adds to slot 0, which still
                // holds word 0.
                const uint32_t w15 = w[(i + 1) & 15], w2 = w[(i + 14) & 15];
                w[i & 15] += (std::rotr(w2 ^ std::rotr(w2, 2), 17) ^ (w2 >> 10)) + w[(i + 9) & 15] +
                             (std::rotr(w15 ^ std::rotr(w15, 11), 7) ^ (w15 >> 3));
            }
            // The nested rotations add up from the inside: 6, 6+5 = 11 and 6+5+14 = 25. The last
            // term before the constant picks bits of f where e is 1 and of g where it is 0.
            const uint32_t t1 = h + std::rotr(e ^ std::rotr(e ^ std::rotr(e, 14), 5), 6) + (g ^ (e & (f ^ g))) +
                                kRoundConstants[i] + w[i & 15];
            const uint32_t ab = a ^ b;
            // Majority of a, b and c: where a and b agree, ab is 0 and b is the answer; where they
            // differ, b ^ (b ^ c) leaves c, which decides.
            const uint32_t t2 = std::rotr(a ^ std::rotr(a ^ std::rotr(a, 9), 11), 2) + ((ab & bc) ^ b);
            // The next round's b and c are this round's a and b, so this XOR is its bc.
            bc = ab;
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

// The state is kept as the instructions want it: ABEF in one register, CDGH in the other.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithShaInstructions(uint32_t state[8], const uint8_t* data,
                                                                             size_t blocks) {
    // Reverses the bytes within each 32-bit word, turning four big-endian message words into
    // native ones.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        // Kept because each block's result is added to the state it started from.
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i m[4];
#pragma clang loop unroll(full)
        // Each pass does four rounds, 16 passes making 64; m is a ring of the last four groups of
        // schedule words.
        for (int g = 0; g < 16; ++g) {
            // From g = 4 on, w still holds the group four back, which the new words are computed
            // from before it is overwritten.
            __m128i& w = m[g % 4];
            if (g < 4) {
                w = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteSwap);
            } else {
                // Words 4g..4g+3 of the schedule from the four groups before.
                const __m128i& back1 = m[(g + 3) % 4];
                const __m128i& back2 = m[(g + 2) % 4];
                const __m128i& back3 = m[(g + 1) % 4];
                // At g = 4 this makes words 16 to 19: msg1 adds the sigmas of words 1 to 4 to
                // words 0 to 3, the alignr supplies words 9 to 12, and msg2 adds the sigmas of
                // words 14 to 17, the last two being made on the way.
                w = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(w, back3), _mm_alignr_epi8(back1, back2, 4)), back1);
            }
            __m128i k = _mm_add_epi32(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * g])));
            // Two rounds turn the old ABEF into the new CDGH, so only the new ABEF is computed,
            // into the other variable. The second call swaps the roles back, which is why the two
            // must stay paired.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
            // The instruction reads the low two words of k, so the upper two are moved down for
            // rounds three and four.
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(k, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the register layout, so that state again holds a to h in order, as the portable
    // rounds expect it.
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

// CPUID leaf 1 reports SSSE3 and SSE4.1, leaf 7 the SHA extensions. All three are needed, as the
// compression also uses byte shuffles and blends; a processor lacking either leaf counts as having
// none.
bool ProcessorHasShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return ssse3 && sse41 && (b & (1u << 29));
}

// A local static is initialised at first use, so hashing during another file's static
// initialisation finds it ready.
std::atomic<bool>& ShaInstructionsAllowed() {
    static std::atomic<bool> allowed{true};
    return allowed;
}

// Both paths read and leave the same state layout, so the switch may change between two calls,
// even in the middle of a message. Relaxed order is enough because the flag guards no other data.
void Compress(uint32_t state[8], const uint8_t* data, size_t blocks) {
    static const bool hardware = ProcessorHasShaInstructions();
    if (hardware && ShaInstructionsAllowed().load(std::memory_order_relaxed))
        CompressWithShaInstructions(state, data, blocks);
    else
        CompressPortable(state, data, blocks);
}

}  // namespace

Sha256Hasher::Sha256Hasher()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      pending_{} {}

// Between calls the first length_ % 64 bytes of pending_ are the input not yet compressed. Feeding
// 100 bytes compresses one block and keeps 36; 30 more fill the block with 28, compress it and
// keep 2.
void Sha256Hasher::Update(std::string_view data) {
    auto bytes = reinterpret_cast<const uint8_t*>(data.data());
    size_t size = data.size();
    size_t held = length_ % 64;
    length_ += size;
    if (held > 0) {
        size_t take = std::min(size, 64 - held);
        std::memcpy(pending_ + held, bytes, take);
        bytes += take, size -= take;
        // The block is still short and the input is used up; going on would compress stale bytes.
        if (held + take < 64) return;
        Compress(state_, pending_, 1);
    }
    if (size >= 64) {
        // Whole blocks are compressed straight from the caller's memory, without passing through
        // pending_.
        Compress(state_, bytes, size / 64);
        bytes += size / 64 * 64, size %= 64;
    }
    if (size > 0) std::memcpy(pending_, bytes, size);
}

// Pads and compresses copies, leaving state_ and pending_ untouched, which is what lets feeding
// continue afterwards.
std::array<uint8_t, 32> Sha256Hasher::Digest() const {
    uint32_t state[8];
    std::memcpy(state, state_, sizeof state);
    uint8_t tail[128] = {};
    const size_t held = length_ % 64;
    std::memcpy(tail, pending_, held);
    tail[held] = 0x80;
    // The 0x80 byte and the 8-byte length must fit after the held bytes: 55 + 1 + 8 fills one
    // block exactly, while 56 held bytes need a second.
    const size_t blocks = held < 56 ? 1 : 2;
    const uint64_t bits = length_ * 8;
    // The bit count goes big-endian into the last 8 bytes; for a 3-byte message it is 24, all of
    // it in tail[63].
    for (int i = 0; i < 8; ++i) tail[blocks * 64 - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    Compress(state, tail, blocks);
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(state[i] >> (24 - 8 * j));
    return out;
}

bool Sha256Hasher::UsesShaInstructions() {
    return ProcessorHasShaInstructions() && ShaInstructionsAllowed().load(std::memory_order_relaxed);
}

void Sha256Hasher::SetShaInstructionsAllowed(bool allowed) { ShaInstructionsAllowed().store(allowed); }

// ---- the others

std::string DigestBytes(DigestAlgorithm algorithm, std::string_view data) {
    if (algorithm == DigestAlgorithm::Sha256) {
        Sha256Hasher hasher;
        hasher.Update(data);
        std::array<uint8_t, 32> digest = hasher.Digest();
        return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
    }
    const mbedtls_md_info_t* info = Info(algorithm);
    std::string out(mbedtls_md_get_size(info), '\0');
    if (mbedtls_md(info, Bytes(data), data.size(), reinterpret_cast<unsigned char*>(out.data())) != 0)
        throw InvalidOperationException("Digest failed.");
    return out;
}

// SHA-256 goes through mbedTLS here too, so the SHA instruction switch has no effect on HMACs.
std::string Hmac(DigestAlgorithm algorithm, std::string_view key, std::string_view data) {
    const mbedtls_md_info_t* info = Info(algorithm);
    std::string out(mbedtls_md_get_size(info), '\0');
    if (mbedtls_md_hmac(info, Bytes(key), key.size(), Bytes(data), data.size(),
                        reinterpret_cast<unsigned char*>(out.data())) != 0)
        throw InvalidOperationException("HMAC failed.");
    return out;
}

std::string ToHex(std::span<const uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::array<uint8_t, 16> Md5(std::string_view d) { return ToArray<16>(DigestBytes(DigestAlgorithm::Md5, d)); }
std::array<uint8_t, 20> Sha1(std::string_view d) { return ToArray<20>(DigestBytes(DigestAlgorithm::Sha1, d)); }
std::array<uint8_t, 32> Sha256(std::string_view d) { return ToArray<32>(DigestBytes(DigestAlgorithm::Sha256, d)); }
std::string Md5Hex(std::string_view d) { return ToHex(DigestBytes(DigestAlgorithm::Md5, d)); }
std::string Sha1Hex(std::string_view d) { return ToHex(DigestBytes(DigestAlgorithm::Sha1, d)); }
std::string Sha256Hex(std::string_view d) { return ToHex(DigestBytes(DigestAlgorithm::Sha256, d)); }
std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view data) {
    return ToArray<32>(Hmac(DigestAlgorithm::Sha256, key, data));
}
std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    return ToHex(Hmac(DigestAlgorithm::Sha256, key, data));
}

// For SHA-256 the optional holds the working hasher and ctx stays merely initialised; otherwise
// the optional is empty and ctx does the work.
struct DigestHasher::Impl {
    mbedtls_md_context_t ctx;
    std::optional<Sha256Hasher> sha256;
    size_t size = 0;
    bool finished = false;
};

DigestHasher::DigestHasher(DigestAlgorithm algorithm) : impl_(std::make_unique<Impl>()) {
    // Comes before the algorithm is looked at, because the destructor frees ctx in either case.
    mbedtls_md_init(&impl_->ctx);
    if (algorithm == DigestAlgorithm::Sha256) {
        impl_->sha256.emplace();
        impl_->size = 32;
        return;
    }
    impl_->size = mbedtls_md_get_size(Info(algorithm));
    // The 0 asks for a plain digest without HMAC buffers.
    if (mbedtls_md_setup(&impl_->ctx, Info(algorithm), 0) != 0 || mbedtls_md_starts(&impl_->ctx) != 0) {
        // The destructor does not run when a constructor throws, so the context is released here.
        mbedtls_md_free(&impl_->ctx);
        throw InvalidOperationException("Digest could not start.");
    }
}

DigestHasher::~DigestHasher() { mbedtls_md_free(&impl_->ctx); }

void DigestHasher::Update(std::string_view data) {
    if (impl_->finished) throw InvalidOperationException("The hasher has already finished.");
    if (impl_->sha256)
        impl_->sha256->Update(data);
    else
        mbedtls_md_update(&impl_->ctx, Bytes(data), data.size());
}

std::string DigestHasher::Finish() {
    if (impl_->finished) throw InvalidOperationException("The hasher has already finished.");
    // Set before the digest is taken, so any later Update or Finish throws, on the SHA-256 path as
    // well, where the hasher itself could have gone on.
    impl_->finished = true;
    if (impl_->sha256) {
        std::array<uint8_t, 32> digest = impl_->sha256->Digest();
        return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
    }
    std::string out(impl_->size, '\0');
    mbedtls_md_finish(&impl_->ctx, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}
