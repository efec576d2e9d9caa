#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class TagsAndCharakteristiks;

/// Builds the eight elements' sword and shield badges once and keeps their places.
class CharakteristicksAdd : public ComponentOf<CharakteristicksAdd> {
  public:
    static constexpr const char* kTypeName = "CharakteristicksAdd";

    /// The scene's counters, looked up when created.
    Ref<TagsAndCharakteristiks> tagsAndCharakteristiks;
    /// The elements' local positions, recorded when created.
    std::vector<Vec3> elementPositions;

    /// Builds the badges and the entries.
    void OnCreate() override;
    /// Puts every element back at its recorded position.
    void OnEnable() override;
};

}  // namespace rb
