#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// A placeholder script of a side scene; it does nothing.
class TangetsRope : public ComponentOf<TangetsRope> {
  public:
    static constexpr const char* kTypeName = "TangetsRope";
};

}  // namespace rb
