/*
 * Logs two lines while a LogCapture is alive and checks their order and levels, with Has needing
 * both level and text to match.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"

namespace rb {

TEST(Log, CaptureSeesLinesInOrderWithLevels) {
    LogCapture capture;
    Log::Info("click");
    Log::Error("boom");
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "click");
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "boom"));
    EXPECT_FALSE(capture.Has(LogLevel::Info, "boom"));
}

}  // namespace rb
