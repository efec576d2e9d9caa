#include "assembly/CharakteristicksAdd.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void CharakteristicksAdd::OnCreate() {}
void CharakteristicksAdd::OnEnable() {}

}  // namespace rb
