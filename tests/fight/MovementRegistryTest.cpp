/*
 * Checks that the movement components can be made by name and wired from scene files. The first
 * test asks the registry directly for types and operations; the second loads a sound scene and
 * then a faulty one through one SceneLoader. The component types must be registered before a scene
 * naming them is loaded. Load problems come back as a list in the LoadResult, which the test
 * prints for the sound scene and counts for the faulty one.
 */
#include <gtest/gtest.h>

#include <string>

#include "fight/CameraFollowPlayer.hpp"
#include "fight/EnemyCharackteristicks.hpp"
#include "fight/EnemyCustomize.hpp"
#include "fight/EnemyGroundCheck.hpp"
#include "fight/EnemyJump.hpp"
#include "fight/FrictionControl.hpp"
#include "fight/GroundCheck.hpp"
#include "fight/MovementRegistry.hpp"
#include "fight/PelvisDrag.hpp"
#include "fight/PelvisJump.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb {
namespace {

TEST(MovementRegistry, KnowsEveryMovementClassAndTheFrictionOperations) {
    ComponentRegistry registry;
    RegisterMovementComponents(registry);
    for (const char* name : {PelvisDrag::kTypeName, PelvisJump::kTypeName, EnemyJump::kTypeName,
                             GroundCheck::kTypeName, EnemyGroundCheck::kTypeName,
                             FrictionControl::kTypeName, CameraFollowPlayer::kTypeName,
                             EnemyCustomize::kTypeName, EnemyCharackteristicks::kTypeName}) {
        SCOPED_TRACE(name);
        // Stops the test here if the name is unknown, because the next line dereferences what
        // Create returns. The names are then compared as text, not as pointers.
        ASSERT_TRUE(registry.Has(name));
        EXPECT_STREQ(registry.Create(name)->TypeName(), name);
    }
    for (const char* op : {"LeftMain", "RightMain", "SetDefaultFriction", "SetZeroFriction"}) {
        ComponentRegistry::ArgKind kind{};
        // The return value tells whether the type has that operation; the kind of its argument
        // comes back through the pointer. None means that the operation is called without a value.
        EXPECT_TRUE(registry.FindOperation(FrictionControl::kTypeName, op, &kind)) << op;
        EXPECT_EQ(kind, ComponentRegistry::ArgKind::None) << op;
    }
}

// The legs' colliders may be of any collider class; the enemy's slots are box colliders.
constexpr const char* kScene = R"({"objects": [
    {"name": "Materials", "components": [
        {"type": "PhysicsMaterial", "fields": {"dynamicFriction": 0}},
        {"type": "PhysicsMaterial"}]},
    {"name": "LeftFoot", "components": [{"type": "CapsuleCollider"}]},
    {"name": "RightFoot", "components": [{"type": "BoxCollider"}]},
    {"name": "Legs", "components": [{"type": "FrictionControl", "fields": {
        "left": {"path": "LeftFoot"},
        "right": {"path": "RightFoot", "type": "BoxCollider"},
        "zeroFriction": {"path": "Materials", "type": "PhysicsMaterial"},
        "defaultFriction": {"path": "Materials", "type": "PhysicsMaterial"}}}]},
    {"name": "Enemy", "children": [
        {"name": "Arm", "components": [{"type": "BoxCollider"}]},
        {"name": "Leg", "components": [{"type": "BoxCollider"}]}],
     "components": [{"type": "EnemyCustomize", "fields": {
        "parts": [{"path": "Enemy/Arm"}, {"path": "Enemy/Leg", "type": "BoxCollider"}]}}]}
]})";

// In kScene the "type" of a reference is optional: "left" gives only a path and still gets the
// capsule, while "right" names BoxCollider. The enemy's parts mix both forms as well.
TEST(MovementRegistry, ScenesWireTheCollidersOfTheLegsAndTheEnemySlots) {
    ComponentRegistry registry;
    // The scene also places colliders and materials, so the movement types alone would not be
    // enough to load it.
    RegisterPhysicsComponents(registry);
    RegisterMovementComponents(registry);
    SceneLoader loader(registry);

    Scene scene;
    LoadResult result = loader.LoadString(kScene, scene, "movement.json");
    // Reports each load error as a failure of its own before the assertion ends the test. The
    // lookups below dereference their results and rely on a load without errors.
    for (const LoadError& e : result.errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(result.Ok());
    const FrictionControl* legs = scene.FindObject("Legs")->GetComponent<FrictionControl>();
    // Each foot has just one collider, so comparing the owner is enough to identify it, whatever
    // its class.
    EXPECT_EQ(&legs->left->Owner(), scene.FindObject("LeftFoot"));
    EXPECT_EQ(&legs->right->Owner(), scene.FindObject("RightFoot"));
    const EnemyCustomize* enemy = scene.FindObject("Enemy")->GetComponent<EnemyCustomize>();
    // Must hold before parts[1] is read. The slots keep the order of the file, so index 1 is the
    // leg.
    ASSERT_EQ(enemy->parts.size(), 2u);
    EXPECT_EQ(&enemy->parts[1]->Owner(), scene.FindObject("Enemy/Leg"));

    // A scene that leaves out what the movement needs is refused, field by field.
    constexpr const char* kBad = R"({"objects": [
        {"name": "Player", "components": [{"type": "PelvisDrag"}]},
        {"name": "Legs", "components": [{"type": "FrictionControl"}]},
        {"name": "Camera", "components": [{"type": "CameraFollowPlayer"}]},
        {"name": "Enemy", "components": [{"type": "EnemyCustomize", "fields": {"parts": [null]}}]}
    ]})";
    // A scene of its own, because "Legs" and "Enemy" already exist in the first one.
    Scene bad;
    result = loader.LoadString(kBad, bad, "bad.json");
    // In the order of the file: three for PelvisDrag, four for FrictionControl (both colliders and
    // both materials), one for the camera and one for the null entry in parts. The loader
    // therefore goes on after an error and gathers all nine.
    EXPECT_EQ(result.errors.size(), 3u + 4u + 1u + 1u);
}

}  // namespace
}  // namespace rb
