#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.hpp"

namespace rb {

/// The state machine an Animator plays: named parameters, states that each play a clip, a
/// default state and transitions between states on parameter conditions, with cross-fades.
/// Immutable once built; one controller may be shared by any number of animators.
///
/// File form (JSON, see assets/animation/robot.controller.json):
///   { "parameters": [ {"name": "isWalk", "kind": "bool", "default": false},
///                     {"name": "hit", "kind": "trigger"} ],
///     "states": [ {"name": "idle", "clip": "animation/robot/idle.clip.json", "speed": 1} ],
///     "defaultState": "idle",
///     "transitions": [ {"from": "any", "to": "walk", "crossFade": 0.15,
///                       "conditions": [ {"parameter": "isWalk", "equals": true} ]},
///                      {"from": "punch", "to": "idle", "exitTime": 1.0} ] }
/// A state's "clip" is an asset path (relative to the asset folder) or an inline clip object.
/// A bool condition needs "equals"; a trigger condition holds while the trigger is set.
/// Any object may carry a "comment" string, which is ignored. "crossFade" is in seconds (default
/// 0); "exitTime" (0..1 of the source clip, which must not loop) additionally requires the source
/// state to have played that far.
///
/// Evaluation, once per animator frame: transitions are tried in file order; the first whose
/// source matches (the current state, or "any"), whose exit time has passed and whose
/// conditions all hold is taken, and it consumes (resets) the triggers its conditions name.
/// A transition from "any" to the state already playing (or being faded into) changes nothing
/// else, so a list of "any" transitions reads as a priority list; a transition from a named
/// state to itself restarts that state.
class AnimatorController {
  public:
    /// A bool holds its value until set again; a trigger stays set until a transition uses it.
    enum class ParameterKind { Bool, Trigger };
    /// A named parameter the game sets on the animator.
    struct Parameter {
        /// Unique within the controller.
        std::string name;
        ParameterKind kind = ParameterKind::Bool;
        /// Value at start (bools only; triggers start unset).
        bool defaultValue = false;
    };
    /// A state of the machine: the clip it plays.
    struct State {
        /// Unique within the controller; "any" is reserved.
        std::string name;
        /// Never null in a built controller.
        std::shared_ptr<const AnimationClip> clip;
        /// Play rate: clip seconds per second of game time (0 or more).
        double speed = 1;
    };
    /// One condition of a transition on one parameter.
    struct Condition {
        /// Index into Parameters().
        int parameter = 0;
        /// For bool parameters: the value required. Triggers: the trigger must be set.
        bool equals = true;
    };
    /// Source state index meaning "from any state".
    static constexpr int kAnyState = -1;
    /// A move from one state (or any) to another when every condition holds.
    struct Transition {
        /// Source state index, or kAnyState.
        int from = kAnyState;
        /// Target state index.
        int to = 0;
        /// All must hold; none means always.
        std::vector<Condition> conditions;
        /// Seconds over which the outgoing pose blends into the incoming one.
        double crossFade = 0;
        /// Fraction (0..1) of the source clip that must have played, if set.
        std::optional<double> exitTime;
    };
    /// Everything a controller is made of.
    struct Definition {
        std::vector<Parameter> parameters;
        std::vector<State> states;
        int defaultState = 0;
        std::vector<Transition> transitions;
    };

    /// Reads a controller from JSON text. Clip paths are read below root. source names the text
    /// in messages (normally its asset path). Returns nullptr and appends one message per
    /// problem ("FILE: JSON.PATH: what is wrong") on errors; never throws.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text,
                                                           const std::string& source,
                                                           const std::filesystem::path& root,
                                                           std::vector<std::string>& errors);
    /// Loads the controller file at relativePath below the asset folder root (and its clips).
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& root,
                                                          const std::string& relativePath,
                                                          std::vector<std::string>& errors);

    /// The parameters, in file order; an animator's values are indexed the same way.
    const std::vector<Parameter>& Parameters() const { return def_.parameters; }
    /// The states, in file order.
    const std::vector<State>& States() const { return def_.states; }
    /// The transitions, in the order they are tried.
    const std::vector<Transition>& Transitions() const { return def_.transitions; }
    /// Index of the state an animator starts in.
    int DefaultState() const { return def_.defaultState; }
    /// Index of the parameter or state with that name, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    /// Names of every bone some clip animates, in first-seen order (the bones an animator writes).
    const std::vector<std::string>& Bones() const { return bones_; }
    /// For state s and bone b (index into Bones()): the clip's track, or -1 when the state's clip
    /// leaves that bone alone (the bone then holds its rest pose in that state).
    int TrackOf(std::size_t state, std::size_t bone) const { return tracks_[state][bone]; }

  private:
    explicit AnimatorController(Definition def);
    Definition def_;
    std::vector<std::string> bones_;
    std::vector<std::vector<int>> tracks_;
};

}  // namespace rb
