#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// Draws an outline around the meshes of its object (the object's own mesh renderer). Shown
/// while the component is enabled and its object active: turning the outline on and off is
/// SetEnabled.
class Outline : public ComponentOf<Outline> {
  public:
    static constexpr const char* kTypeName = "Outline";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// Line colour, 0..1.
    Color color{1, 0.85f, 0.1f, 1};
    /// Line width in screen pixels.
    float width = 4;

    /// Scene fields: "color", "width".
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace rb
