#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// A placeholder script of a side scene; it does nothing.
class uNLOCK : public ComponentOf<uNLOCK> {
  public:
    static constexpr const char* kTypeName = "uNLOCK";
};

}  // namespace rb
