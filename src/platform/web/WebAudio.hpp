#pragma once

namespace rb {

/// The browser's side of the OpenAL back end (Emscripten's OpenAL runs on Web Audio contexts).
/// Browsers keep a new audio context suspended until the page gets a user gesture.
struct WebAudio {
    /// Resumes every suspended audio context that is not held paused by the game (a hidden
    /// page). Call it from inside a pointer or key event handler: browsers only start sound
    /// there. Cheap; does nothing once the contexts run.
    static void Unlock();
    /// The state of the first audio context: "running", "suspended", "closed", or "none" when
    /// the game has no sound device.
    static const char* State();
};

}  // namespace rb
