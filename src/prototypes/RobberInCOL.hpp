#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Animator;
class Collider;
class ParticleSystem;

/// The robber that runs to the money once it reaches the finish.
class RobberInCOL : public ComponentOf<RobberInCOL> {
  public:
    static constexpr const char* kTypeName = "RobberInCOL";

    /// The robber's animator.
    Ref<Animator> anim;
    /// True while running to the money.
    bool isRun = false;
    /// The money.
    Ref<SceneObject> money;
    /// Confetti played at the money.
    Ref<ParticleSystem> conf;
    /// The run's progress factor.
    float counter = 0.0f;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// "Finish" starts the run, "Money" ends it.
    void OnTriggerEnter(Collider& other) override;
    /// Slides towards the money while running.
    void OnFrame() override;
};

}  // namespace rb
