#include "prototypes/TangetsRope.hpp"

#include "platform/core/Scene.hpp"

namespace rb {}  // namespace rb
