/*
 * Checks the device's date text and its settable network state, with a fixed time in place of the
 * system clock.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/services/LocalDevice.hpp"

namespace rb {
namespace {

TEST(LocalDevice, TodayIsTheLocalDateAtMidnightInTheGamesForm) {
    EXPECT_EQ(LocalDevice::FormatDate(2026, 12, 23), "12/23/2026 00:00:00");
    EXPECT_EQ(LocalDevice::FormatDate(2026, 1, 5), "01/05/2026 00:00:00");
    std::tm local{};
    // Years count from 1900 and months from 0, so 2 is March and the text begins with "03".
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 23;
    local.tm_min = 59;
    // A negative value lets mktime work out whether daylight saving applies.
    local.tm_isdst = -1;
    const std::time_t lateEvening = std::mktime(&local);
    LocalDevice device([lateEvening] { return lateEvening; });
    EXPECT_EQ(device.TodayLocalDateText(), "03/07/2026 00:00:00");
}

TEST(LocalDevice, ReachabilityIsWhatWasSet) {
    LocalDevice device;
    EXPECT_EQ(device.InternetReachability(), Reachability::ReachableViaLocalAreaNetwork);
    device.SetReachability(Reachability::NotReachable);
    EXPECT_EQ(device.InternetReachability(), Reachability::NotReachable);
}

}  // namespace
}  // namespace rb
