/*
 * Feeds ScreenPointRay unusable fields of view and screen sizes and checks that it still returns a
 * ray of length 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Math.hpp"

namespace rb {

TEST(ScreenPointRay, AFieldOfViewOutOfRangeOrNotANumberIsTakenAsTheNearestSaneOne) {
    struct Case {
        float given;
        float used;
    };
    // Values that are not finite become 60 and finite ones are clamped to 1..179, so -30 is used
    // as 1 and 500 as 179.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 60},
                          {std::numeric_limits<float>::infinity(), 60},
                          {0, 1},
                          {-30, 1},
                          {500, 179}};
    const Vec3 pos{1, 2, 3};
    const Quat rot = Quat::Euler(10, 40, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        Ray got = ScreenPointRay(pos, rot, c.given, {320, 480}, {20, 400});
        Ray want = ScreenPointRay(pos, rot, c.used, {320, 480}, {20, 400});
        EXPECT_EQ(got.origin, pos);
        EXPECT_NEAR(Vec3::Distance(got.direction, want.direction), 0, 1e-6f);
        EXPECT_NEAR(got.direction.Length(), 1, 1e-5f);
    }
}

TEST(ScreenPointRay, AnEmptyScreenStillGivesAUnitRay) {
    for (Vec2 size : {Vec2{0, 0}, Vec2{-5, 100}, Vec2{100, 0}}) {
        Ray r = ScreenPointRay({}, Quat{}, 60, size, {0, 0});
        // Dividing by a side of 0 can give NaN or infinity, so each component is checked before
        // the length.
        EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y) &&
                    std::isfinite(r.direction.z));
        EXPECT_NEAR(r.direction.Length(), 1, 1e-5f);
        EXPECT_GT(r.direction.z, 0) << "still in front of the camera";
    }
}

}  // namespace rb
