/*
 * Checks by sliding two boxes over the ground which foot each FrictionControl operation lets grip.
 * Feet builds the scene and lets it settle, a test calls one operation, and Slide then pushes both
 * feet and reports which of them kept their speed.
 */
#include <gtest/gtest.h>

#include <string>

#include "fight/FrictionControl.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;

// Two feet sliding side by side over the ground at 5 units per second; the friction control
// decides which of them grips.
struct Feet {
    GameFixture fx;
    FrictionControl* control = nullptr;
    Rigidbody* left = nullptr;
    Rigidbody* right = nullptr;

    Feet() {
        SceneObject& ground = fx.CreateObject("Ground");
        ground.SetTag("ground");
        // Half the box's height below zero puts the top of the ground at y = 0, where the feet
        // start.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({10, 1, 200});
        SceneObject& materials = fx.CreateObject("Materials");
        PhysicsMaterial& grip = materials.AddComponent<PhysicsMaterial>();
        PhysicsMaterial& ice = materials.AddComponent<PhysicsMaterial>();
        ice.dynamicFriction = ice.staticFriction = 0;
        // Taking the smaller of the two frictions makes the contact frictionless whatever the
        // ground has, because one side is 0.
        ice.frictionCombine = static_cast<int>(CombineRule::Minimum);

        control = &fx.Add<FrictionControl>("Legs");
        control->zeroFriction = &ice;
        control->defaultFriction = &grip;
        left = &Foot("LeftFoot", -1);
        right = &Foot("RightFoot", 1);
        control->left = left->GetComponent<BoxCollider>();
        control->right = right->GetComponent<BoxCollider>();
        fx.Run(0.1);  // settle on the ground
    }

    Rigidbody& Foot(const std::string& name, float x) {
        SceneObject& foot = fx.CreateObject(name);
        foot.GetTransform().SetPosition({x, 0.25f, 0});
        foot.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        Rigidbody& body = foot.AddComponent<Rigidbody>();
        // Without this, friction at the bottom of a gripping foot could tip the box over instead
        // of just slowing it.
        body.SetConstraints(Freeze::Rotation);
        return body;
    }

    // Whether each foot still slides at nearly its speed after half a second.
    void Slide(bool& leftSlides, bool& rightSlides) {
        left->SetVelocity({0, 0, 5});
        right->SetVelocity({0, 0, 5});
        fx.Run(0.5);
        // A foot without friction stays near 5, so 4.9 leaves a little room for the simulation
        // while a gripping foot falls below it.
        leftSlides = left->Velocity().z > 4.9f;
        rightSlides = right->Velocity().z > 4.9f;
    }
};

TEST(MovementFriction, EachOperationLetsItsFeetGripOrSlide) {
    struct Case {
        const char* name;
        void (FrictionControl::*operation)();
        bool leftSlides, rightSlides;
    };
    const Case cases[] = {
        {"LeftMain", &FrictionControl::LeftMain, false, true},
        {"RightMain", &FrictionControl::RightMain, true, false},
        {"SetDefaultFriction", &FrictionControl::SetDefaultFriction, false, false},
        {"SetZeroFriction", &FrictionControl::SetZeroFriction, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no friction or speed carries over from the operation
        // before.
        Feet feet;
        (feet.control->*c.operation)();
        bool left = false, right = false;
        feet.Slide(left, right);
        EXPECT_EQ(left, c.leftSlides);
        EXPECT_EQ(right, c.rightSlides);
    }
}

}  // namespace
}  // namespace rb
