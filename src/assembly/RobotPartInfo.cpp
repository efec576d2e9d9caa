/*
 * Lets a scene file set the group name that PartsFlick::OutlineParts matches exactly.
 */
#include "assembly/RobotPartInfo.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void RobotPartInfo::VisitFields(FieldVisitor& v) {
    v.Field("part", part);
}

}  // namespace rb
