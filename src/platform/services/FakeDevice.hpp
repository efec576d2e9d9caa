#pragma once

#include <string>

#include "platform/services/Device.hpp"

namespace rb {

/// Fake device facts for tests: both answers are plain fields the test sets.
class FakeDevice : public Device {
  public:
    Reachability InternetReachability() const override { return reachability; }
    std::string TodayLocalDateText() const override { return today; }

    /// What `InternetReachability` returns.
    Reachability reachability = Reachability::ReachableViaLocalAreaNetwork;
    /// What `TodayLocalDateText` returns.
    std::string today = "01/02/2026 00:00:00";
};

}  // namespace rb
