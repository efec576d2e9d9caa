#pragma once

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class PelvisDrag;
class Rigidbody;

/// The pushing match of a tower level and its push button. While both robots push ("isPush" on
/// the enemy's animator) and stand chest to chest (pelvises closer than `clinch` along the
/// fighting line), they move as one: the player's lean (its stick drive towards the opponent)
/// against the opponent's, which leans back at `pushBack` units per second and at least as hard
/// as the player. Equal robots, so the pair goes at half the difference: leaning on the stick
/// alone holds the line at best, and a player who lets go is pushed back. A press of the push
/// button within `reach` shoves the opponent: for `coolDown` seconds it reels back at
/// `shoveSpeed`, and the player's lean wins the ground it gives. Presses while it reels do
/// nothing, so hammering the button is no faster than a steady rhythm of leaning and shoving.
///
/// A newcomer gets a moment to find the controls: for the first `pushBackDelay` seconds of the
/// clinch the opponent only holds the line (it still leans back as hard as the player), so a
/// player who does not touch the screen is pushed off after several seconds rather than two.
/// Each shove that lands raises `onShove` (the screen's hint listens).
///
/// Runs after both robots' PelvisDrag in each physics step (it sits later in the scene), and
/// moves each robot through it, so the whole ragdoll goes and not only its pelvis.
class TowerShove : public ComponentOf<TowerShove> {
  public:
    static constexpr const char* kTypeName = "TowerShove";

    /// The player's pelvis body; set in the scene.
    Ref<Rigidbody> player;
    /// The opponent's pelvis body; set in the scene.
    Ref<Rigidbody> enemy;
    /// Units per second at which a shoved opponent reels back.
    float shoveSpeed = 4.0f;
    /// Farthest pelvis distance along the line, in units, at which a shove lands.
    float reach = 2.5f;
    /// Pelvis distance along the line, in units, below which the robots push each other.
    float clinch = 1.0f;
    /// Seconds a shove lasts; presses during it are ignored.
    float coolDown = 0.2f;
    /// Units per second at which the opponent leans into the player in the clinch.
    float pushBack = 8.0f;
    /// Seconds from the first clinch of a level during which the opponent only holds the line.
    float pushBackDelay = 0;
    /// Raised each time a shove lands.
    Callback onShove;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// A new tower level: the grace starts again at the next clinch.
    void OnEnable() override;
    /// Shoves the opponent if it is within reach and not reeling; bound to the push button.
    void Shove();
    /// Moves the robots: the opponent reeling after a shove, else the pair in the clinch.
    void OnPhysicsStep() override;

  private:
    // Along z, the side of the player the opponent is on (+1 or -1; 0 when level with it), and
    // the pelvis distance along z.
    float Side() const;
    float Distance() const;
    // The opponent's lean-back now, units per second.
    float LeanBack(double now);
    double lastShove_ = -1e9;
    // When this level's first clinch began (< 0: not yet).
    double clinchStart_ = -1;
    // The side the last shove sent the opponent to.
    float shoveSide_ = 1.0f;
};

}  // namespace rb
