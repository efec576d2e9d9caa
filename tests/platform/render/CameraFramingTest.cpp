#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraFraming.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/time/Clock.hpp"

namespace rb {
namespace {

// Two robots' boxes along the z axis, `apart` units between their centres.
std::vector<Vec3> Pair(float apart) {
    std::vector<Vec3> points;
    for (float z : {0.0f, apart})
        for (int k = 0; k < 8; ++k)
            points.push_back(
                {k & 1 ? 0.5f : -0.5f, k & 2 ? 2.15f : 0.0f, z + (k & 4 ? 0.5f : -0.5f)});
    return points;
}

struct Box {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};

Box Project(const Camera& camera, const std::vector<Vec3>& points) {
    Box b;
    for (const Vec3& p : points) {
        const Vec3 s = camera.ProjectToScreen(p, {390, 844});
        b.left = std::min(b.left, s.x);
        b.right = std::max(b.right, s.x);
        b.top = std::min(b.top, s.y);
        b.bottom = std::max(b.bottom, s.y);
    }
    return b;
}

// The framed view puts the boxes at the asked height share and place, or, when they are too
// wide for that, as wide as allowed; either way wholly on the screen.
TEST(CameraFraming, FramesThePointsAtTheAskedShareOfTheScreen) {
    Scene scene;
    scene.System<Input>().SetScreenSize(390, 844);
    Camera& camera = scene.CreateObject("cam").AddComponent<Camera>();
    camera.fieldOfView = 40;
    const Quat rot = Quat::Euler(15, 112, 0);
    struct Case {
        float apart;
        bool wide;
    };
    for (const Case c :
         {Case{0.4f, false}, Case{1.0f, false}, Case{5.0f, true}, Case{9.0f, true}}) {
        const std::vector<Vec3> points = Pair(c.apart);
        camera.SetViewPose(CameraFraming::Frame(points, rot, 40, 390.0f / 844, 0.42f, 0.86f, 0.42f),
                           rot);
        const Box b = Project(camera, points);
        SCOPED_TRACE(c.apart);
        EXPECT_NEAR((b.left + b.right) / 2, 195, 4);
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 390);
        if (c.wide) {
            EXPECT_NEAR((b.right - b.left) / 390, 0.86f, 0.02f);
            EXPECT_LT((b.bottom - b.top) / 844, 0.43f);
        } else {
            EXPECT_NEAR((b.bottom - b.top) / 844, 0.42f, 0.01f);
            EXPECT_NEAR((b.top + b.bottom) / 2, 0.42f * 844, 4);
        }
    }
}

// A robot put below the arena (the ledge under a tower level's return place) is no longer
// framed; while the end screen is shown, the view stays where the fight ended even when both
// robots are moved away; once the screen goes, it frames them again.
TEST(CameraFraming, KeepsTheArenaInViewAndHoldsWhileTheEndScreenIsShown) {
    Scene scene;
    scene.System<Input>().SetScreenSize(390, 844);
    SceneObject& cam = scene.CreateObject("cam");
    Camera& camera = cam.AddComponent<Camera>();
    CameraFraming& framing = cam.AddComponent<CameraFraming>();
    SceneObject& player = scene.CreateObject("player");
    SceneObject& enemy = scene.CreateObject("enemy");
    SceneObject& endScreen = scene.CreateObject("end");
    endScreen.SetActive(false);
    framing.targets = {Ref<SceneObject>(&player), Ref<SceneObject>(&enemy)};
    framing.floorY = -2;
    framing.holdWhile = Ref<SceneObject>(&endScreen);
    framing.smoothTime = 0;
    player.GetTransform().SetPosition({0, 1, 0});
    enemy.GetTransform().SetPosition({0, 1, 1});
    scene.Awaken();
    const auto onScreen = [&](const SceneObject& o) {
        const Vec3 p = camera.ProjectToScreen(o.GetTransform().Position(), {390, 844});
        return p.z > 0 && p.x >= 0 && p.x <= 390 && p.y >= 0 && p.y <= 844;
    };
    scene.Frame(Clock::kFixedStep);
    EXPECT_TRUE(onScreen(player) && onScreen(enemy));
    const float together = (camera.ViewPosition() - enemy.GetTransform().Position()).Length();

    // The player falls off: the view follows the enemy on the arena.
    player.GetTransform().SetPosition({5, -5, -4});
    scene.Frame(Clock::kFixedStep);
    EXPECT_TRUE(onScreen(enemy));
    const Vec3 near = camera.ViewPosition();
    EXPECT_LT((near - enemy.GetTransform().Position()).Length(), together * 1.1f)
        << "the enemy is framed alone, as large as before";

    // The result comes up and the rules move both robots away: the view stays put.
    endScreen.SetActive(true);
    enemy.GetTransform().SetPosition({0, 1, 30});
    player.GetTransform().SetPosition({0, 1, 29});
    for (int i = 0; i < 50; ++i) scene.Frame(Clock::kFixedStep);
    EXPECT_LT((camera.ViewPosition() - near).Length(), 1e-4f);

    endScreen.SetActive(false);
    scene.Frame(Clock::kFixedStep);
    EXPECT_TRUE(onScreen(player) && onScreen(enemy));
}

// A zone marked on the ground, listed whole, is framed corner to corner with the robot, turned
// as its object is; hidden, or with no robot to frame, it is not.
TEST(CameraFraming, KeepsAWholeMarkInViewWithTheTargets) {
    Scene scene;
    scene.System<Input>().SetScreenSize(390, 844);
    SceneObject& cam = scene.CreateObject("cam");
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 40;
    CameraFraming& framing = cam.AddComponent<CameraFraming>();
    SceneObject& robot = scene.CreateObject("robot");
    SceneObject& zone = scene.CreateObject("zone");
    MeshRenderer& mark = zone.AddComponent<MeshRenderer>();
    mark.size = {3, 0.04f, 4};
    framing.targets = {Ref<SceneObject>(&robot)};
    framing.whole = {Ref<SceneObject>(&zone)};
    framing.rotation = {26, 166, 0};
    framing.smoothTime = 0;
    robot.GetTransform().SetPosition({0, 1, 0});
    zone.GetTransform().SetPosition({0, 0.02f, -9.5f});
    zone.GetTransform().SetRotation(Quat::Euler(0, 30, 0));
    scene.Awaken();
    const auto cornersOnScreen = [&] {
        int n = 0;
        for (int k = 0; k < 8; ++k) {
            const Vec3 c = zone.GetTransform().TransformPoint(
                {k & 1 ? 1.5f : -1.5f, k & 2 ? 0.02f : -0.02f, k & 4 ? 2.0f : -2.0f});
            const Vec3 p = camera.ProjectToScreen(c, {390, 844});
            if (p.z > 0 && p.x >= 0 && p.x <= 390 && p.y >= 0 && p.y <= 844) ++n;
        }
        return n;
    };
    scene.Frame(Clock::kFixedStep);
    EXPECT_EQ(cornersOnScreen(), 8);
    const float withZone = (camera.ViewPosition() - robot.GetTransform().Position()).Length();

    zone.SetActive(false);
    scene.Frame(Clock::kFixedStep);
    EXPECT_LT((camera.ViewPosition() - robot.GetTransform().Position()).Length(), withZone * 0.7f)
        << "the robot alone is framed closer";

    // No robot on the arena: nothing is framed, the camera's object shows its own view.
    zone.SetActive(true);
    robot.SetActive(false);
    scene.Frame(Clock::kFixedStep);
    EXPECT_FALSE(camera.HasViewPose());
}

}  // namespace
}  // namespace rb
