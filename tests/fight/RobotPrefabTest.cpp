#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "RobotTestRig.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Outline.hpp"
#include "platform/sceneio/LoadOptions.hpp"
#include "support/ChildProcess.hpp"

namespace rb {
namespace {

using test::RobotHandle;
using test::RobotTestRig;

const std::string kPelvis = "Body/Balance/Pelvis";

/// Every object of the subtree, depth first.
void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* c : o.GetTransform().Children()) Collect(*c, out);
}

std::vector<SceneObject*> Below(SceneObject& o) {
    std::vector<SceneObject*> out;
    Collect(o, out);
    return out;
}

/// The path of o below ancestor ("" for the ancestor itself).
std::string PathBelow(const SceneObject& o, const SceneObject& ancestor) {
    std::string path;
    for (const SceneObject* p = &o; p && p != &ancestor; p = p->Parent())
        path = path.empty() ? p->Name() : p->Name() + "/" + path;
    return path;
}

}  // namespace

TEST(RobotPrefab, TheValidateCommandAcceptsIt) {
    const std::string file = (LoadOptions::DefaultAssetRoot() / "prefabs" / "robot.json").string();
    const test::CliRun run = test::RunCli("validate '" + file + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, file + ": ok\n");
}

TEST(RobotPrefab, EveryJointedBoneFollowsItsAnimatedTwin) {
    RobotTestRig rig;
    RobotHandle& r = rig.Spawn("Player", {0, 0, 0});
    SceneObject& skeleton = r.At("Skeleton");
    SceneObject& balance = r.At("Body/Balance");

    EXPECT_EQ(r.animator->root.Get(), &skeleton);
    EXPECT_EQ(r.animator->controller, "animation/robot.controller.json");
    EXPECT_EQ(r.bodies.size(), 14u);
    ASSERT_EQ(r.joints.size(), 13u);
    ASSERT_EQ(r.parts.size(), 13u);
    for (Joint* j : r.joints) {
        auto* part = j->Owner().GetComponent<PhyshicsPart>();
        ASSERT_NE(part, nullptr) << j->Owner().Path();
        ASSERT_TRUE(part->target) << j->Owner().Path();
        // Body/Balance/Pelvis/Spine/Head follows Skeleton/Pelvis/Spine/Head.
        EXPECT_EQ(PathBelow(*part->target, skeleton), PathBelow(j->Owner(), balance));
        EXPECT_EQ(j->ConnectedBody(), j->Owner().Parent()->GetComponent<Rigidbody>())
            << j->Owner().Path() << ": hangs from the body above it";
    }
    for (SceneObject* o : Below(skeleton)) {
        EXPECT_EQ(o->GetComponent<Collider>(), nullptr) << o->Path();
        EXPECT_EQ(o->GetComponent<Rigidbody>(), nullptr) << o->Path();
        EXPECT_EQ(o->GetComponent<MeshRenderer>(), nullptr) << o->Path();
    }

    // Upright: the balance body never turns; the pelvis hangs from it, on the fight line.
    auto* keeper = balance.GetComponent<Rigidbody>();
    EXPECT_TRUE(HasFreeze(keeper->Constraints(), Freeze::Rotation));
    EXPECT_FALSE(keeper->UseGravity());
    EXPECT_EQ(r.pelvis->Constraints(), Freeze::PositionX);
    EXPECT_FALSE(r.pelvis->IsKinematic());
}

TEST(RobotPrefab, PartsSlotsSensorsAndGroupsAreLaidOutForTheFight) {
    RobotTestRig rig;
    RobotHandle& r = rig.Spawn("Player", {0, 0, 0});

    // Every solid collider sits on a leaf with a mesh and a switched-off outline: such objects
    // may carry "PlayerPart"/"EnemyPart" (the assembly reset hides the children of those).
    int solids = 0;
    for (SceneObject* o : Below(r.At("Body"))) {
        EXPECT_EQ(o->Tag(), "Untagged") << o->Path();
        Collider* c = o->GetComponent<Collider>();
        if (!c || c->IsTrigger()) continue;
        ++solids;
        EXPECT_EQ(o->GetTransform().ChildCount(), 0u) << o->Path();
        EXPECT_NE(o->GetComponent<MeshRenderer>(), nullptr) << o->Path();
        auto* outline = o->GetComponent<Outline>();
        ASSERT_NE(outline, nullptr) << o->Path();
        EXPECT_FALSE(outline->Enabled()) << o->Path();
    }
    // Each body of the robot is solid: the other robot and the ground meet every one of them.
    for (SceneObject* o : Below(r.At("Body"))) {
        const Rigidbody* body = o->GetComponent<Rigidbody>();
        if (!body || o == &r.At("Body/Balance")) continue;
        auto ownerOf = [](const SceneObject* part) {
            while (part && !part->GetComponent<Rigidbody>()) part = part->Parent();
            return part ? part->GetComponent<Rigidbody>() : nullptr;
        };
        bool solid = false;
        for (SceneObject* part : Below(*o))
            for (const Collider* c : part->GetComponents<Collider>())
                solid = solid || (!c->IsTrigger() && ownerOf(part) == body);
        EXPECT_TRUE(solid) << o->Path();
    }
    EXPECT_GE(solids, 13) << "a solid for each of its 13 bodies at least";

    const char* slots[] = {"Spine/UpperArm.L/LowerArm.L/Hand.L/ArmSlot.L",
                           "Spine/UpperArm.R/LowerArm.R/Hand.R/ArmSlot.R",
                           "Thigh.L/Shin.L/LegSlot.L", "Thigh.R/Shin.R/LegSlot.R"};
    for (const char* path : slots) {
        SceneObject& slot = r.At(kPelvis + "/" + path);
        EXPECT_NE(slot.GetComponent<BoxCollider>(), nullptr) << path;
        EXPECT_TRUE(slot.GetComponent<MeshRenderer>()->Enabled()) << path << ": placeholder";
        EXPECT_EQ(slot.GetTransform().ChildCount(), 0u) << path << ": variants go here";
    }
    std::vector<SceneObject*> sensors = r.sensors;
    sensors.push_back(&r.At(kPelvis + "/GroundSensor"));
    for (SceneObject* sensor : sensors) {
        ASSERT_NE(sensor->GetComponent<Collider>(), nullptr) << sensor->Path();
        EXPECT_TRUE(sensor->GetComponent<Collider>()->IsTrigger()) << sensor->Path();
        EXPECT_EQ(sensor->GetComponent<MeshRenderer>(), nullptr) << "sensors are not drawn";
    }
    for (SceneObject* sensor : r.sensors) {
        EXPECT_NE(sensor->GetComponent<SphereCollider>(), nullptr) << "a ball round the fist";
        EXPECT_FALSE(sensor->GetComponent<Collider>()->StaticOnly()) << "it meets the foe";
    }
    // The ground sensor and the pelvis's ball (for the tower zones) only need the static world.
    ASSERT_NE(r.At(kPelvis).GetComponent<SphereCollider>(), nullptr);
    EXPECT_TRUE(r.At(kPelvis + "/GroundSensor").GetComponent<Collider>()->StaticOnly());
    EXPECT_TRUE(r.At(kPelvis).GetComponent<SphereCollider>()->StaticOnly());

    // The armour groups, in the order the enemy should lose them: the group at position k
    // has more than k pieces, so each one breaks when its turn comes.
    const char* groups[] = {"Spine/Head/HeadArmor", "BeltArmor", "Spine/ChestArmor"};
    for (std::size_t k = 0; k < std::size(groups); ++k) {
        SceneObject& group = r.At(kPelvis + "/" + groups[k]);
        EXPECT_GT(group.GetTransform().ChildCount(), k) << groups[k];
        EXPECT_EQ(group.GetComponent<Collider>(), nullptr) << groups[k];
        // The plates are solid; small trims have no collider while attached (they would only
        // add shapes to test) and get a hull when they break off.
        int solidPieces = 0;
        for (SceneObject* piece : group.GetTransform().Children())
            for (const Collider* c : piece->GetComponents<Collider>()) {
                EXPECT_FALSE(c->IsTrigger()) << piece->Path();
                ++solidPieces;
            }
        EXPECT_GE(solidPieces, 1) << groups[k];
    }
}

}  // namespace rb
