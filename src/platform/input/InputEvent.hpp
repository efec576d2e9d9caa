#pragma once

#include "platform/core/Math.hpp"

namespace rb {

/// One thing the player or the device did, as the front ends report it and input scripts
/// store it.
struct InputEvent {
    enum class Kind {
        /// The primary pointer (a touch or the left mouse button) went down at `position`.
        PointerDown,
        /// The pointer moved to `position` (held or hovering).
        PointerMove,
        /// The pointer was released at `position`.
        PointerUp,
        /// The screen (window, canvas) is now `position.x` by `position.y` pixels.
        ScreenSize,
        /// The application gained (`flag` true) or lost focus.
        Focus,
        /// The application was paused (`flag` true) or resumed.
        Pause,
    };
    Kind kind = Kind::PointerMove;
    /// Screen position in pixels (origin top left), or the screen size for ScreenSize.
    Vec2 position;
    /// The state for Focus and Pause.
    bool flag = false;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace rb
