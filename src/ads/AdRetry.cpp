/*
 * Turns a count of failed loads into a capped, doubling wait.
 */
#include "ads/AdRetry.hpp"

#include <algorithm>
#include <cmath>

namespace rb {

float NextRetryDelay(int& retryAttempt) {
    ++retryAttempt;
    // Only the exponent is capped; the count keeps rising.
    return static_cast<float>(std::pow(2.0, std::min(6, retryAttempt)));
}

}  // namespace rb
