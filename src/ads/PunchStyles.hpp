#pragma once

#include <iterator>

namespace rb {

/// A punch style: its store key (also its offer tag and caption) and the "LevelNumber" from
/// which the punch-style panel offers it.
struct PunchStyle {
    int level;
    const char* name;
};

/// The punch styles in slot order: slot i + 1 of the punch-style panel shows style i.
inline constexpr PunchStyle kPunchStyles[] = {{2, "Fury"}, {5, "Robot"}, {8, "Zombie"}};
inline constexpr int kPunchStyleCount = static_cast<int>(std::size(kPunchStyles));

}  // namespace rb
