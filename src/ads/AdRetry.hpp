#pragma once

namespace rb {

/// Counts one more failed ad load in `retryAttempt` (failed loads since the last success) and
/// returns the wait before the next try, in seconds: 2, 4, 8, 16, 32, then 64 for every later
/// consecutive failure. Shared by `Rewarded` and `Interstitial`.
float NextRetryDelay(int& retryAttempt);

}  // namespace rb
