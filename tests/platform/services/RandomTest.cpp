/*
 * Pins the random generator's output and checks the limits of its ranges. A given seed must give
 * the same numbers everywhere, so exact values are compared. The other tests look at spread, at
 * empty and very wide ranges, and at doubles from 0 up to but not including 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/services/Random.hpp"

namespace rb {
namespace {

// Builds its own generator, so a result depends on the arguments alone and not on earlier draws.
std::vector<int> Draw(std::uint64_t seed, int min, int max, int n) {
    Random random(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(random.Range(min, max));
    return out;
}

TEST(Random, SequenceOfASeedIsFixedOnEveryPlatform) {
    // Pinned values: a change here breaks replays recorded on any platform.
    Random random(42);
    EXPECT_EQ(random.NextU64(), 1546998764402558742ULL);
    EXPECT_EQ(random.NextU64(), 6990951692964543102ULL);
    EXPECT_EQ(Draw(42, 0, 100, 10), (std::vector<int>{42, 2, 9, 93, 76, 84, 54, 7, 58, 85}));
    EXPECT_EQ(Draw(7, -5, 5, 10), (std::vector<int>{-1, -1, 3, -1, -1, -4, 1, 1, 3, 4}));
    EXPECT_NE(Draw(43, 0, 100, 10), Draw(42, 0, 100, 10));
    random.Seed(42);
    EXPECT_EQ(random.NextU64(), 1546998764402558742ULL);
}

TEST(Random, RangeIsHalfOpenCoversEveryValueAndHandlesEmptyAndExtremeRanges) {
    Random random(1);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const int v = random.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        // Shifts -3..2 to the indexes 0..5.
        ++counts[v + 3];
    }
    for (int c : counts) EXPECT_GT(c, 800);  // about 1000 each
    EXPECT_EQ(random.Range(5, 5), 5);
    // With the maximum at or below the minimum there is nothing to pick, so the minimum comes
    // back.
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(4, 5), 4);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, which does not fit in an int.
        const int v = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, NextDoubleStaysInTheUnitInterval) {
    Random random(3);
    for (int i = 0; i < 1000; ++i) {
        const double v = random.NextDouble();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

}  // namespace
}  // namespace rb
