#pragma once

#include <functional>

namespace rb {

/// Time source of the services: returns game time in seconds, never decreasing.
///
/// Services read it when a request is made (to schedule its due time) and when they stamp an
/// event; their `Tick()` reads it once per frame to fire the work that has come due. Pass the
/// unscaled game time (seconds since the game started, advanced by the frame loop's fixed or
/// measured frame delta): ads keep loading and the test ad keeps its close timeout while the
/// time scale is 0. Tests pass a clock that they advance by hand.
using GameClock = std::function<double()>;

}  // namespace rb
