#pragma once
#include <cstdint>

/// The generator that orders a deal's cards from the deal's seed: every deal is rebuilt from its
/// seed, so its steps are fixed for good.
class KivoCardShuffleRandomGenerator {
  public:
    explicit KivoCardShuffleRandomGenerator(int32_t seed) : seed_(static_cast<uint32_t>(seed)) {}
    /// 0 ... 32767.
    int GetNext() {
        seed_ = seed_ * 214013u + 2531011u;
        return static_cast<int>((seed_ >> 16) & 0x7FFFu);
    }
    int32_t seed() const { return static_cast<int32_t>(seed_); }

  private:
    uint32_t seed_;
};
