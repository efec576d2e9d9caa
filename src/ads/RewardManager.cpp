#include "ads/RewardManager.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void RewardManager::VisitFields(FieldVisitor& /*v*/) {}
void RewardManager::OnCreate() {}
void RewardManager::OnDestroy() {}

}  // namespace rb
