/*
 * Tracks the latest created instance; destroying an older one leaves the pointer alone.
 */
#include "flow/FillImageManager.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void FillImageManager::OnCreate() {
    singletone = this;
}

void FillImageManager::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

}  // namespace rb
