#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// An empty analytics component; it does nothing.
class GameAnalyticsMngr : public ComponentOf<GameAnalyticsMngr> {
  public:
    static constexpr const char* kTypeName = "GameAnalyticsMngr";
};

}  // namespace rb
