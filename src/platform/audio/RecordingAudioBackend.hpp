#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace rb {

/// The headless back end: sounds nothing and keeps a record of the plays (what, when, how
/// loud), so tests and tools can check what a player would have heard. It keeps the latest
/// `keep` plays (a level of a fight makes about a hundred), so a long headless run stays flat in
/// memory: about 50 bytes a play.
class RecordingAudioBackend : public AudioBackend {
  public:
    /// Plays kept by default.
    static constexpr std::size_t kKeep = 2048;
    explicit RecordingAudioBackend(std::size_t keep = kKeep) : keep_(keep) {}

    /// One play as it was asked for.
    struct Entry {
        /// The clip's name.
        std::string clip;
        /// Real seconds since the scene's first frame.
        double time = 0.0;
        /// Loudness 0..1.
        float gain = 1.0f;
        /// Pitch factor.
        float pitch = 1.0f;
    };

    void AddClip(const AudioClip& clip) override;
    void Play(const AudioPlay& play) override;
    void SetLoop(std::size_t clip, float gain) override;
    void SetSuspended(bool suspended) override { suspended_ = suspended; }

    /// The plays kept, oldest first.
    const std::deque<Entry>& Plays() const { return plays_; }
    /// The plays of clips whose name starts with prefix, oldest first.
    std::vector<Entry> PlaysOf(std::string_view prefix) const;
    /// The looping clip's name, empty when no loop sounds.
    const std::string& Loop() const { return loop_; }
    float LoopGain() const { return loopGain_; }
    bool IsSuspended() const { return suspended_; }
    /// Forgets the plays recorded so far.
    void Clear() { plays_.clear(); }

  private:
    std::vector<std::string> names_;
    std::size_t keep_;
    std::deque<Entry> plays_;
    std::string loop_;
    float loopGain_ = 0.0f;
    bool suspended_ = false;
};

}  // namespace rb
