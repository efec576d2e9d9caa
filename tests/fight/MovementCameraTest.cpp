/*
 * Checks that CameraFollowPlayer keeps the camera at a fixed x and z offset from a moving body
 * while its height and rotation stay as they are. A body without gravity is driven through three
 * velocities, and the two positions are compared after every frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fight/CameraFollowPlayer.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;

TEST(MovementCamera, StaysBesideThePlayerAtAFixedHeightWithItsOwnRotation) {
    GameFixture fx;
    // The followed object is a robot's pelvis below a moved parent: its world position counts.
    SceneObject& robot = fx.CreateObject("Robot");
    // With this offset the pelvis is at (2, 1, 1) in the world, so the camera belongs at (-14.5,
    // 0.3, -3.3). Following the local position would give x = -16.5.
    robot.GetTransform().SetPosition({2, 0, 1});
    SceneObject& pelvis = fx.CreateObject("Pelvis", &robot);
    pelvis.GetTransform().SetLocalPosition({0, 1, 0});
    pelvis.AddComponent<BoxCollider>();
    Rigidbody& body = pelvis.AddComponent<Rigidbody>();
    body.SetUseGravity(false);

    SceneObject& camera = fx.CreateObject("Camera");
    const Quat view = Quat::Euler(5, 75, 0);
    camera.GetTransform().SetRotation(view);
    camera.AddComponent<CameraFollowPlayer>().player = &pelvis;
    fx.Frame();
    EXPECT_EQ(camera.GetTransform().Position(), (Vec3{2 - 16.5f, 0.3f, 1 - 4.3f}));

    struct Leg {
        const char* name;
        Vec3 velocity;
    };
    const Leg legs[] = {
        {"walking towards +z", {0, 0, 8}},
        {"flying up", {0, 2, -8}},
        {"diving and drifting sideways", {1, -6, 0}},
    };
    float highest = 0;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        body.SetVelocity(leg.velocity);
        for (int i = 0; i < 10; ++i) {
            fx.Frame();
            // Read after the frame, so a camera lagging one frame behind would fail.
            const Vec3 p = pelvis.GetTransform().Position();
            highest = std::max(highest, p.y);
            const Vec3 c = camera.GetTransform().Position();
            EXPECT_FLOAT_EQ(c.x, p.x - 16.5f);
            EXPECT_FLOAT_EQ(c.y, 0.3f) << "the height never follows the robot";
            EXPECT_FLOAT_EQ(c.z, p.z - 4.3f);
        }
    }
    // The pelvis starts at height 1; without a real climb the fixed height would prove nothing.
    EXPECT_GT(highest, 1.3f) << "the robot did fly";
    EXPECT_LT(Quat::Angle(camera.GetTransform().Rotation(), view), 1e-3f);
}

}  // namespace
}  // namespace rb
