#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;

/// A bomb that explodes when a cop touches it.
class BombExploid : public ComponentOf<BombExploid> {
  public:
    static constexpr const char* kTypeName = "BombExploid";

    /// The explosion.
    Ref<ParticleSystem> exploid;
    /// The bomb scene's animator.
    Ref<Animator> anim;
    /// The bodies blown apart.
    std::vector<Ref<Rigidbody>> rbs;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Makes every body kinematic.
    void OnCreate() override;
    /// A "Cop" sets the bomb off.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rb
