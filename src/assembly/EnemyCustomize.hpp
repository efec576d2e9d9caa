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

    /// Configures the enemy's slots from the saved "LevelNumber": each slot shows exactly one of
    /// its children. A faulty slot (no children, or its collider gone) ends the configuration
    /// there, silently; the slots after it stay as they were.
    void ChangePart();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Runs `ChangePart` once.
    void OnStart() override;
};

}  // namespace rb
