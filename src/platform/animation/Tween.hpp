#pragma once

#include <memory>

#include "platform/core/Math.hpp"

namespace rb {

class SceneObject;
struct TweenEntry;

/// How a tween repeats: once (it stops at its target), or back and forth for ever between the
/// start value and the target, one way per duration.
enum class TweenLoop { Once, Yoyo };

/// A handle to a running tween: a value of a scene object animated linearly to a target over a
/// time of game seconds. Tweens advance late in the frame (after routines) by the frame's game
/// time, so a time scale of 0 holds them; they keep running while their object is inactive and
/// end quietly when it is destroyed. Handles are cheap to copy, may outlive the tween and the
/// scene, and an empty (default) handle does nothing.
class Tween {
  public:
    Tween() = default;

    /// Scales object from its current local scale to target over seconds of game time. Starting
    /// a scale tween on an object ends the one already running on it, so the newest one wins.
    /// A duration of 0 or less (or not a number) jumps to the target at the next frame and ends.
    static Tween ScaleTo(SceneObject& object, Vec3 target, double seconds,
                         TweenLoop loop = TweenLoop::Once);

    /// Stops the tween where it is; the object keeps the scale it has. Safe to call at any time,
    /// also after the tween ended or its scene was destroyed.
    void Kill();
    /// True until the tween reaches the end of a Once run, is killed, or its object is destroyed.
    bool IsPlaying() const;

  private:
    explicit Tween(std::weak_ptr<TweenEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<TweenEntry> entry_;
};

}  // namespace rb
