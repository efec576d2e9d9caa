#pragma once

#include <string>
#include <vector>

namespace rb {

/// A sound held in memory: mono samples in -1..1 at `sampleRate` samples per second. Clips are
/// made once (the game synthesizes its own at start-up) and shared read-only by every scene.
struct AudioClip {
    /// The name the game plays it by ("hit_saber").
    std::string name;
    /// Samples per second.
    int sampleRate = 22050;
    /// Mono samples, each in -1..1.
    std::vector<float> samples;

    /// Length in seconds.
    double Duration() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace rb
