#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsFixture.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/PhysicsPicker.hpp"

namespace rb {
using test::PhysicsScene;

namespace {

/// Counts the pointer clicks its object hears.
class ClickCount : public ComponentOf<ClickCount> {
  public:
    static constexpr const char* kTypeName = "ClickCount";
    int clicks = 0;
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

/// A camera at the origin looking down +z at a box 10 units away, with a trigger box in front.
struct PickScene {
    PhysicsScene s;
    SceneObject& camera = s.scene.CreateObject("Camera");
    SceneObject& box = s.Box("Box", {0, 0, 10});
    SceneObject& sensor = s.Box("Sensor", {0, 0, 5}, {1, 1, 1}, nullptr, true);
    ClickCount& boxClicks = box.AddComponent<ClickCount>();
    ClickCount& sensorClicks = sensor.AddComponent<ClickCount>();
    PhysicsPicker& picker = camera.AddComponent<PhysicsPicker>();
    Vec2 centre{195, 422};

    PickScene() {
        camera.AddComponent<Camera>();
        s.scene.Awaken();
    }
    void Tap(Vec2 at) {
        Input& input = s.scene.System<Input>();
        input.PointerDown(at.x, at.y);
        s.Step();
        input.PointerUp(at.x, at.y);
        s.Step();
    }
};

}  // namespace

TEST(PhysicsPicker, ATapReachesTheSolidColliderUnderItThroughTriggers) {
    PickScene p;
    EXPECT_EQ(PhysicsPicker::Pick(p.s.scene, p.centre), &p.box);
    p.Tap(p.centre);
    EXPECT_EQ(p.boxClicks.clicks, 1);
    EXPECT_EQ(p.sensorClicks.clicks, 0);
    p.Tap({10, 10});  // past the box
    EXPECT_EQ(p.boxClicks.clicks, 1);
}

TEST(PhysicsPicker, TapsReachObjectsWhileSomePickerAndACameraAreLive) {
    PickScene p;
    p.picker.SetEnabled(false);
    p.Tap(p.centre);
    EXPECT_EQ(p.boxClicks.clicks, 0);

    // A second picker keeps picking when one of the two stops.
    p.picker.SetEnabled(true);
    auto& spare = p.s.scene.CreateObject("Spare").AddComponent<PhysicsPicker>();
    spare.SetEnabled(false);
    p.Tap(p.centre);
    EXPECT_EQ(p.boxClicks.clicks, 1);

    p.camera.GetComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(PhysicsPicker::Pick(p.s.scene, p.centre), nullptr);
    p.Tap(p.centre);
    EXPECT_EQ(p.boxClicks.clicks, 1);
}

}  // namespace rb
