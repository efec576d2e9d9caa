#pragma once

// Where the shipped scene keeps what a player looks at and touches. The scripted player and the
// tests that play like a person find things by these paths, so a renamed object in the scene is
// fixed here once.
namespace rb::scene_paths {

// The card rows of the assembly screen: arms first, then the legs.
inline constexpr const char* kArmRow = "AssemblyScreen/AssemblyCanvas/CardLine/ArmLine/Row";
inline constexpr const char* kLegRow = "AssemblyScreen/AssemblyCanvas/CardLine/LegLine/Row";
inline constexpr const char* kTutorial = "AssemblyScreen/AssemblyCanvas/Tutorial/Overlay";
// The robot's slots that a card can be dragged onto, per row.
inline constexpr const char* kArmSlots[] = {
    "PlayerRobot/Body/Balance/Pelvis/Spine/UpperArm.L/LowerArm.L/Hand.L/ArmSlot.L",
    "PlayerRobot/Body/Balance/Pelvis/Spine/UpperArm.R/LowerArm.R/Hand.R/ArmSlot.R"};
inline constexpr const char* kLegSlots[] = {
    "PlayerRobot/Body/Balance/Pelvis/Thigh.L/Shin.L/LegSlot.L",
    "PlayerRobot/Body/Balance/Pelvis/Thigh.R/Shin.R/LegSlot.R"};
inline constexpr const char* kStick = "JoystickCanv/Joystick";
// Shown only on a tower level, where the robots push instead of punching.
inline constexpr const char* kPushButton = "JoystickCanv/PushBtn";
inline constexpr const char* kResult = "VictoryScreen/Result";
inline constexpr const char* kNext = "VictoryScreen/Next";
inline constexpr const char* kGet = "VictoryScreen/Get";
inline constexpr const char* kNoThanks = "VictoryScreen/Get/NoThanks";
// The enemy's health bar over its robot, the one the fight is won on.
inline constexpr const char* kEnemyBar = "EnemyHealth/Frame/Bar";
inline constexpr const char* kPlayerPelvis = "PlayerRobot/Body/Balance/Pelvis";
inline constexpr const char* kEnemyPelvis = "EnemyRobot/Body/Balance/Pelvis";

}  // namespace rb::scene_paths
