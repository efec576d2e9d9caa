#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Writes "Level: " and the current level's number into the text on its object.
class ShowLevelNumber : public ComponentOf<ShowLevelNumber> {
  public:
    static constexpr const char* kTypeName = "ShowLevelNumber";

    /// Writes the caption.
    void OnEnable() override;
};

}  // namespace rb
