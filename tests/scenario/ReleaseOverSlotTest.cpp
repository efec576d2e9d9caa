// Letting go of the pointer over one of the robot's slots on the assembly screen fits the kind
// last chosen onto that slot, wherever on the slot the finger is, as long as the slot is seen
// there (not hidden behind another part of the robot or under the screen's controls).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/RayManager.hpp"
#include "game/ScreenSight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Person.hpp"

namespace rb {
namespace {

using test::Person;
using test::ShippedGame;

// The slot shows its placeholder and none of its variants again.
void Empty(SceneObject& slot) {
    slot.GetComponent<MeshRenderer>()->SetEnabled(true);
    for (SceneObject* variant : slot.GetTransform().Children()) variant->SetActive(false);
}

SceneObject* Variant(SceneObject& slot, const std::string& kind) {
    for (SceneObject* variant : slot.GetTransform().Children())
        if (variant->CompareTag(kind)) return variant;
    return nullptr;
}

TEST(ReleaseOverSlot, LettingGoAnywhereASlotIsSeenFitsItForEverySlotOfBothLimbGroups) {
    struct Case {
        const char* slot;
        const char* kind;
    };
    const Case cases[] = {
        {"PlayerRobot/Body/Balance/Pelvis/Spine/UpperArm.L/LowerArm.L/Hand.L/ArmSlot.L", "Sabel"},
        {"PlayerRobot/Body/Balance/Pelvis/Spine/UpperArm.R/LowerArm.R/Hand.R/ArmSlot.R", "Hammer"},
        {"PlayerRobot/Body/Balance/Pelvis/Thigh.L/Shin.L/LegSlot.L", "Rolic"},
        {"PlayerRobot/Body/Balance/Pelvis/Thigh.R/Shin.R/LegSlot.R", "Spring"},
    };
    ShippedGame g;
    Person person(*g.game);
    person.Wait(1.0);
    Scene& scene = g.GetScene();
    RayManager* rays = scene.Find<RayManager>();
    ASSERT_TRUE(rays);
    // The finger comes from the sky above the robot, where nothing is drawn.
    const Vec2 sky{195, 200};
    ASSERT_EQ(sight::DrawnAt(scene, sky), nullptr);
    ASSERT_FALSE(sight::UiAt(scene, sky));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        SceneObject& slot = g.Object(c.slot);
        Empty(slot);
        const std::vector<Vec2> seen = sight::PointsOver(scene, slot);
        ASSERT_GE(seen.size(), 5u) << "the slot is in view";
        for (const Vec2 p : seen) {
            Empty(slot);
            rays->objectTag = c.kind;
            person.Drag(sky, p);
            EXPECT_TRUE(Variant(slot, c.kind)->ActiveSelf()) << "let go at " << p.x << "," << p.y;
            EXPECT_FALSE(slot.GetComponent<MeshRenderer>()->Enabled());
        }
        Empty(slot);
    }
}

}  // namespace
}  // namespace rb
