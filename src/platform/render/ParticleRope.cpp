/*
 * Exposes the rope's settings and bounds its tear multiplier.
 */
#include "platform/render/ParticleRope.hpp"

namespace rb {

void ParticleRope::VisitFields(FieldVisitor& v) {
    v.Field("tearResistanceMultiplier", tearResistanceMultiplier);
    v.Field("length", length);
    v.Field("particleCount", particleCount);
}

float ParticleRope::TearResistance() const {
    // NaN fails this comparison; std::max(multiplier, 0.0f) would return it.
    return tearResistanceMultiplier > 0 ? tearResistanceMultiplier : 0.0f;
}

}  // namespace rb
