/*
 * Serves scripted numbers from a first-in, first-out queue.
 */
#include "platform/services/FakeRandom.hpp"

#include <algorithm>

namespace rb {

void FakeRandom::Push(std::vector<int> values) {
    queued_.insert(queued_.end(), values.begin(), values.end());
}

int FakeRandom::Range(int min, int max) {
    calls.emplace_back(min, max);
    // An empty range consumes no queued value.
    if (min >= max || queued_.empty()) return min;
    int value = queued_.front();
    queued_.pop_front();
    // `max` is exclusive: a queued 9 for `Range(0, 5)` gives 4.
    return std::clamp(value, min, max - 1);
}

}  // namespace rb
