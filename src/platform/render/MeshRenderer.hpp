#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// Draws a mesh at its object's world pose. Drawn while the component is enabled and its
/// object active in hierarchy: switching a renderer off is SetEnabled(false).
class MeshRenderer final : public ComponentOf<MeshRenderer> {
  public:
    static constexpr const char* kTypeName = "MeshRenderer";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// A procedural primitive, "box", "sphere", "capsule" or "cylinder", or the name of a mesh
    /// asset.
    std::string mesh = "box";
    /// The primitive's extent along x, y, z in the object's local units, before its scale
    /// (box: edge lengths; sphere: diameter from x; capsule and cylinder: diameter from x,
    /// height from y).
    Vec3 size{1, 1, 1};
    /// The material's base colour, 0..1.
    Color color{1, 1, 1, 1};

    /// Scene fields: "mesh", "size", "color".
    void VisitFields(FieldVisitor& v) override;

    /// True for the procedural primitives' names.
    static bool IsPrimitive(const std::string& name);

    /// Presentation only: the part lights up white at game time `time` (a hit) and fades back
    /// over kFlashSeconds. No rule reads it.
    void Flash(double time) { flashTime_ = time; }
    /// How lit up the part is at game time `now`, 0..1.
    float FlashAt(double now) const;
    static constexpr double kFlashSeconds = 0.16;

  private:
    double flashTime_ = -1e9;
};

}  // namespace rb
