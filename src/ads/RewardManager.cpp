#include "ads/RewardManager.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void RewardManager::VisitFields(FieldVisitor& v) {
    // A scene may name an offer before any button does.
    v.Field("objectTag", objectTag);
}

void RewardManager::OnCreate() {
    singletone = this;
}

void RewardManager::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

}  // namespace rb
