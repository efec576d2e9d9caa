#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/physics/MeshCollider.hpp"

namespace rb {
using test::PhysicsScene;

namespace {

std::vector<Vec3> CubeCorners(float half) {
    std::vector<Vec3> out;
    for (int i = 0; i < 8; ++i)
        out.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    return out;
}

}  // namespace

/// A piece of a robot breaks off: it is cloned under its parent, moved to the root keeping its
/// world pose, given a convex mesh collider and a body of its own, and falls to the floor.
TEST(MeshCollider, AddedAtRunTimeToAClonedPieceMakesItFallAway) {
    PhysicsScene s;
    s.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& robot = s.scene.CreateObject("robot");
    robot.GetTransform().SetLocalPosition({0, 3, 0});
    s.Body(robot, true);
    SceneObject& group = s.scene.CreateObject("armGroup", &robot);
    SceneObject& piece = s.Box("piece", {1, 3, 0}, {0.5f, 0.5f, 0.5f}, &group);
    piece.SetTag("EnemyPart");
    s.World().SetMeshPointSource([](const SceneObject&) { return CubeCorners(0.25f); });
    s.Step(2);
    EXPECT_EQ(piece.GetComponent<BoxCollider>()->AttachedRigidbody(),
              robot.GetComponent<Rigidbody>());

    SceneObject& loose = s.scene.Clone(piece, &group);
    loose.SetParent(nullptr, true);
    loose.AddComponent<MeshCollider>();  // points from the object's mesh
    Rigidbody& body = loose.AddComponent<Rigidbody>();
    piece.SetActive(false);
    EXPECT_EQ(loose.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
    EXPECT_EQ(loose.CompareTag("EnemyPart"), true);

    s.Step(120);
    Vec3 p = loose.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 0.2f);
    EXPECT_NEAR(p.y, 0.25f, 0.05f) << "landed on the floor";
    EXPECT_NEAR(robot.GetTransform().Position().y, 3, 1e-6f) << "the robot stays";
    EXPECT_EQ(s.World().BodyCount(), 2u);
    EXPECT_EQ(s.World().ColliderCount(), 3u);
}

TEST(MeshCollider, UsesItsOwnPointsAndRebuildsWhenTheyChange) {
    PhysicsScene s;
    s.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& rock = s.scene.CreateObject("rock");
    rock.GetTransform().SetLocalPosition({0, 2, 0});
    auto& mesh = rock.AddComponent<MeshCollider>();
    mesh.SetPoints(CubeCorners(0.5f));
    s.Body(rock);
    s.Step(80);
    EXPECT_NEAR(rock.GetTransform().Position().y, 0.5f, 0.05f);
    mesh.SetPoints(CubeCorners(1.0f));
    s.Step(80);
    EXPECT_NEAR(rock.GetTransform().Position().y, 1.0f, 0.05f) << "the bigger hull stands taller";
}

}  // namespace rb
