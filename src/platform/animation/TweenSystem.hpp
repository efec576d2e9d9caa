#pragma once

#include <memory>
#include <vector>

#include "platform/animation/Tween.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

/// One running tween, shared between its TweenSystem and the Tween handles that refer to it.
struct TweenEntry {
    /// The object scaled; the tween ends when it is destroyed.
    Ref<SceneObject> object;
    /// Local scale at the start, and the target.
    Vec3 from, to;
    /// Seconds of one way; 0 or less: jump to `to`.
    double seconds = 0;
    /// Game seconds played so far.
    double elapsed = 0;
    /// Once or back and forth.
    TweenLoop loop = TweenLoop::Once;
    /// Set when the tween ended, was killed or lost its object.
    bool done = false;
};

/// Runs a scene's tweens late in every frame (after routines), advancing them by the frame's
/// game time, so a time scale of 0 holds them. Created by the first Tween on a scene and owned
/// by the scene. A tween whose object is destroyed ends without touching anything.
class TweenSystem : public SceneSystem {
  public:
    /// Starts a scale tween on object, ending any scale tween already running on it. It first
    /// advances in the next LateFrame.
    std::shared_ptr<TweenEntry> StartScale(SceneObject& object, Vec3 target, double seconds,
                                           TweenLoop loop);
    /// Advances every tween by dt seconds of game time and writes the scales.
    void LateFrame(Scene& scene, double dt) override;
    /// Tweens still running (for soak checks).
    std::size_t Count() const { return entries_.size(); }

  private:
    std::vector<std::shared_ptr<TweenEntry>> entries_;
};

}  // namespace rb
