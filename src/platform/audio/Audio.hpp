#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

class RecordingAudioBackend;

/// The scene's sound: a library of named clips, a back end they sound on, the player's mute and
/// the application's pause. Get it with `scene.System<Audio>()`; it lives as long as the scene.
///
/// Sound only listens to the game: playing never changes game time, physics or any random
/// draw, so a run sounds or stays silent without changing what happens in it.
///
/// Until a back end is set, plays go to a RecordingAudioBackend (headless runs). A play is
/// dropped, not queued, while muted or suspended; the loop falls silent then and comes back
/// after. Suspension follows the scene's Input each frame: paused or unfocused means suspended.
class Audio : public SceneSystem {
  public:
    Audio();
    ~Audio() override;

    /// Runs in the frame's early phase right after Input took this frame's pause and focus.
    int Order() const override { return -95; }
    /// Follows Input's pause and focus; notes the frame's time for the plays.
    void EarlyFrame(Scene& scene) override;
    /// Lets the back end free finished voices.
    void LateFrame(Scene& scene, double dt) override;

    /// Sends the sound to backend from now on (null: back to a new recording). Every clip of
    /// the library is handed to it at once; a loop that was sounding moves with it.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend_; }
    /// The back end as a recording, or null when the sound goes elsewhere.
    RecordingAudioBackend* Recording() const;

    /// Adds clips to the library; a name already there keeps its first clip. The clips are
    /// shared, not copied (the back end takes its own copy of the samples).
    void AddClips(std::shared_ptr<const std::vector<AudioClip>> clips);
    /// True when the library holds a clip of that name.
    bool HasClip(std::string_view name) const;

    /// Sounds the named clip once at gain (0..1, clamped) and pitch factor (> 0). Returns false,
    /// and sounds nothing, when muted, suspended or when no clip has that name.
    bool Play(std::string_view name, float gain = 1.0f, float pitch = 1.0f);
    /// Loops the named clip at gain under everything else (music); an empty name stops it.
    void SetLoop(std::string_view name, float gain);

    /// The player's mute: while true nothing is played and the loop is silent; muting also
    /// cuts the sounds still playing.
    void SetMuted(bool muted);
    bool IsMuted() const { return muted_; }
    /// The application's pause or lost focus: while true the output is held silent.
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return suspended_; }

  private:
    void ApplyLoop();
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::shared_ptr<const std::vector<AudioClip>>> sets_;
    std::map<std::string, std::size_t, std::less<>> index_;
    std::size_t clipCount_ = 0;
    std::string loop_;
    float loopGain_ = 0.0f;
    double now_ = 0.0;
    bool muted_ = false;
    bool suspended_ = false;
};

}  // namespace rb
