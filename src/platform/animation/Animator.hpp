#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.hpp"
#include "platform/core/Component.hpp"

namespace rb {

/// Plays an AnimatorController on a skeleton: holds the controller's named bool and trigger
/// parameters and, every frame while enabled, advances the state machine by the frame's game
/// time and writes the local rotations of the skeleton's bones.
///
/// Bones are `root` and the objects below it, matched by name to the bone names of the
/// controller's clips (the first match in depth-first order). Only bones some clip animates
/// are written; a bone that a state's clip leaves alone holds its rest pose (its local
/// rotation when the animator first found it). Bones the clips name but the skeleton lacks are
/// ignored and reported once on the information log.
///
/// Parameters keep their values while the animator is disabled and can be read and written at
/// any time. A parameter the controller lacks is reported once per name on the information log
/// (a content mistake, not fatal) and otherwise ignored; reading it gives false.
class Animator : public ComponentOf<Animator> {
  public:
    /// The class name in scene files.
    static constexpr const char* kTypeName = "Animator";

    /// Scene field "controller": asset path of the controller file, relative to the asset
    /// folder (e.g. "animation/robot.controller.json"). Read when the component is created or
    /// on first use, and again whenever it changes. Loading errors go to the error log.
    std::string controller;
    /// Scene field "root": the object at the top of the animated skeleton; the animator's own
    /// object when unset. Once the root is destroyed the animator writes no bones.
    Ref<SceneObject> root;

    /// An animator with no controller; set `controller` (or SetController) and `root`.
    Animator() = default;
    /// Copies fields, controller, parameters and playback; the copy finds its own bones.
    Animator(const Animator& other);
    Animator& operator=(const Animator&) = delete;

    /// Lists the scene fields "controller" and "root".
    void VisitFields(FieldVisitor& v) override;
    /// Loads the controller file named by `controller` (errors go to the error log).
    void OnCreate() override;
    /// Advances the state machine by the frame's game time and writes the bones.
    void OnFrame() override;

    /// Sets a bool parameter.
    void SetBool(std::string_view name, bool value);
    /// A bool parameter's value; for a trigger, whether it is set. False when unknown.
    bool GetBool(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(std::string_view name);
    /// Unsets a trigger.
    void ResetTrigger(std::string_view name);

    /// Plays controller instead of the `controller` file (tests, tools); nullptr stops playing.
    /// Parameters take the controller's defaults and playback restarts at its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// The controller being played (loading the `controller` file first if needed), or nullptr.
    const AnimatorController* Controller() const;
    /// Messages of the last failed controller load (empty after a good one).
    const std::vector<std::string>& LoadErrors() const { return loadErrors_; }

    /// Name of the state playing (the one being faded into during a cross-fade); empty with no
    /// controller.
    std::string_view CurrentState() const;
    /// Seconds of clip time the current state has played (wrapped when its clip loops).
    double StateTime() const { return current_.time; }
    /// Fraction of the current state's clip played: 0..1 (wrapped when looping).
    double NormalizedTime() const;
    /// True while a cross-fade is in progress.
    bool InTransition() const { return fadeDuration_ > 0; }

  private:
    struct Playback {
        int state = -1;
        double time = 0;
    };
    struct Bone {
        Ref<SceneObject> object;
        Quat rest;
    };

    const AnimatorController* EnsureController();
    void Reset();
    int Parameter(std::string_view name, AnimatorController::ParameterKind kind);
    void Report(std::string_view name, const std::string& text) const;
    SceneObject* SkeletonTop() const;
    void Bind();
    void Advance(Playback& p, double dt) const;
    void EvaluateTransitions();
    void Start(const AnimatorController::Transition& t);
    Quat SampleBone(const Playback& p, std::size_t bone) const;
    Quat BlendedBone(std::size_t bone) const;
    std::string Where() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string loadedPath_;
    std::string controllerName_;
    bool loadTried_ = false;
    std::vector<std::string> loadErrors_;
    std::vector<char> values_;
    mutable std::set<std::string, std::less<>> reported_;
    Playback current_, previous_;
    double fadeElapsed_ = 0, fadeDuration_ = 0;
    std::vector<Quat> frozenFrom_;  // the pose a fade started from when it interrupted another
    std::vector<Bone> bones_;
    bool bound_ = false;
    const SceneObject* boundRoot_ = nullptr;
    bool missingReported_ = false;
};

/// Sets a bool parameter on the referenced animator; does nothing once it is gone or never set.
inline void SetBoolIfLive(const Ref<Animator>& animator, std::string_view name, bool value) {
    if (Animator* a = animator.Get()) a->SetBool(name, value);
}

}  // namespace rb
