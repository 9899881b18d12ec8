#include "engine/render/RowDeflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kMaxMatch = 258;
constexpr size_t kWindow = 32768;
// Tokens gathered before a block is written: enough for its codes to pay for themselves, few
// enough for them to follow the picture as it changes.
constexpr size_t kBlockTokens = size_t(1) << 16;
constexpr uint32_t kMatch = 0x80000000u;  // a token's flag: length << 16 | distance below it
constexpr int kSeenBits = 14;
constexpr uint32_t kUnseen = 0xFFFFFFFFu;

struct LengthCode {
    uint16_t symbol;
    uint8_t extraBits;
    uint8_t extra;
};

// Each match length's symbol and extra bits.
constexpr std::array<LengthCode, kMaxMatch + 1> kLengths = [] {
    std::array<LengthCode, kMaxMatch + 1> table{};
    for (size_t length = 3; length <= kMaxMatch; ++length) {
        const uint32_t l = uint32_t(length - 3);
        if (length == kMaxMatch) {
            table[length] = {285, 0, 0};
        } else if (l < 8) {
            table[length] = {uint16_t(257 + l), 0, 0};
        } else {
            const int log = 31 - __builtin_clz(l);
            const int extraBits = log - 2;
            table[length] = {uint16_t(257 + 4 * (log - 1) + ((l >> extraBits) & 3)), uint8_t(extraBits),
                             uint8_t(l & ((1u << extraBits) - 1))};
        }
    }
    return table;
}();

struct DistanceCode {
    uint32_t code, extraBits, extra;
};

DistanceCode DistanceCodeOf(uint32_t distance) {
    if (distance <= 4) return {distance - 1, 0, 0};
    const uint32_t d = distance - 1;
    const uint32_t log = uint32_t(31 - __builtin_clz(d));
    return {2 * log + ((d >> (log - 1)) & 1), log - 1, d & ((1u << (log - 1)) - 1)};
}

// Huffman code lengths of at most `limit` bits for the symbols counted, 0 for the rest. At least
// two symbols get a code, so that every code is complete as decoders want it; counts are halved
// until the longest code fits.
void CodeLengths(const uint32_t* counts, int n, int limit, uint8_t* lengths) {
    std::fill(lengths, lengths + n, uint8_t(0));
    std::vector<uint32_t> weight(counts, counts + n);
    std::vector<int> leaves;
    for (int s = 0; s < n; ++s)
        if (weight[size_t(s)]) leaves.push_back(s);
    for (int s = 0; leaves.size() < 2; ++s)
        if (!weight[size_t(s)]) {
            weight[size_t(s)] = 1;
            leaves.push_back(s);
        }
    const size_t m = leaves.size();
    std::vector<uint64_t> nodeWeight(2 * m - 1);
    std::vector<size_t> parent(2 * m - 1);
    std::vector<int> depth(2 * m - 1);
    for (;;) {
        std::stable_sort(leaves.begin(), leaves.end(),
                         [&](int a, int b) { return weight[size_t(a)] < weight[size_t(b)]; });
        for (size_t i = 0; i < m; ++i) nodeWeight[i] = weight[size_t(leaves[i])];
        // Two queues, each in order of weight: the leaves, and the inner nodes as they are made.
        size_t leaf = 0, inner = m;
        for (size_t next = m; next < 2 * m - 1; ++next) {
            size_t pick[2];
            for (size_t& p : pick)
                p = leaf < m && (inner >= next || nodeWeight[leaf] <= nodeWeight[inner]) ? leaf++ : inner++;
            nodeWeight[next] = nodeWeight[pick[0]] + nodeWeight[pick[1]];
            parent[pick[0]] = parent[pick[1]] = next;
        }
        depth[2 * m - 2] = 0;
        int longest = 0;
        for (size_t i = 2 * m - 2; i-- > 0;) {
            depth[i] = depth[parent[i]] + 1;
            if (i < m) longest = std::max(longest, depth[i]);
        }
        if (longest <= limit) break;
        for (int s : leaves) weight[size_t(s)] = std::max<uint32_t>(1, weight[size_t(s)] >> 1);
    }
    for (size_t i = 0; i < m; ++i) lengths[leaves[i]] = uint8_t(depth[i]);
}

// Canonical codes of the lengths, their bits turned round for a stream written from the low end.
void CodesOf(const uint8_t* lengths, int n, uint16_t* codes) {
    uint16_t count[16] = {}, next[16] = {};
    for (int s = 0; s < n; ++s) ++count[lengths[s]];
    count[0] = 0;
    uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = uint16_t(code);
    }
    for (int s = 0; s < n; ++s) {
        const int length = lengths[s];
        uint32_t c = length ? next[length]++ : 0, turned = 0;
        for (int b = 0; b < length; ++b, c >>= 1) turned = (turned << 1) | (c & 1);
        codes[s] = uint16_t(turned);
    }
}

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// How many of the first n pixels at a and b are the same.
inline size_t SamePixels(const uint8_t* a, const uint8_t* b, size_t n) {
    // Most looks fail at the first pixel: that is told before the wide compare is set up.
    if (n == 0 || Load32(a) != Load32(b)) return 0;
    size_t i = 0;
#if defined(__SSE2__)
    auto same4 = [&](size_t at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * at));
        return unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x, y))));
    };
    for (; i + 8 <= n; i += 8) {
        const unsigned same = same4(i) | same4(i + 4) << 4;
        if (same != 0xFF) return i + size_t(__builtin_ctz(~same));
    }
    if (i + 4 <= n) {
        const unsigned same = same4(i);
        if (same != 15) return i + size_t(__builtin_ctz(~same));
        i += 4;
    }
#endif
    while (i < n && Load32(a + 4 * i) == Load32(b + 4 * i)) ++i;
    return i;
}

// Writes bits from the low end into room made beforehand, with eight bytes to spare past the last.
// Each put stores the bits held, whole bytes and the rest, and keeps only the rest: whether a
// store is due went one way or the other as the codes' lengths fell, and its guesses missed.
struct BitWriter {
    uint8_t* at;
    uint64_t bits;  // below 8 of them held between puts
    int count;

    void Put(uint64_t value, int n) {
        bits |= value << count;
        count += n;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &bits, 8);
        } else {
            for (int i = 0; i < 8; ++i) at[i] = uint8_t(bits >> (8 * i));
        }
        at += count >> 3;
        bits >>= count & ~7;
        count &= 7;
    }
};

}  // namespace

RowDeflater::RowDeflater(const uint8_t* pixels, int width, int height, size_t pitch)
    : pixels_(pixels),
      width_(size_t(std::max(width, 0))),
      height_(size_t(std::max(height, 0))),
      pitch_(pitch),
      rowBytes_(width_ * 4),
      upDistance_(rowBytes_ + 1 <= kWindow ? uint32_t(rowBytes_ + 1) : 0),
      guesses_(width_ <= 0xFFFF && height_ <= 0xFFFF) {
    if (guesses_) seen_.assign(size_t(1) << kSeenBits, kUnseen);
    // A row adds at most a filter byte and four literals a pixel to the tokens gathered before it.
    tokens_.reset(new uint32_t[kBlockTokens + rowBytes_ + 1]);
}

RowDeflater::RowDeflater(int width, int height) : RowDeflater(nullptr, width, height, size_t(std::max(width, 0)) * 4) {
    // A match reaches at most the window back in the stream, where a row takes its bytes and its
    // filter byte: the rows from that far back to this one, and the one above, are all it reads.
    ringRows_ = std::max<size_t>(2, (kWindow - 4 + rowBytes_) / (rowBytes_ + 1) + 1);
    ring_.resize(ringRows_ * rowBytes_);
    pixels_ = ring_.data();
}

// Inlined: a picture of fine detail is mostly literals, and a call for each byte cost more than the byte.
[[gnu::always_inline]] inline void RowDeflater::Literal(uint8_t byte) {
    tokens_[tokenCount_++] = byte;
    ++litLenCounts_[byte];
}

void RowDeflater::Match(size_t length, uint32_t distance) {
    const DistanceCode code = DistanceCodeOf(distance);
    while (length > 0) {
        // Pieces of the longest length, none left shorter than the shortest.
        const size_t piece = length <= kMaxMatch ? length : length - kMaxMatch < 3 ? length - 3 : kMaxMatch;
        tokens_[tokenCount_++] = kMatch | uint32_t(piece) << 16 | distance;
        ++litLenCounts_[kLengths[piece].symbol];
        ++distCounts_[code.code];
        extraBits_ += kLengths[piece].extraBits + code.extraBits;
        length -= piece;
    }
}

void RowDeflater::AddRow() {
    const size_t y = row_++;
    const uint8_t* row = Row(y);
    const uint8_t* above = y > 0 && upDistance_ ? Row(y - 1) : nullptr;
    const size_t start = y * (rowBytes_ + 1) + 1;  // where the row lies in the stream
    Literal(0);                                    // its filter: none
    for (size_t x = 0; x < width_;) {
        const uint8_t* at = row + 4 * x;
        const size_t left = width_ - x;
        if (x > 0) {
            // The pixel to its left, repeated.
            if (const size_t n = SamePixels(at, at - 4, left)) {
                Match(4 * n, 4);
                x += n;
                continue;
            }
        }
        if (above) {
            // The row above, from two pixels on: one alone costs about as much as its bytes.
            if (const size_t n = SamePixels(at, above + 4 * x, left); n >= 2) {
                Match(4 * n, upDistance_);
                x += n;
                continue;
            }
        }
        if (guesses_ && left >= 2) {
            // Where these two pixels were last met, when within reach.
            uint64_t key;
            std::memcpy(&key, at, 8);
            uint32_t& slot = seen_[size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kSeenBits))];
            const uint32_t last = slot;
            slot = uint32_t(y) << 16 | uint32_t(x);
            if (last != kUnseen) {
                const size_t lastY = last >> 16, lastX = last & 0xFFFF;
                const size_t distance = start + 4 * x - (lastY * (rowBytes_ + 1) + 1 + 4 * lastX);
                if (distance <= kWindow) {
                    const size_t n = SamePixels(at, Row(lastY) + 4 * lastX, std::min(left, width_ - lastX));
                    if (n >= 2) {
                        Match(4 * n, uint32_t(distance));
                        x += n;
                        continue;
                    }
                }
            }
        }
        uint32_t* t = tokens_.get() + tokenCount_;
        t[0] = at[0], t[1] = at[1], t[2] = at[2], t[3] = at[3];
        tokenCount_ += 4;
        ++litLenCounts_[at[0]], ++laneCounts_[0][at[1]], ++laneCounts_[1][at[2]], ++laneCounts_[2][at[3]];
        ++x;
    }
}

bool RowDeflater::Deflate() {
    if (done_ || (ringRows_ && row_ < height_)) return false;
    while (row_ < height_ && tokenCount_ < kBlockTokens) AddRow();
    WriteBlock(row_ == height_);
    done_ = row_ == height_;
    return true;
}

// The blocks end where Deflate() ends them: after the row that gathers enough, or at the last.
void RowDeflater::Push() {
    if (done_ || row_ >= height_) return;
    AddRow();
    if (row_ == height_ || tokenCount_ >= kBlockTokens) WriteBlock(row_ == height_);
    done_ = row_ == height_;
}

void RowDeflater::WriteBlock(bool last) {
    for (auto& lane : laneCounts_) {
        for (int s = 0; s < 256; ++s) litLenCounts_[s] += lane[s];
        std::fill(std::begin(lane), std::end(lane), 0u);
    }
    ++litLenCounts_[256];  // the block's end
    uint8_t litLenLengths[286], distLengths[30];
    CodeLengths(litLenCounts_, 286, 15, litLenLengths);
    CodeLengths(distCounts_, 30, 15, distLengths);
    uint16_t litLenCodes[286], distCodes[30];
    CodesOf(litLenLengths, 286, litLenCodes);
    CodesOf(distLengths, 30, distCodes);
    int litLens = 286, dists = 30;
    while (litLens > 257 && !litLenLengths[litLens - 1]) --litLens;
    while (dists > 1 && !distLengths[dists - 1]) --dists;

    // The code lengths, run-length coded: 16 repeats the one before 3-6 times, 17 and 18 write
    // 3-10 and 11-138 zeros.
    uint8_t all[286 + 30];
    std::memcpy(all, litLenLengths, size_t(litLens));
    std::memcpy(all + litLens, distLengths, size_t(dists));
    const int total = litLens + dists;
    std::vector<uint16_t> runs;  // symbol | extra << 8
    uint32_t runCounts[19] = {};
    auto run = [&](int symbol, int extra) {
        runs.push_back(uint16_t(symbol | extra << 8));
        ++runCounts[symbol];
    };
    for (int i = 0; i < total;) {
        const uint8_t value = all[i];
        int n = 1;
        while (i + n < total && all[i + n] == value) ++n;
        i += n;
        if (value == 0) {
            for (; n >= 11; n -= std::min(n, 138)) run(18, std::min(n, 138) - 11);
            for (; n >= 3; n -= std::min(n, 10)) run(17, std::min(n, 10) - 3);
        } else {
            run(value, 0);
            --n;
            for (; n >= 3; n -= std::min(n, 6)) run(16, std::min(n, 6) - 3);
        }
        for (; n > 0; --n) run(value, 0);
    }
    uint8_t runLengths[19];
    uint16_t runCodes[19];
    CodeLengths(runCounts, 19, 7, runLengths);
    CodesOf(runLengths, 19, runCodes);
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    static constexpr int kRunExtraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    int order = 19;
    while (order > 4 && !runLengths[kOrder[order - 1]]) --order;

    // The block's exact size, so that room is made once.
    uint64_t size = 3 + 5 + 5 + 4 + 3 * uint64_t(order) + extraBits_;
    for (int s = 0; s < 19; ++s) size += uint64_t(runCounts[s]) * (runLengths[s] + kRunExtraBits[s]);
    for (int s = 0; s < 286; ++s) size += uint64_t(litLenCounts_[s]) * litLenLengths[s];
    for (int s = 0; s < 30; ++s) size += uint64_t(distCounts_[s]) * distLengths[s];
    const size_t before = out_.size();
    out_.resize(before + size_t((uint64_t(bitCount_) + size) / 8) + 8);
    BitWriter w{out_.data() + before, bits_, bitCount_};

    w.Put(last ? 1 : 0, 1);
    w.Put(2, 2);  // Huffman codes of its own
    w.Put(uint32_t(litLens - 257), 5);
    w.Put(uint32_t(dists - 1), 5);
    w.Put(uint32_t(order - 4), 4);
    for (int i = 0; i < order; ++i) w.Put(runLengths[kOrder[i]], 3);
    for (uint16_t r : runs) {
        const int symbol = r & 0xFF;
        w.Put(runCodes[symbol] | uint64_t(r >> 8) << runLengths[symbol], runLengths[symbol] + kRunExtraBits[symbol]);
    }
    const uint32_t* const tokens = tokens_.get();
    for (size_t i = 0; i < tokenCount_;) {
        const uint32_t token = tokens[i++];
        if (!(token & kMatch)) {
            // Literals come by the pixel: as many as surely fit go in one put, which saves the
            // put's own chain of steps for each of them.
            uint64_t value = litLenCodes[token];
            int bits = litLenLengths[token];
            for (; i < tokenCount_ && !(tokens[i] & kMatch) && bits <= 56 - 15; ++i) {
                value |= uint64_t(litLenCodes[tokens[i]]) << bits;
                bits += litLenLengths[tokens[i]];
            }
            w.Put(value, bits);
            continue;
        }
        // A match's length and distance, at most 48 bits, in one put.
        const LengthCode& length = kLengths[(token >> 16) & 0x1FF];
        const DistanceCode distance = DistanceCodeOf(token & 0xFFFF);
        const int lengthBits = litLenLengths[length.symbol] + length.extraBits;
        const uint64_t distanceValue = distCodes[distance.code] | uint64_t(distance.extra)
                                                                      << distLengths[distance.code];
        w.Put(litLenCodes[length.symbol] | uint64_t(length.extra) << litLenLengths[length.symbol] |
                  distanceValue << lengthBits,
              lengthBits + int(distLengths[distance.code] + distance.extraBits));
    }
    w.Put(litLenCodes[256], litLenLengths[256]);
    if (last)
        for (; w.count > 0; w.count -= 8, w.bits >>= 8) *w.at++ = uint8_t(w.bits);
    out_.resize(size_t(w.at - out_.data()));
    bits_ = last ? 0 : w.bits;
    bitCount_ = last ? 0 : w.count;

    tokenCount_ = 0;
    std::fill(std::begin(litLenCounts_), std::end(litLenCounts_), 0u);
    std::fill(std::begin(distCounts_), std::end(distCounts_), 0u);
    extraBits_ = 0;
}
