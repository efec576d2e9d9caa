#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PhysicsFixture.hpp"

namespace rb {
using test::PhysicsScene;

namespace {

// A change of a local pose somewhere above a collider, and where a ray along +z then finds it.
struct PoseChange {
    const char* what;
    std::function<void()> apply;
    float x;
};

// After a few quiet steps each change is made, and one step later the unit box `hand` must be
// found at its new x, and only there.
void ExpectEachChangeMoves(test::PhysicsScene& s, SceneObject& hand,
                           const std::vector<PoseChange>& changes) {
    for (const PoseChange& c : changes) {
        s.Step(3);
        c.apply();
        s.Step(1);
        for (float dx : {-0.4f, 0.4f}) {
            auto hit = s.World().Raycast({c.x + dx, 0.0f, 0.0f}, {0, 0, 1}, 100, false);
            ASSERT_TRUE(hit) << c.what << " at " << dx;
            EXPECT_EQ(hit->object, &hand) << c.what;
        }
        EXPECT_FALSE(s.World().Raycast({c.x + 0.6f, 0.0f, 0.0f}, {0, 0, 1}, 100, false)) << c.what;
    }
}

}  // namespace

TEST(Raycast, HitsTheNearestColliderAndSkipsTriggersWhenAsked) {
    PhysicsScene s;
    s.Box("far", {0, 0, 10});
    SceneObject& near = s.Box("near", {0, 0, 5});
    SceneObject& zone = s.Box("zone", {0, 0, 3}, {1, 1, 1}, nullptr, true);
    s.Step(1);

    auto solid = s.World().Raycast({0, 0, 0}, {0, 0, 2}, 100, false);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->object, &near);
    EXPECT_EQ(solid->collider, near.GetComponent<BoxCollider>());
    EXPECT_EQ(solid->body, nullptr);
    EXPECT_NEAR(solid->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(solid->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(solid->normal.z, -1.0f, 1e-3f);

    auto any = s.World().Raycast({0, 0, 0}, {0, 0, 1}, 100, true);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->object, &zone);
    EXPECT_NEAR(any->distance, 2.5f, 1e-3f);

    EXPECT_FALSE(s.World().Raycast({0, 0, 0}, {0, 0, 1}, 2.0f, true)) << "too short";
    EXPECT_FALSE(s.World().Raycast({0, 0, 0}, {0, 1, 0}, 100, true)) << "nothing up there";
    EXPECT_FALSE(s.World().Raycast({0, 0, 0}, {0, 0, 0}, 100, true)) << "no direction";
}

TEST(Raycast, NamesTheChildColliderOfABodyAndSeesObjectsMovedSinceTheLastStep) {
    PhysicsScene s;
    SceneObject& robot = s.scene.CreateObject("robot");
    robot.GetTransform().SetLocalPosition({0, 0, 8});
    SceneObject& arm = s.Box("arm", {2, 0, 8}, {1, 1, 1}, &robot);
    s.Box("chest", {0, 0, 8}, {1, 1, 1}, &robot);
    Rigidbody& body = s.Body(robot, true);
    s.Step(1);

    auto hit = s.World().Raycast({2, 0, 0}, {0, 0, 1}, 100, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, arm.GetComponent<BoxCollider>());
    EXPECT_EQ(hit->object, &arm);
    EXPECT_EQ(hit->body, &body);

    robot.GetTransform().SetLocalPosition({0, 0, 20});  // no step in between
    hit = s.World().Raycast({2, 0, 0}, {0, 0, 1}, 100, false);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

TEST(Raycast, AColliderBelowItsBodyFollowsEveryLocalChangeAboveItAfterQuietSteps) {
    // robot (kinematic body) / elbow / hand (box): the hand's collider sits two objects below
    // its body. After a few steps with nothing moved, each change of a local pose on the way
    // down must still move the collider.
    PhysicsScene s;
    SceneObject& robot = s.scene.CreateObject("robot");
    SceneObject& elbow = s.scene.CreateObject("elbow", &robot);
    SceneObject& hand = s.Box("hand", {2, 0, 8}, {1, 1, 1}, &elbow);
    s.Body(robot, true);
    const std::vector<PoseChange> changes = {
        {"elbow moved",
         [&] {
             elbow.GetTransform().SetLocalPosition({3, 0, 0});
         },
         5},
        {"hand moved",
         [&] {
             hand.GetTransform().SetLocalPosition({1, 0, 8});
         },
         4},
        {"elbow turned",
         [&] {
             elbow.GetTransform().SetLocalEulerAngles({0, 0, 180});
         },
         2},
        {"elbow moved in world",
         [&] {
             elbow.GetTransform().SetPosition({-6, 0, 0});
         },
         -7},
    };
    ExpectEachChangeMoves(s, hand, changes);
}

TEST(Raycast, AStaticColliderFollowsEveryLocalChangeAboveItAfterQuietSteps) {
    // stand / arm / hand (box), no body anywhere: the hand is a static collider two objects
    // below the root. After a few steps with nothing moved, each change of a local pose on the
    // way down must still move it.
    PhysicsScene s;
    SceneObject& stand = s.scene.CreateObject("stand");
    SceneObject& arm = s.scene.CreateObject("arm", &stand);
    SceneObject& hand = s.Box("hand", {2, 0, 8}, {1, 1, 1}, &arm);
    const std::vector<PoseChange> changes = {
        {"stand moved",
         [&] {
             stand.GetTransform().SetLocalPosition({3, 0, 0});
         },
         5},
        {"arm moved",
         [&] {
             arm.GetTransform().SetLocalPosition({-1, 0, 0});
         },
         4},
        {"hand moved",
         [&] {
             hand.GetTransform().SetLocalPosition({1, 0, 8});
         },
         3},
        {"arm turned",
         [&] {
             arm.GetTransform().SetLocalEulerAngles({0, 0, 180});
         },
         1},
        {"stand moved in world",
         [&] {
             stand.GetTransform().SetPosition({-6, 0, 0});
         },
         -8},
    };
    ExpectEachChangeMoves(s, hand, changes);
}

TEST(Raycast, AColliderMovedToAnotherParentAfterQuietStepsBelongsToItsNewBody) {
    // Two kinematic bodies at the same place, left (with elbow / hand below it) and right.
    // After a few steps with nothing moved, each change of a parent on the hand's way up must
    // change the body a ray names for it. The local poses stay as they are, and with them the
    // hand's place in the world: only the parent tells the change.
    struct Change {
        const char* what;
        std::function<void(SceneObject& right, SceneObject& elbow, SceneObject& hand)> apply;
        bool toRight;  // else the hand belongs to no body
    };
    const std::vector<Change> changes = {
        {"hand under right",
         [](SceneObject& r, SceneObject&, SceneObject& h) { h.SetParent(&r, false); }, true},
        {"elbow under right",
         [](SceneObject& r, SceneObject& e, SceneObject&) { e.SetParent(&r, false); }, true},
        {"hand to the top",
         [](SceneObject&, SceneObject&, SceneObject& h) { h.SetParent(nullptr, false); }, false},
    };
    for (const Change& c : changes) {
        PhysicsScene s;
        SceneObject& left = s.scene.CreateObject("left");
        SceneObject& right = s.scene.CreateObject("right");
        SceneObject& elbow = s.scene.CreateObject("elbow", &left);
        SceneObject& hand = s.Box("hand", {2, 0, 8}, {1, 1, 1}, &elbow);
        Rigidbody& leftBody = s.Body(left, true);
        Rigidbody& rightBody = s.Body(right, true);
        s.Step(3);
        auto hit = s.World().Raycast({2, 0, 0}, {0, 0, 1}, 100, false);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->body, &leftBody) << c.what;

        c.apply(right, elbow, hand);
        s.Step(1);
        hit = s.World().Raycast({2, 0, 0}, {0, 0, 1}, 100, false);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->object, &hand) << c.what;
        EXPECT_EQ(hit->body, c.toRight ? &rightBody : nullptr) << c.what;
    }
}

TEST(Raycast, ScreenPointRayGoesThroughThePixel) {
    // A camera 10 units behind the origin, looking along +z; a 90 degree vertical view on a
    // 200 x 100 screen.
    Vec3 cam{0, 1, -10};
    Ray centre = PhysicsWorld::ScreenPointRay(cam, Quat{}, 90, {200, 100}, {100, 50});
    EXPECT_EQ(centre.origin, cam);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-6f);

    Ray corner = PhysicsWorld::ScreenPointRay(cam, Quat{}, 90, {200, 100}, {0, 0});
    Vec3 expected = Vec3{-2, 1, 1}.Normalized();  // left and up; aspect 2 widens x
    EXPECT_NEAR(corner.direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(corner.direction.y, expected.y, 1e-5f);
    EXPECT_NEAR(corner.direction.z, expected.z, 1e-5f);

    // Turned to look along +x, the pixel right of centre looks towards -z.
    Ray turned =
        PhysicsWorld::ScreenPointRay(cam, Quat::Euler(0, 90, 0), 90, {200, 100}, {150, 50});
    EXPECT_NEAR(turned.direction.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(turned.direction.z, -std::sqrt(0.5f), 1e-5f);

    // Through the pixel under which a slot stands, the ray finds the slot.
    PhysicsScene s;
    SceneObject& slot = s.Box("slot", {-5, 1, 0});
    s.Box("other", {5, 1, 0});
    s.scene.Awaken();
    auto hit = s.World().Raycast(
        PhysicsWorld::ScreenPointRay(cam, Quat{}, 90, {200, 100}, {75, 50}), 1e9f, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &slot);
}

}  // namespace rb
