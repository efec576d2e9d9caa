#include "fight/RobotPlacement.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {
namespace {

void CollectBodies(SceneObject& object, std::vector<Rigidbody*>& out) {
    if (Rigidbody* body = object.GetComponent<Rigidbody>()) out.push_back(body);
    for (SceneObject* child : object.GetTransform().Children()) CollectBodies(*child, out);
}

// The topmost object above part, part included, whose chain of parents up to part carries a
// body on every link: the body the ragdoll hangs from.
SceneObject& TopBody(SceneObject& part) {
    SceneObject* top = &part;
    while (SceneObject* parent = top->Parent()) {
        if (!parent->GetComponent<Rigidbody>()) break;
        top = parent;
    }
    return *top;
}

}  // namespace

std::vector<Rigidbody*> BodiesUnder(SceneObject& root) {
    std::vector<Rigidbody*> bodies;
    CollectBodies(root, bodies);
    return bodies;
}

void PlaceRobot(SceneObject& part, Vec3 place) {
    SceneObject& top = TopBody(part);
    const Vec3 shift = place - part.GetTransform().Position();
    // Moving the top object carries everything below it; its body is told at once, the bodies
    // below follow their objects at the next physics step.
    Transform& t = top.GetTransform();
    if (Rigidbody* body = top.GetComponent<Rigidbody>())
        body->SetPosition(t.Position() + shift);
    else
        t.SetPosition(t.Position() + shift);
    for (Rigidbody* body : BodiesUnder(top)) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

}  // namespace rb
