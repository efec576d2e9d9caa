#pragma once

namespace rb {

/// How the player's robot drives, set from its fitted legs at every play start. The play start
/// (`PlayBtnEvents`, in the game flow above the fight) carries these values; the movement group
/// reads them through `current` without knowing the play start.
struct PlayerDrive {
    /// True when a "Turbine" leg is fitted: the player robot may fly.
    bool isCanFly = false;
    /// The player's speed factor: 1.0, or 1.5 with a "Rolic" leg fitted.
    float speedOfTranslation = 1.0f;

    /// The scene's play start's drive; set when the play start is created, cleared when it is
    /// destroyed (null without one).
    static inline const PlayerDrive* current = nullptr;
};

}  // namespace rb
