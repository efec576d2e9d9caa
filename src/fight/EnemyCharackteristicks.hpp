#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Derives the enemy's punch style, speed and spring from the parts it shows.
class EnemyCharackteristicks : public ComponentOf<EnemyCharackteristicks> {
  public:
    static constexpr const char* kTypeName = "EnemyCharackteristicks";

    /// The scene's one EnemyCharackteristicks; set when created, cleared when destroyed.
    static inline EnemyCharackteristicks* singletone = nullptr;

    /// The enemy's arm-weapon variants, active when shown.
    std::vector<Ref<SceneObject>> arms;
    /// The enemy's leg-gear variants, active when shown.
    std::vector<Ref<SceneObject>> legs;
    /// The enemy's speed factor.
    float speedOfTranslation = 1.0f;

    /// Sets the enemy's style, speed and spring; run at every play start.
    void ChangeCharckteristiks();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
};

}  // namespace rb
