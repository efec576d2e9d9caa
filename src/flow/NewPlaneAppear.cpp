/*
 * Its PlanePlace and enabling hook have empty bodies, and no fields are listed.
 */
#include "flow/NewPlaneAppear.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void NewPlaneAppear::PlanePlace() {}
void NewPlaneAppear::VisitFields(FieldVisitor& /*v*/) {}
void NewPlaneAppear::OnEnable() {}

}  // namespace rb
