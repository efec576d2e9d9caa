#include "ads/RequestManager.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

Routine RequestManager::RateUs() { co_return; }
void RequestManager::OnCreate() {}
void RequestManager::OnDestroy() {}

}  // namespace rb
