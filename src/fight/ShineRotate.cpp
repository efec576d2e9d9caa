#include "fight/ShineRotate.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void ShineRotate::OnFrame() {}

}  // namespace rb
