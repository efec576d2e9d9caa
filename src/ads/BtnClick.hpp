#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// An offer button: names the offer being paid for after the pressed button's tag.
class BtnClick : public ComponentOf<BtnClick> {
  public:
    static constexpr const char* kTypeName = "BtnClick";

    /// Sets `RewardManager::objectTag` to the selected object's tag.
    void OnClick();
};

}  // namespace rb
