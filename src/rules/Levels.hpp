#pragma once

#include <cstdint>

namespace rb {

class Prefs;

/// What a level is. The first four levels fight in the first location; from then on every
/// fifth level (shown as 5, 10, 15 ...) is a tower level and the others fight in the second
/// location.
enum class LevelKind { First, Tower, Second };

/// The kind of the level played after `won` levels won ("LevelNumber"). Taken in 64 bits so that
/// any stored 32-bit value can be judged; a negative value, which the game never writes, counts
/// as one of the first levels.
LevelKind KindOfLevel(std::int64_t won);

/// True when the level played after `won` levels won is a tower level.
bool IsTowerLevel(std::int64_t won);

/// A level won: "LevelNumber" counts up by one through `Prefs::CountUp` (absent counts as 0; the
/// largest 32-bit value stays there). Returns the value stored.
std::int32_t AdvanceLevel(Prefs& prefs);

}  // namespace rb
