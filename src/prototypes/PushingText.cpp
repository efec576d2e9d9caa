#include "prototypes/PushingText.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PushingText::OnStart() {}

}  // namespace rb
