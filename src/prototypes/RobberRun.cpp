#include "prototypes/RobberRun.hpp"

#include "platform/core/Scene.hpp"

namespace rb {}  // namespace rb
