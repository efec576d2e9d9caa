#include <gtest/gtest.h>

#include "support/Expect.hpp"
#include "support/Probe.hpp"

namespace rb {

using test::ExpectNear;

TEST(Transform, WorldPoseComposesParentsAndReparentingKeepsIt) {
    Scene scene;
    SceneObject& p = scene.CreateObject("p");
    p.GetTransform().SetLocalPosition({1, 0, 0});
    p.GetTransform().SetLocalEulerAngles({0, 90, 0});
    p.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& c = scene.CreateObject("c", &p);
    c.GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(c.GetTransform().Position(), {3, 0, 0});
    ExpectNear(c.GetTransform().Forward(), {1, 0, 0});

    c.SetParent(nullptr);
    ExpectNear(c.GetTransform().Position(), {3, 0, 0});
    ExpectNear(c.GetTransform().LocalPosition(), {3, 0, 0});
    c.SetParent(&p, false);
    ExpectNear(c.GetTransform().Position(), {1, 0, -6});  // +x turns to -z
    c.GetTransform().SetPosition({1, 5, 0});
    ExpectNear(c.GetTransform().LocalPosition(), {0, 2.5f, 0});
}

TEST(Transform, ReparentingUnderAnInactiveParentDisables) {
    Scene scene;
    auto j = test::NewJournal();
    SceneObject& off = scene.CreateObject("off");
    off.SetActive(false);
    SceneObject& o = scene.CreateObject("o");
    test::AddProbe(o, "o", j);
    scene.Awaken();
    j->clear();
    o.SetParent(&off);
    EXPECT_EQ(*j, (std::vector<std::string>{"o.OnDisable"}));
    o.SetParent(nullptr);
    EXPECT_EQ(j->back(), "o.OnEnable");
    off.SetParent(&o);
    o.SetParent(&off);  // would be a cycle: ignored
    EXPECT_EQ(o.Parent(), nullptr);
}

TEST(Math, EulerRoundTripAndOrder) {
    struct Case {
        Vec3 euler;
    } cases[] = {{{0, 0, 0}},  {{30, 0, 0}},     {{0, 120, 0}},
                 {{0, 0, 45}}, {{10, 200, 300}}, {{350, 10, 5}}};
    for (const Case& c : cases) {
        Quat q = Quat::Euler(c.euler);
        Quat back = Quat::Euler(q.ToEuler());
        EXPECT_LT(Quat::Angle(q, back), 0.01f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    ExpectNear(Quat::Euler({0, 90, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quat::Euler({90, 0, 0}) * Vec3{0, 0, 1}, {0, -1, 0});
    ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3{0, 0, 1}, {0, 0, -1});
}

}  // namespace rb
