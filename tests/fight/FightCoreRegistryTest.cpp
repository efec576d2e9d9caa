/*
 * Checks that scene files can create the fight components by name, call their operations by name,
 * and get a full report of broken references. The first test asks the registry directly and then
 * runs one operation on a live rig. The second loads a small scene through the loader, which needs
 * the engine's components registered along with the fight's.
 */
#include <gtest/gtest.h>

#include <string>

#include "fight/AnimationControl.hpp"
#include "fight/FightCoreRegistry.hpp"
#include "fight/FightCoreScene.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb {
namespace {

using test::FightRig;
using test::GameFixture;

TEST(FightCoreRegistry, ScenesCanNameTheClassesAndBindTheirOperations) {
    ComponentRegistry registry;
    RegisterFightCoreComponents(registry);
    for (const char* name : {"AnimationControl", "ActionManager", "PunchScreenEnable",
                             "ChainsawRotate", "ShineRotate", "RobotsDeath", "PartDestroy",
                             "PlayerDamageEvent", "HealthPanels", "DisablePlayerHealthPanel"}) {
        auto made = registry.Create(name);
        // Stops the test if nothing was made, since the next line dereferences the result.
        ASSERT_TRUE(made) << name;
        EXPECT_STREQ(made->TypeName(), name);
    }
    for (const char* op : {"AnimEnable", "PlayerPlaceOnMainScreen", "FirstPunch", "SecondPunch",
                           "ThirdPunch", "FoursPunch", "AnimationDisable", "FightDisable"})
        EXPECT_TRUE(registry.FindOperation("AnimationControl", op, nullptr)) << op;
    EXPECT_TRUE(registry.FindOperation("RobotsDeath", "EnemyCanTakeDamage", nullptr));
    EXPECT_TRUE(registry.FindOperation("HealthPanels", "HealtRestart", nullptr));

    GameFixture fx;
    FightRig rig(fx);
    fx.Frame();
    // Finding an operation does not show that it is bound to the right method, so one is run and
    // its effect read from the player's animator.
    ASSERT_TRUE(registry.Call(rig.control, "FoursPunch", {}));
    EXPECT_TRUE(rig.playerAnim.GetBool("isStyleFour"));
}

TEST(FightCoreRegistry, AScenePointingNowhereIsRejectedWithEveryMissingReference) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    RegisterFightCoreComponents(registry);
    SceneLoader loader(registry);
    Scene scene;
    const LoadResult result = loader.LoadString(R"({"objects": [
        {"name": "Animation", "components": [{"type": "AnimationControl", "fields": {
            "player": "Animation", "enemy": null, "rbs": [null]}}]},
        {"name": "Referee", "components": [{"type": "RobotsDeath"}]},
        {"name": "Panel", "components": [{"type": "HealthPanels"}]}]})",
                                                scene, "fight.json");
    ASSERT_FALSE(result.Ok());
    const std::string errors = result.ToString();
    // "player" names an existing object and gives no error. "enemy" and the entry in "rbs" are
    // null, and the other five references are not given at all: 2 + 5 = 7, so loading does not
    // stop at the first error.
    EXPECT_EQ(result.errors.size(), 7u) << errors;
    for (const char* what : {"fields/rbs/0", "'anim'", "'animEnemy'", "fields/enemy",
                             "'enemyHealth'", "'playerHealth'", "'obj'"})
        EXPECT_NE(errors.find(what), std::string::npos) << what << " in\n" << errors;
}

}  // namespace
}  // namespace rb
