/*
 * Checks which kind of level a count of won levels gives, and that a victory raises the stored
 * count without overflowing it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/storage/Prefs.hpp"
#include "rules/Levels.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

TEST(Levels, FourFirstLevelsThenEveryFifthIsATower) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int64_t won;
        LevelKind kind;
    };
    // Tower counts leave 4 when divided by 5: 4, 9, 14 and, near the top, 2147483644. A negative
    // count is treated like the first levels.
    const Case cases[] = {
        {-7, LevelKind::First},    {0, LevelKind::First},  {3, LevelKind::First},
        {4, LevelKind::Tower},     {5, LevelKind::Second}, {8, LevelKind::Second},
        {9, LevelKind::Tower},     {14, LevelKind::Tower}, {kMax - 3, LevelKind::Tower},
        {kMax, LevelKind::Second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        EXPECT_EQ(KindOfLevel(c.won), c.kind);
        EXPECT_EQ(IsTowerLevel(c.won), c.kind == LevelKind::Tower);
    }
}

TEST(Levels, AVictoryCountsUpFromAbsentAndStopsAtTheLargestLevel) {
    Prefs prefs = Prefs::InMemory();
    EXPECT_EQ(AdvanceLevel(prefs), 1);
    EXPECT_EQ(prefs.ReadInt(StoreKeys::kLevelNumber), 1);
    // Adding one to this value would overflow 32 bits, so the next victory must leave it as it is.
    prefs.WriteInt(StoreKeys::kLevelNumber, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(AdvanceLevel(prefs), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace rb
