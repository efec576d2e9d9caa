#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Swaps the arm cards for the leg cards and back.
class EnableLegs : public ComponentOf<EnableLegs> {
  public:
    static constexpr const char* kTypeName = "EnableLegs";

    /// The scene's one EnableLegs; set when created, cleared when destroyed.
    static inline EnableLegs* singletone = nullptr;

    /// The arm cards.
    std::vector<Ref<SceneObject>> arms;
    /// The leg cards, paired with `arms` by index (at least as many).
    std::vector<Ref<SceneObject>> legs;

    /// Hides each arm card and shows its paired leg card.
    void DisableArms();
    /// Shows each arm card and hides its paired leg card.
    void EnableArms();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
    /// Runs `EnableArms`.
    void OnDisable() override;
};

}  // namespace rb
