#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

/// Seeded generator: xoshiro128** (Blackman and Vigna), its state filled from the seed by
/// SplitMix64. Integer-only, so the same seed gives the same sequence on every machine.
class Random {
  public:
    /// Seeded from the clock's tick count.
    Random();
    explicit Random(uint64_t seed) { SetSeed(seed); }

    void SetSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    /// Next 32 raw bits.
    uint32_t NextUInt();
    /// [min, max) for min < max; min when max <= min.
    int Range(int min, int max);
    /// [min, max], both inclusive; either order.
    float Range(float min, float max);
    /// [0, 1] inclusive.
    float Value01();
    /// [0, 1).
    double NextDouble();
    /// [0, max) for max > 0, else 0.
    int Next(int max) { return Range(0, max); }
    int Next(int min, int max) { return Range(min, max); }
    bool NextBool() { return (NextUInt() >> 31) != 0; }

    /// Fisher-Yates from the last element down: element i swaps with Range(0, i + 1).
    template <class T>
    void Shuffle(std::span<T> items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Range(0, static_cast<int>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }
    template <class T>
    void Shuffle(std::vector<T>& items) {
        Shuffle(std::span<T>(items));
    }

    /// The engine-wide generator. Reseed or replace it to make a run repeatable.
    static Random& shared();
    static void SetShared(uint64_t seed) { shared().SetSeed(seed); }

  private:
    uint64_t seed_ = 0;
    uint32_t s_[4] = {};
};
