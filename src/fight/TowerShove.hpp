#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Rigidbody;

/// The push button of a tower level: a press shoves the opponent along the fighting line, away
/// from the player, when the two robots are within reach. The shove adds `shoveSpeed` to the
/// velocity along z of every body of the opponent's robot (so the whole ragdoll goes, not only
/// its pelvis), and the player's robot follows half as fast. Presses closer than `coolDown`
/// seconds to the last shove do nothing, so hammering the button is no faster than a steady
/// rhythm.
class TowerShove : public ComponentOf<TowerShove> {
  public:
    static constexpr const char* kTypeName = "TowerShove";

    /// The player's pelvis body; set in the scene.
    Ref<Rigidbody> player;
    /// The opponent's pelvis body; set in the scene.
    Ref<Rigidbody> enemy;
    /// Units per second added to the opponent's robot by one shove.
    float shoveSpeed = 5.0f;
    /// Farthest pelvis distance, in units, at which a shove lands.
    float reach = 2.5f;
    /// Seconds of game time after a shove during which presses are ignored.
    float coolDown = 0.4f;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Shoves the opponent if it is within reach; bound to the push button.
    void Shove();

  private:
    double lastShove_ = -1e9;
};

}  // namespace rb
