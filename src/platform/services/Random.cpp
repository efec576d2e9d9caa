/*
 * Turns one 64-bit seed into four state words, advances them once per raw draw, and derives
 * bounded integers and doubles from that raw output.
 */
#include "platform/services/Random.hpp"

namespace rb {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // `SplitMix64` advances `x`, so the words differ even for seed 0; an all-zero state would
    // yield zeros forever.
    for (auto& word : state_) word = SplitMix64(x);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

double Random::NextDouble() {
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

int Random::Range(int min, int max) {
    if (min >= max) return min;
    // Widened first, since max - min can overflow int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Reject the lowest (2^64 mod span) outputs so every residue is equally likely.
    const std::uint64_t threshold = (0 - span) % span;
    // For span 6 the threshold is 4, so outputs 0 to 3 are redrawn.
    std::uint64_t r = NextU64();
    while (r < threshold) r = NextU64();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

}  // namespace rb
