#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the fight's animation, punch, damage and health components (AnimationControl,
/// ActionManager, PunchScreenEnable, ChainsawRotate, ShineRotate, RobotsDeath, PartDestroy,
/// PlayerDamageEvent, HealthPanels, DisablePlayerHealthPanel) and the operations a scene may
/// bind to them: AnimationControl's AnimEnable, PlayerPlaceOnMainScreen, FirstPunch,
/// SecondPunch, ThirdPunch, FoursPunch, AnimationDisable and FightDisable; RobotsDeath's
/// EnemyCanTakeDamage; HealthPanels' HealtRestart.
void RegisterFightCoreComponents(ComponentRegistry& registry);

}  // namespace rb
