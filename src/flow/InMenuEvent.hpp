#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// A flag that is true while its object is shown; part fitting by ray needs it.
class InMenuEvent : public ComponentOf<InMenuEvent> {
  public:
    static constexpr const char* kTypeName = "InMenuEvent";

    /// The scene's one InMenuEvent; set when created, cleared when destroyed.
    static inline InMenuEvent* singletone = nullptr;

    /// True while this component is enabled (and before it ever was).
    bool isInMenu = true;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
    /// Sets `isInMenu`.
    void OnEnable() override;
    /// Clears `isInMenu`.
    void OnDisable() override;
};

}  // namespace rb
