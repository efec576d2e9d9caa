#include "platform/services/LocalDevice.hpp"

#include <cstdio>

namespace rb {

LocalDevice::LocalDevice(std::function<std::time_t()> now) : now_(std::move(now)) {}

std::string LocalDevice::FormatDate(int year, int month, int day) {
    // Room for any int in each field, so the compiler can prove no truncation.
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d 00:00:00", month, day, year);
    return text;
}

std::string LocalDevice::TodayLocalDateText() const {
    const std::time_t now = now_ ? now_() : std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace rb
