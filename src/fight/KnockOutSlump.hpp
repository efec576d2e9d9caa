#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Animator;
class Joint;

/// Lets a knocked-out robot fall in a heap: while the opponent's animator shows the victory
/// pose ("isWin", set at this robot's death and cleared by the end screen), every joint of this
/// robot's physical skeleton keeps only `slumpShare` of its drive (none by default), so it slumps
/// instead of standing on in its fighting pose. The drives come back when the pose is cleared.
/// Sits on the robot's root object; the joints are those below it, gathered when it starts.
class KnockOutSlump : public ComponentOf<KnockOutSlump> {
  public:
    static constexpr const char* kTypeName = "KnockOutSlump";

    /// The opponent's animator; set in the scene.
    Ref<Animator> opponent;
    /// Share of each joint's drive kept while knocked out, 0..1.
    float slumpShare = 0.0f;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Gathers the robot's joints and their drives.
    void OnStart() override;
    /// Weakens or restores the drives when the opponent's pose changes.
    void OnPhysicsStep() override;

  private:
    struct Drive {
        Ref<Joint> joint;
        float strength = 0;
    };
    std::vector<Drive> drives_;
    bool slumped_ = false;
};

}  // namespace rb
