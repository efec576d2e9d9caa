#include "prototypes/AddRb.hpp"

#include "platform/core/Scene.hpp"

namespace rb {}  // namespace rb
