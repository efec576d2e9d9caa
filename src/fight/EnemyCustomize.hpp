#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class BoxCollider;

/// Chooses the variant each enemy slot shows from the saved level.
class EnemyCustomize : public ComponentOf<EnemyCustomize> {
  public:
    static constexpr const char* kTypeName = "EnemyCustomize";

    /// The enemy's slots, each given by its box collider.
    std::vector<Ref<BoxCollider>> parts;
    /// The saved level read by the last configuration.
    int tempPart = 0;

    /// Configures the enemy's slots from the saved "LevelNumber" L: each slot shows exactly one
    /// of its children, child L while it has more than L, else one drawn at random (one draw per
    /// slot). A stored L below 0 names no child and draws too. A faulty slot (no children, or a
    /// missing reference) ends the configuration there, silently; the later slots stay as they
    /// were.
    void ChangePart();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Runs `ChangePart` once.
    void OnStart() override;
};

}  // namespace rb
