#pragma once

#include <vector>

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class AnimationControl;
class Image;

/// The referee: counts hits, lowers the health bars, breaks enemy parts off, declares a death and
/// shows the end screen.
class RobotsDeath final : public ComponentOf<RobotsDeath> {
  public:
    static constexpr const char* kTypeName = "RobotsDeath";

    /// Raised when the failure end screen is shown.
    Callback OnPlayerDie;
    /// Raised when the victory end screen is shown.
    Callback OnEnemyDie;
    /// The enemy's health bar (first child of the first child of its panel).
    Ref<Image> enemyHealth;
    /// The player's health bar, placed the same way.
    Ref<Image> playerHealth;
    /// The end screen's "WinElements", looked up at start by its class name: the end screen
    /// belongs to the game flow, which sits above the fight.
    Ref<Component> _winElem;
    /// The loose pieces cloned during the current fight.
    std::vector<Ref<SceneObject>> partDeactivate;
    /// False from a death until `EnemyCanTakeDamage`.
    bool isEnemyAlive = true;
    /// Always changed together with `isEnemyAlive`.
    bool isPlayerAlive = true;
    /// The last draw of the part-loss lottery (0..6); kept across fights.
    int isPartDestroy = 0;
    /// Index into `enemyParts` of the next group to break.
    int partNumber = 0;
    /// The enemy's breakable groups, broken one at a time in order.
    std::vector<Ref<SceneObject>> enemyParts;
    /// Further enemy groups that break only at the enemy's death.
    std::vector<Ref<SceneObject>> enemyFinishParts;
    /// The player's groups that break at the player's death.
    std::vector<Ref<SceneObject>> playerFinishParts;
    /// The scene's animation control (both animators), looked up when created.
    Ref<AnimationControl> animationControl;

    /// One counted hit on the enemy.
    void EnemyTakeDamage();
    /// One counted hit on the player.
    void PlayerGetDamage();
    /// Re-arms the fight: both robots alive.
    void EnemyCanTakeDamage();
    /// The victory end screen; run as a delayed call 2 s after the enemy's death.
    void ShowWinEndScreen();
    /// The failure end screen; run as a delayed call 2 s after the player's death.
    void ShowLoseEndScreen();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Looks up `animationControl`.
    void OnCreate() override;
    /// Looks up `_winElem` and subscribes to both hit sensors.
    void OnStart() override;
};

}  // namespace rb
