#pragma once

#include "platform/services/GameClock.hpp"

namespace rb::test {

/// A game clock that tests advance by hand.
struct ManualClock {
    double now = 0.0;
    GameClock Fn() {
        return [this] { return now; };
    }
};

}  // namespace rb::test
