#pragma once

#include <array>
#include <cstdint>

#include "platform/services/RandomSource.hpp"

namespace rb {

/// The shipped random source: xoshiro256** seeded through splitmix64. Implemented here rather than
/// taken from the standard library so a seed gives the same sequence on every platform and
/// standard library (desktop, wasm). Not thread-safe: one instance per user.
class Random : public RandomSource {
  public:
    /// Starts the sequence of `seed`.
    explicit Random(std::uint64_t seed = 1);

    /// Restarts the sequence of `seed`, as if newly constructed with it.
    void Seed(std::uint64_t seed);

    /// A uniform integer in [min, max), without modulo bias; min >= max returns min and draws
    /// nothing.
    int Range(int min, int max) override;

    /// A uniform value in [0, 1) with 53 random bits.
    double NextDouble();

    /// The next raw 64-bit output of the generator.
    std::uint64_t NextU64();

  private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace rb
