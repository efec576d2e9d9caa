#pragma once

#include <string>

namespace rb {

/// How the device can reach the internet.
enum class Reachability {
    NotReachable,                    ///< no connection
    ReachableViaCarrierDataNetwork,  ///< through a carrier's data network
    ReachableViaLocalAreaNetwork,    ///< through a local network (Wi-Fi, cable)
};

/// Facts about the device the game runs on. Game thread only.
class Device {
  public:
    virtual ~Device() = default;

    /// The current internet reachability.
    virtual Reachability InternetReachability() const = 0;

    /// Today's local date at midnight in the game's date-and-time form,
    /// "MM/DD/YYYY 00:00:00" (month and day with two digits, four-digit year, 24-hour time),
    /// for example "12/23/2026 00:00:00".
    virtual std::string TodayLocalDateText() const = 0;
};

}  // namespace rb
