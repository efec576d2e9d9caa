#pragma once

namespace rb {

/// A source of uniform random integers, as game rules draw them. Game thread only.
class RandomSource {
  public:
    virtual ~RandomSource() = default;

    /// A uniform integer in the half-open range [min, max). When min >= max, returns min.
    virtual int Range(int min, int max) = 0;
};

}  // namespace rb
