/*
 * Produces pseudo-random numbers from four 32-bit words of state that SetSeed fills. Each number
 * comes from NextUInt, which advances that state, so a sequence repeats only if the same calls are
 * made in the same order after seeding. The shared instance is created, and seeded from the clock,
 * on first use.
 */
#include "engine/base/Random.h"

#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"

namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Needs k from 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

StaticReset::Registration resetShared{
    [] { Random::shared().SetSeed(static_cast<uint64_t>(Clock::current().TickCount())); }};
}  // namespace

Random::Random() { SetSeed(static_cast<uint64_t>(Clock::current().TickCount())); }

void Random::SetSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    uint64_t a = SplitMix64(x), b = SplitMix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never moves
}

uint32_t Random::NextUInt() {
    // The output is taken from the state before the step below changes it.
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // With span 6, 2^32 leaves a remainder of 4, so limit is 4294967292 and the top four values
    // are drawn again. One call may thus use up several raw numbers.
    uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Value01() {
    // 24 random bits over [0, 2^24], so both ends can come up.
    uint32_t r = NextUInt() >> 7;  // 25 bits
    // Values above 2^24 fold back by 2^24: 16777217 becomes 1, while 16777216 stays and gives
    // exactly 1.0.
    if (r > (1u << 24)) r -= (1u << 24);
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value01(); }

double Random::NextDouble() {
    uint64_t hi = NextUInt() >> 5, lo = NextUInt() >> 6;  // 53 bits
    return static_cast<double>((hi << 26) | lo) / 9007199254740992.0;
}

Random& Random::shared() {
    static Random instance;
    return instance;
}
