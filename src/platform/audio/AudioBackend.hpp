#pragma once

#include <cstddef>

#include "platform/audio/AudioClip.hpp"

namespace rb {

/// One request to sound a clip once.
struct AudioPlay {
    /// Index of the clip, in the order the clips were added to the back end.
    std::size_t clip = 0;
    /// Loudness, 0..1 (1: the clip as made).
    float gain = 1.0f;
    /// Playback speed and pitch factor (1: as made).
    float pitch = 1.0f;
    /// Real seconds since the scene's first frame at which the request was made.
    double time = 0.0;
};

/// Where sound goes: a device (OpenAL) or a recording for headless runs. Owned by the scene's
/// Audio system; called on the game thread only. Implementations never block for long: every
/// call returns within a frame.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Takes a copy of the clip's samples; its index is the number of clips added before it.
    /// Called once per clip, before any play of it.
    virtual void AddClip(const AudioClip& clip) = 0;
    /// Starts the clip from its beginning now; overlapping plays mix. When every voice is busy
    /// the one that started first is cut.
    virtual void Play(const AudioPlay& play) = 0;
    /// Plays the clip over and over at gain (0..1) until the next call; gain 0 stops the loop.
    /// One loop at a time; a call with another clip replaces it.
    virtual void SetLoop(std::size_t clip, float gain) = 0;
    /// True: the output is held silent (paused, unfocused); false: it sounds again. Voices that
    /// were sounding resume where they stopped, if the device supports it.
    virtual void SetSuspended(bool suspended) = 0;
    /// Cuts every voice that is sounding now (the loop is left to SetLoop).
    virtual void StopAll() {}
    /// Once per frame: frees finished voices.
    virtual void Update() {}
};

}  // namespace rb
