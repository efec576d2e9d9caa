#include "flow/FillImageManager.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void FillImageManager::OnCreate() {}
void FillImageManager::OnDestroy() {}

}  // namespace rb
