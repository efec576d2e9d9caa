#include "assembly/RayManager.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void RayManager::EnableParts() {}
void RayManager::EnableLegs() {}
void RayManager::EnableObjectOnPart(SceneObject& /*part*/) {}
void RayManager::VisitFields(FieldVisitor& /*v*/) {}
void RayManager::OnStart() {}
void RayManager::OnFrame() {}

}  // namespace rb
