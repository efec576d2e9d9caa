#pragma once

#include "platform/core/Component.hpp"

namespace rb {

/// A placeholder analytics component kept for scenes that carry it: its hooks do nothing.
class GameAnalyticsMngr : public ComponentOf<GameAnalyticsMngr> {
  public:
    static constexpr const char* kTypeName = "GameAnalyticsMngr";
};

}  // namespace rb
