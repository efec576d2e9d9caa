#include "prototypes/BombExploid.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void BombExploid::VisitFields(FieldVisitor& /*v*/) {}
void BombExploid::OnCreate() {}
void BombExploid::OnTriggerEnter(Collider& /*other*/) {}

}  // namespace rb
