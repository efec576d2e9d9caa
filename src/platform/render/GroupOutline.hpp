#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// Draws an outline round every mesh of its object and of the objects below it (a whole robot,
/// whatever parts it wears), so that two groups pressed together on screen read apart by their
/// edges. A mesh with a shown Outline of its own keeps that one. Seen by cameras whose
/// `drawGroupOutlines` is set; the nearest GroupOutline above a mesh decides.
class GroupOutline : public ComponentOf<GroupOutline> {
  public:
    static constexpr const char* kTypeName = "GroupOutline";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// Line colour, 0..1.
    Color color{1, 1, 1, 1};
    /// Line width in screen pixels (0..64).
    float width = 2;
    /// Meshes thinner than this along their thinnest side (their size, in their object's own
    /// units) get no line: the plates, trims and bolts on a robot's parts lie within its
    /// outline anyway, and every kind of mesh lined costs the renderer a draw.
    float minThickness = 0;

    /// Scene fields: "color", "width", "minThickness".
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace rb
