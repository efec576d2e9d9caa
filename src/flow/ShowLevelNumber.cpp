/*
 * Enabling this component has no effect, since its handler is empty.
 */
#include "flow/ShowLevelNumber.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void ShowLevelNumber::OnEnable() {}

}  // namespace rb
