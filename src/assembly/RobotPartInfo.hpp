#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Marks a slot of the player robot with its part group.
class RobotPartInfo final : public ComponentOf<RobotPartInfo> {
  public:
    static constexpr const char* kTypeName = "RobotPartInfo";

    /// The slot's part group, e.g. "Limbs".
    std::string part;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace rb
