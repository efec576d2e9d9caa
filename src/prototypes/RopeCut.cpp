/*
 * Counts pointer presses to drop the tear resistance of two ropes in turn.
 */
#include "prototypes/RopeCut.hpp"

#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/ParticleRope.hpp"

namespace rb {

void RopeCut::VisitFields(FieldVisitor& v) {
    v.Field("obi", obi, FieldRule{.required = true});
    v.Field("obiZek", obiZek, FieldRule{.required = true});
}

void RopeCut::OnFrame() {
    if (!GetScene().System<Input>().PointerPressed()) return;
    obi->SetTearResistanceMultiplier(0);
    ++click;
    // click is already raised here, so this matches the second press alone.
    if (click == 2) obiZek->SetTearResistanceMultiplier(0);
}

}  // namespace rb
