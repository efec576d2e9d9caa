#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Collider;

/// Chooses the variant each enemy slot shows from the saved level.
class EnemyCustomize : public ComponentOf<EnemyCustomize> {
  public:
    static constexpr const char* kTypeName = "EnemyCustomize";

    /// The enemy's slots, each given by its box collider.
    std::vector<Ref<Collider>> parts;
    /// The saved level read by the last configuration.
    int tempPart = 0;

    /// Configures the enemy's slots.
    void ChangePart();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Runs `ChangePart`, ignoring any failure.
    void OnStart() override;
};

}  // namespace rb
