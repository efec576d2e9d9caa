#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

namespace rb {

class AssetIssues;

/// A keyframed animation of bone rotations: for each bone, rotations at key times, played over
/// Length() seconds, looping or holding its last pose. Between keys rotations are interpolated
/// by slerp (along the shorter arc, so neighbouring keys must be less than 180 degrees apart).
/// Immutable once built; shared between controllers and animators.
///
/// File form (JSON, see assets/animation/):
///   { "length": 0.8, "loop": true,
///     "bones": { "Thigh.L": [ {"time": 0, "euler": [-25, 0, 0]}, {"time": 0.4, "euler": [25, 0,
///     0]} ] } }
/// A "comment" string may be added to any object. Euler angles are degrees in the engine's order
/// (z, then x, then y). Key times are seconds in 0..length, strictly increasing per bone. A looping
/// clip blends from its last key back to its first over the rest of the length; a clip that does
/// not loop holds its first pose before the first key and its last pose after the last.
class AnimationClip {
  public:
    /// One key: a time in seconds from the clip's start and the bone's local rotation.
    struct Key {
        /// Seconds from the clip's start.
        double time = 0;
        /// The bone's local rotation at that time.
        Quat rotation;
    };
    /// The keys of one bone, in increasing time.
    struct Track {
        /// Name of the bone (matched to scene object names).
        std::string bone;
        /// At least one key, in strictly increasing time.
        std::vector<Key> keys;
    };

    /// Builds a clip in code. length must be above 0; each track needs at least one key, with
    /// times in 0..length, strictly increasing (not checked here; FromJson checks files).
    AnimationClip(double length, bool loop, std::vector<Track> tracks);

    /// Reads a clip from its JSON form. On errors returns nullptr and appends one message per
    /// problem to issues; never throws.
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& json,
                                                         const std::string& jsonPath,
                                                         AssetIssues& issues);
    /// Loads the clip file at relativePath below the asset folder root. On errors returns
    /// nullptr and appends messages naming the file to errors.
    static std::shared_ptr<const AnimationClip> Load(const std::filesystem::path& root,
                                                     const std::string& relativePath,
                                                     std::vector<std::string>& errors);

    /// Seconds of one play-through.
    double Length() const { return length_; }
    /// True when the clip starts over at its end; otherwise it holds its last pose.
    bool Loops() const { return loop_; }
    /// One track per animated bone, in file order.
    const std::vector<Track>& Tracks() const { return tracks_; }
    /// Index of the bone's track, or -1 if the clip does not animate that bone.
    int FindTrack(std::string_view bone) const;
    /// The clip time for a play time of seconds: wrapped into 0..length when looping, clamped
    /// to 0..length otherwise.
    double ClipTime(double seconds) const;
    /// The rotation of track `track` at clip time `time` (0..length).
    Quat Sample(std::size_t track, double time) const;

  private:
    double length_;
    bool loop_;
    std::vector<Track> tracks_;
};

}  // namespace rb
