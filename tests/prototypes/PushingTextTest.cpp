/*
 * Samples a pulsing caption's scale near its peak, near its rest size and again after a minute.
 */
#include <gtest/gtest.h>

#include "prototypes/PushingText.hpp"
#include "support/GameFixture.hpp"

namespace rb {
using test::GameFixture;

TEST(PushingText, PulsesBetweenItsScaleAndOnePointOneEveryFifthOfASecondForEver) {
    GameFixture fx;
    auto& text = fx.Add<PushingText>("Caption");
    auto scale = [&] { return text.Owner().GetTransform().LocalScale(); };
    fx.Frame();
    fx.Run(0.18);
    EXPECT_NEAR(scale().x, 1.1f, 0.011f);
    EXPECT_FLOAT_EQ(scale().x, scale().y);
    EXPECT_FLOAT_EQ(scale().x, scale().z);
    fx.Run(0.2);
    EXPECT_NEAR(scale().x, 1.0f, 0.011f);
    // 60 s is 150 whole cycles of 0.4 s, so the scale is back near 1 and the next 0.2 s brings it
    // to 1.1.
    fx.Run(60);
    fx.Run(0.2);
    EXPECT_NEAR(scale().x, 1.1f, 0.011f);
}

}  // namespace rb
