#include "assembly/RobotShowcase.hpp"

#include "fight/AnimationControl.hpp"
#include "fight/RobotPlacement.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

void RobotShowcase::VisitFields(FieldVisitor& v) {
    v.Field("robot", robot, FieldRule{.required = true});
}

void RobotShowcase::OnStart() {
    started_ = true;
    poses_.clear();
    SceneObject* root = robot.Get();
    if (!root) return;
    for (Rigidbody* body : BodiesUnder(*root)) {
        const Transform& t = body->Owner().GetTransform();
        poses_.push_back({body, t.Position(), t.Rotation()});
    }
}

void RobotShowcase::OnEnable() {
    if (!started_) return;
    // Frozen first, so nothing the bodies still carry from the level moves them afterwards.
    if (AnimationControl* control = AnimationControl::singletone)
        Scene::Guard(this, "PlayerPlaceOnMainScreen",
                     [control] { control->PlayerPlaceOnMainScreen(); });
    // Parents first: moving a body carries its children, which are then set themselves.
    for (const Pose& pose : poses_) {
        Rigidbody* body = pose.body.Get();
        if (!body) continue;
        body->SetPosition(pose.position);
        body->SetRotation(pose.rotation);
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

}  // namespace rb
