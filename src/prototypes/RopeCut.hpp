#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class ParticleRope;

/// Taps tear two ropes.
class RopeCut : public ComponentOf<RopeCut> {
  public:
    static constexpr const char* kTypeName = "RopeCut";

    /// The rope torn by the first tap.
    Ref<ParticleRope> obi;
    /// The rope torn by the second tap.
    Ref<ParticleRope> obiZek;
    /// Taps so far.
    int click = 0;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Tears the ropes on a tap.
    void OnFrame() override;
};

}  // namespace rb
