/*
 * Registers the fight's component types, then gives names to those of their methods that a scene
 * may bind to. Only AnimationControl, RobotsDeath and HealthPanels get operations here.
 */
#include "fight/FightCoreRegistry.hpp"

#include "fight/ActionManager.hpp"
#include "fight/AnimationControl.hpp"
#include "fight/ChainsawRotate.hpp"
#include "fight/DisablePlayerHealthPanel.hpp"
#include "fight/HealthPanels.hpp"
#include "fight/KnockOutSlump.hpp"
#include "fight/PartDestroy.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "fight/PunchScreenEnable.hpp"
#include "fight/RobotsDeath.hpp"
#include "fight/ShineRotate.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterFightCoreComponents(ComponentRegistry& registry) {
    registry.Add<AnimationControl>();
    registry.Add<ActionManager>();
    registry.Add<PunchScreenEnable>();
    registry.Add<ChainsawRotate>();
    registry.Add<ShineRotate>();
    registry.Add<KnockOutSlump>();
    registry.Add<RobotsDeath>();
    registry.Add<PartDestroy>();
    registry.Add<PlayerDamageEvent>();
    registry.Add<HealthPanels>();
    registry.Add<DisablePlayerHealthPanel>();

    // Scenes bind to the quoted name, so renaming a C++ method must leave the string as it is, odd
    // spellings such as "HealtRestart" included. Taking a method's address needs the complete
    // class, so a new operation also needs its component's header above. AnimDisable has no entry;
    // a scene reaches it through PlayerPlaceOnMainScreen, which calls it.
    registry.AddOperation("AnimEnable", &AnimationControl::AnimEnable);
    registry.AddOperation("PlayerPlaceOnMainScreen", &AnimationControl::PlayerPlaceOnMainScreen);
    registry.AddOperation("FirstPunch", &AnimationControl::FirstPunch);
    registry.AddOperation("SecondPunch", &AnimationControl::SecondPunch);
    registry.AddOperation("ThirdPunch", &AnimationControl::ThirdPunch);
    registry.AddOperation("FoursPunch", &AnimationControl::FoursPunch);
    registry.AddOperation("AnimationDisable", &AnimationControl::AnimationDisable);
    registry.AddOperation("FightDisable", &AnimationControl::FightDisable);
    registry.AddOperation("EnemyCanTakeDamage", &RobotsDeath::EnemyCanTakeDamage);
    registry.AddOperation("HealtRestart", &HealthPanels::HealtRestart);
}

}  // namespace rb
