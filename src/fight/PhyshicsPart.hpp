#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Joint;

/// A physical bone whose joint follows its animated twin bone.
class PhyshicsPart : public ComponentOf<PhyshicsPart> {
  public:
    static constexpr const char* kTypeName = "PhyshicsPart";

    /// The animated bone to follow.
    Ref<SceneObject> target;
    /// The joint on this object, looked up at start.
    Ref<Joint> joint;
    /// This object's local rotation at start.
    Quat startRotation;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Finds the joint and records `startRotation`.
    void OnStart() override;
    /// Sets the joint's target rotation from the target bone.
    void OnFrame() override;
};

}  // namespace rb
