#include "prototypes/uNLOCK.hpp"

#include "platform/core/Scene.hpp"

namespace rb {}  // namespace rb
