#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// A placeholder script of a side scene; it does nothing.
class RobberRun : public ComponentOf<RobberRun> {
  public:
    static constexpr const char* kTypeName = "RobberRun";
};

}  // namespace rb
