/*
 * Checks the two directions of the camera's mapping, from a pixel to a ray in the world and from a
 * world point back to a pixel, and then the choice of the main camera. A test sets the screen size
 * on the scene's Input and poses an object with a Camera before asking for rays, as the expected
 * angles depend on both. The rays are compared with the object's own axes, with trigonometry on
 * the field of view, and with the ray that physics uses for picking.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "support/Expect.hpp"

namespace rb {

namespace {

using test::ExpectNear;

float AngleDeg(Vec3 a, Vec3 b) {
    // Rounding can bring the dot product of two nearly parallel unit vectors just above 1, where
    // acos gives NaN; the clamp turns that into an angle of 0.
    float c = Vec3::Dot(a.Normalized(), b.Normalized());
    return std::acos(Clamp(c, -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace

TEST(Camera, RayThroughTheCentreGoesAlongTheCameraForward) {
    const Vec3 rotations[] = {{0, 0, 0}, {0, 90, 0}, {30, 0, 0}, {-20, 135, 10}, {15, 290, 0}};
    for (Vec2 screen : {Vec2{390, 844}, Vec2{1280, 720}}) {
        for (Vec3 euler : rotations) {
            SCOPED_TRACE(std::to_string(euler.x) + "," + std::to_string(euler.y));
            Scene scene;
            scene.System<Input>().SetScreenSize(screen.x, screen.y);
            SceneObject& o = scene.CreateObject("Camera");
            o.GetTransform().SetPosition({-16.5f, 0.3f, -4.3f});
            o.GetTransform().SetEulerAngles(euler);
            Camera& cam = o.AddComponent<Camera>();
            Camera::Ray ray = cam.ScreenPointToRay(screen * 0.5f);
            Vec3 forward = o.GetTransform().Forward();
            ExpectNear(ray.direction, forward);
            // Rays start on the near plane. For the centre ray that point lies exactly nearClip
            // along the forward axis.
            ExpectNear(ray.origin, o.GetTransform().Position() + forward * cam.nearClip);
        }
    }
}

TEST(Camera, EdgeRaysSpanTheFieldOfViewWithUpAndRightOnScreen) {
    Scene scene;
    scene.System<Input>().SetScreenSize(1280, 720);
    SceneObject& o = scene.CreateObject("Camera");
    o.GetTransform().SetEulerAngles({0, 90, 0});  // looking along +x
    Camera& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 50;
    Vec3 forward = o.GetTransform().Forward();
    // Pixel y grows downwards, so y = 0 is the top edge. The field of view is vertical, and half
    // of 50 degrees gives the 25 expected here.
    Camera::Ray top = cam.ScreenPointToRay({640, 0});
    EXPECT_NEAR(AngleDeg(top.direction, forward), 25, 1e-3f);
    EXPECT_GT(top.direction.y, 0) << "the top of the screen looks up";
    Camera::Ray right = cam.ScreenPointToRay({1280, 360});
    // The horizontal half angle follows from the aspect ratio through the tangents, not by scaling
    // the angle: tan 25 is about 0.466, times 1280/720 about 0.829, which is an angle of about
    // 39.7 degrees.
    float halfWidth = std::atan(std::tan(25 * kDegToRad) * 1280.0f / 720.0f) * kRadToDeg;
    EXPECT_NEAR(AngleDeg(right.direction, forward), halfWidth, 1e-3f);
    Vec3 rightAxis = o.GetTransform().TransformDirection({1, 0, 0});
    EXPECT_GT(Vec3::Dot(right.direction, rightAxis), 0) << "the screen's right is the camera's +x";
}

TEST(Camera, ItsRayIsThePickingRayStartedOnTheNearPlane) {
    // Tapping picks with the physics ray; the camera's ray must be the very same line.
    Scene scene;
    scene.System<Input>().SetScreenSize(390, 844);
    SceneObject& o = scene.CreateObject("Camera");
    o.GetTransform().SetPosition({-3, 4, 2});
    o.GetTransform().SetEulerAngles({25, 160, 5});
    Camera& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 47;
    cam.nearClip = 0.5f;
    const Vec3 pos = o.GetTransform().Position();
    // The last point lies off the screen, so the mapping has to continue past the edges without
    // clamping.
    for (Vec2 p : {Vec2{0, 0}, Vec2{195, 422}, Vec2{389, 843}, Vec2{-100, 1000}}) {
        Camera::Ray ray = cam.ScreenPointToRay(p);
        Ray pick =
            PhysicsWorld::ScreenPointRay(pos, o.GetTransform().Rotation(), 47, {390, 844}, p);
        ExpectNear(ray.direction, pick.direction, 1e-6f);
        ExpectNear(pick.origin, pos);
        Vec3 fromCamera = ray.origin - pos;
        // The depth along the forward axis is 0.5 for each pixel, although the distance from the
        // camera grows towards the corners.
        EXPECT_NEAR(Vec3::Dot(fromCamera, o.GetTransform().Forward()), 0.5f, 1e-5f);
        EXPECT_NEAR(Vec3::Distance(fromCamera.Normalized(), ray.direction), 0, 1e-5f);
    }
}

TEST(Camera, ProjectToScreenInvertsTheRay) {
    Scene scene;
    scene.System<Input>().SetScreenSize(390, 844);
    SceneObject& o = scene.CreateObject("Camera");
    o.GetTransform().SetPosition({1, 2, 3});
    o.GetTransform().SetEulerAngles({10, 200, 0});
    Camera& cam = o.AddComponent<Camera>();
    for (Vec2 p : {Vec2{0, 0}, Vec2{100, 700}, Vec2{389, 1}, Vec2{195, 422}}) {
        Camera::Ray ray = cam.ScreenPointToRay(p);
        Vec3 world = ray.origin + ray.direction * 7.0f;
        Vec3 back = cam.ProjectToScreen(world);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        EXPECT_GT(back.z, 0);
    }
    EXPECT_LT(cam.ProjectToScreen(o.GetTransform().Position() - o.GetTransform().Forward()).z, 0)
        << "behind the camera";
}

TEST(Camera, MainIsTheLiveMarkedCameraWithTheHighestDepth) {
    Scene scene;
    Camera& menu = scene.CreateObject("MenuCamera").AddComponent<Camera>();
    Camera& fight = scene.CreateObject("FightCamera").AddComponent<Camera>();
    Camera& minimap = scene.CreateObject("Minimap").AddComponent<Camera>();
    fight.drawOrder = 1;
    minimap.drawOrder = 5;
    minimap.isMain = false;
    // The minimap has the highest drawOrder, 5, but is not marked as main, so the choice is
    // between fight with 1 and menu.
    EXPECT_EQ(Camera::Main(scene), &fight);
    fight.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), &menu);
    menu.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), &minimap) << "no marked camera left: any live one";
    minimap.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

}  // namespace rb
