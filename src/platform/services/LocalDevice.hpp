#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "platform/services/Device.hpp"

namespace rb {

/// The shipped device facts: reachability as set (a local network by default, since the local
/// services need none) and the date from the system clock in the local time zone.
class LocalDevice : public Device {
  public:
    /// `now` gives the wall-clock time (std::time by default; tests pass a fixed time).
    explicit LocalDevice(std::function<std::time_t()> now = {});

    Reachability InternetReachability() const override { return reachability_; }
    std::string TodayLocalDateText() const override;

    /// Sets what `InternetReachability` reports from now on.
    void SetReachability(Reachability reachability) { reachability_ = reachability; }

    /// Formats a calendar date at midnight: `FormatDate(2026, 12, 23)` gives
    /// "12/23/2026 00:00:00".
    static std::string FormatDate(int year, int month, int day);

  private:
    std::function<std::time_t()> now_;
    Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
};

}  // namespace rb
