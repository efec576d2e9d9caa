#pragma once

namespace rb {

/// Keys of the player's store that several components read or write.
struct StoreKeys {
    /// Levels won so far; the level shown is this plus one.
    static constexpr const char* kLevelNumber = "LevelNumber";
    /// Times the unlock meter has filled.
    static constexpr const char* kTempObject = "TempObject";
    /// Present once the first part has ever been fitted (the tutorial is done).
    static constexpr const char* kTutorDone = "Tutor";
    /// 1 while the player has the sound off; absent or 0: sound on.
    static constexpr const char* kMuted = "Muted";
    /// 1 once the player has landed a shove on a tower level (the push hint turns short).
    static constexpr const char* kPushLearnt = "PushLearnt";
};

}  // namespace rb
