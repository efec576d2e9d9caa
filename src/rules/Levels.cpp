/*
 * Derives a level's kind purely from the number of wins.
 */
#include "rules/Levels.hpp"

#include "platform/storage/Prefs.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {

LevelKind KindOfLevel(std::int64_t won) {
    if (won <= 3) return LevelKind::First;
    // won 4 gives 5, a tower; won 5 gives 6, Second.
    if ((won + 1) % 5 == 0) return LevelKind::Tower;
    return LevelKind::Second;
}

bool IsTowerLevel(std::int64_t won) {
    return KindOfLevel(won) == LevelKind::Tower;
}

std::int32_t AdvanceLevel(Prefs& prefs) {
    return prefs.CountUp(StoreKeys::kLevelNumber);
}

}  // namespace rb
