/*
 * Checks in one table how the default preferences path is chosen: an absolute data directory wins,
 * then .local/share under an absolute home, and otherwise the path is empty.
 */
#include <gtest/gtest.h>

#include "platform/storage/DefaultPrefsPath.hpp"

namespace rb {
namespace {

TEST(DefaultPrefsPath, FollowsTheXdgDataDirectoryRules) {
    const struct {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/ann", "/data/ragbots/prefs.db"},
        {nullptr, "/home/ann", "/home/ann/.local/share/ragbots/prefs.db"},
        {"", "/home/ann", "/home/ann/.local/share/ragbots/prefs.db"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/ragbots/prefs.db"},
        {"/data", nullptr, "/data/ragbots/prefs.db"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "home/ann", ""},
    };
    for (const auto& c : cases) {
        // A null argument is printed as (unset), so a failure message tells it from an empty
        // string.
        EXPECT_EQ(DefaultPrefsPath(c.xdgDataHome, c.home), std::filesystem::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace rb
