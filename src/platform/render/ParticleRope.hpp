#pragma once

#include "platform/core/Component.hpp"

namespace rb {

/// A rope made of particles. This component holds the rope's settings that game code changes;
/// the rope simulation reads them.
class ParticleRope : public ComponentOf<ParticleRope> {
  public:
    static constexpr const char* kTypeName = "ParticleRope";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// Scales the force the rope's links withstand before they tear; 1 is the rope's own
    /// strength, 0 tears at once. Negative and NaN values read as 0 (see TearResistance).
    float tearResistanceMultiplier = 1;
    /// Rope length in world units and the number of particles along it.
    float length = 2;
    int particleCount = 20;

    /// Scene fields: "tearResistanceMultiplier", "length", "particleCount".
    void VisitFields(FieldVisitor& v) override;

    void SetTearResistanceMultiplier(float m) { tearResistanceMultiplier = m; }
    /// The multiplier as the simulation uses it: at least 0.
    float TearResistance() const;
};

}  // namespace rb
