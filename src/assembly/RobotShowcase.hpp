#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Rigidbody;

/// Puts the player's robot back on display each time the assembly screen is shown again,
/// whatever the level left it like (fought, broken, pushed off the tower): the ragdoll frozen
/// for display (AnimationControl's PlayerPlaceOnMainScreen) and every body of the robot at the
/// pose it had when the game started, at rest. The first showing, at load, is that pose.
class RobotShowcase : public ComponentOf<RobotShowcase> {
  public:
    static constexpr const char* kTypeName = "RobotShowcase";

    /// Set in the scene: the player's robot, whose bodies are put back.
    Ref<SceneObject> robot;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Records the pose of every body of `robot`.
    void OnStart() override;
    /// From the second showing on: puts the robot back on display.
    void OnEnable() override;

  private:
    struct Pose {
        Ref<Rigidbody> body;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Pose> poses_;
    bool started_ = false;
};

}  // namespace rb
