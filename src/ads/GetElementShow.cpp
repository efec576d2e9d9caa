#include "ads/GetElementShow.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void GetElementShow::TryLoad() {}
void GetElementShow::OnCreate() {}
void GetElementShow::OnEnable() {}

}  // namespace rb
