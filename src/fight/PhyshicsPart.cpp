#include "fight/PhyshicsPart.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Joint.hpp"

namespace rb {

void PhyshicsPart::VisitFields(FieldVisitor& v) {
    v.Field("target", target, FieldRule{.required = true});
}

void PhyshicsPart::OnStart() {
    joint = GetComponent<Joint>();
    startRotation = GetTransform().LocalRotation();
    if (!joint) Log::Error("PhyshicsPart on '" + Owner().Path() + "' has no Joint on its object");
}

void PhyshicsPart::OnFrame() {
    // A bone without its joint or its animated twin has nothing to follow.
    Joint* j = joint.Get();
    SceneObject* bone = target.Get();
    if (!j || !bone) return;
    j->SetTargetRotation(bone->GetTransform().LocalRotation().Inverse() * startRotation);
}

}  // namespace rb
