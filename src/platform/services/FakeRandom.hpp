#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "platform/services/RandomSource.hpp"

namespace rb {

/// Recording fake random source for tests: returns scripted values and records every request.
class FakeRandom : public RandomSource {
  public:
    /// Queues values returned by the next calls of `Range`, in order.
    void Push(std::vector<int> values);

    /// Returns the next queued value moved into [min, max) (clamped), or min when none is queued
    /// or min >= max. Records (min, max).
    int Range(int min, int max) override;

    /// Every (min, max) asked for, oldest first.
    std::vector<std::pair<int, int>> calls;

  private:
    std::deque<int> queued_;
};

}  // namespace rb
