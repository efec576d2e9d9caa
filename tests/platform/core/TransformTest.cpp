/*
 * Checks how a Transform's world pose follows from its own local pose and its parents' through
 * moves, turns, scaling and reparenting. Small cases can be worked out by hand; a longer one
 * compares a leaf that has been read before with a fresh copy of its chain after each change. The
 * rest covers enable and disable calls on reparenting, refused cycles and Euler angle conversion.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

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
    // The parent scales, then turns, then shifts: (0,0,1) doubles to (0,0,2), the 90 degree turn
    // about y takes it to (2,0,0), and the parent's own position makes it (3,0,0).
    c.GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(c.GetTransform().Position(), {3, 0, 0});
    ExpectNear(c.GetTransform().Forward(), {1, 0, 0});

    c.SetParent(nullptr);
    ExpectNear(c.GetTransform().Position(), {3, 0, 0});
    ExpectNear(c.GetTransform().LocalPosition(), {3, 0, 0});
    // With false the local position (3,0,0) is kept and the object jumps in the world: doubled to
    // 6 along x, turned to -z, then shifted by 1 in x.
    c.SetParent(&p, false);
    ExpectNear(c.GetTransform().Position(), {1, 0, -6});  // +x turns to -z
    // Setting a world position solves for the local one: (1,5,0) less the parent's (1,0,0) is
    // (0,5,0), which the turn about y leaves alone and the scale of 2 halves.
    c.GetTransform().SetPosition({1, 5, 0});
    ExpectNear(c.GetTransform().LocalPosition(), {0, 2.5f, 0});
}

namespace {

// A fresh chain with the same local poses as the given leaf's chain: nothing on it has been read,
// so its world pose is worked out from scratch.
Transform& FreshCopyOfChain(Scene& scene, const Transform& leaf) {
    std::vector<const Transform*> chain;
    // Each ancestor goes in at the front, so the list runs from root to leaf and every copy can be
    // created under its already copied parent.
    for (const Transform* t = &leaf; t; t = t->Parent()) chain.insert(chain.begin(), t);
    SceneObject* parent = nullptr;
    for (const Transform* t : chain) {
        SceneObject& o = scene.CreateObject("copy", parent);
        o.GetTransform().SetLocalPosition(t->LocalPosition());
        o.GetTransform().SetLocalScale(t->LocalScale());
        o.GetTransform().SetLocalRotation(t->LocalRotation());
        parent = &o;
    }
    return parent->GetTransform();
}

// No tolerance: the cached and the fresh pose must round the same way at every step. 0 and -0
// still compare equal, while a NaN fails.
void ExpectSameBits(Vec3 a, Vec3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

}  // namespace

TEST(Transform, WorldPoseAfterEveryKindOfChangeAboveMatchesAFreshWalk) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b", &a);
    SceneObject& c = scene.CreateObject("c", &b);
    SceneObject& d = scene.CreateObject("d", &c);
    SceneObject& other = scene.CreateObject("other");
    other.GetTransform().SetLocalPosition({-4, 1, 2});
    other.GetTransform().SetLocalEulerAngles({10, 0, 30});
    for (SceneObject* o : {&a, &b, &c, &d}) {
        o->GetTransform().SetLocalPosition({0.3f, 1.1f, -0.7f});
        o->GetTransform().SetLocalEulerAngles({17, 41, -23});
        o->GetTransform().SetLocalScale({1.1f, 0.9f, 1.3f});
    }
    Transform& leaf = d.GetTransform();
    // The changes build on each other, so their order matters: b ends up under other, and the last
    // reparenting puts c back under b and so under other too.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root local position",
         [&] {
             a.GetTransform().SetLocalPosition({2, -1, 0.5f});
         }},
        {"middle local rotation",
         [&] {
             b.GetTransform().SetLocalRotation(Quat::Euler({5, 80, 3}));
         }},
        {"middle local euler",
         [&] {
             c.GetTransform().SetLocalEulerAngles({-30, 12, 9});
         }},
        {"root local scale",
         [&] {
             a.GetTransform().SetLocalScale({0.5f, 2, 1});
         }},
        {"middle world position",
         [&] {
             b.GetTransform().SetPosition({7, 3, -2});
         }},
        {"middle world rotation",
         [&] {
             c.GetTransform().SetRotation(Quat::Euler({0, -45, 60}));
         }},
        {"middle moved under another root", [&] { b.SetParent(&other, false); }},
        {"middle moved to the top", [&] { c.SetParent(nullptr, false); }},
        {"middle moved back keeping its pose", [&] { c.SetParent(&b); }},
        {"leaf itself",
         [&] {
             leaf.SetPositionAndRotation({1, 2, 3}, Quat::Euler({9, 8, 7}));
         }},
    };
    // The leaf is read before each change because a cache that was never filled could not be
    // caught going stale.
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)leaf.Position(), (void)leaf.Rotation(), (void)leaf.LossyScale();  // fills caches
        change();
        const Transform& fresh = FreshCopyOfChain(scene, leaf);
        ExpectSameBits(leaf.Position(), fresh.Position());
        ExpectSameBits(leaf.LossyScale(), fresh.LossyScale());
        Quat r = leaf.Rotation(), f = fresh.Rotation();
        EXPECT_EQ(r.w, f.w);
        EXPECT_EQ(r.x, f.x);
        EXPECT_EQ(r.y, f.y);
        EXPECT_EQ(r.z, f.z);
    }
}

TEST(Transform, ReparentingUnderAnInactiveParentDisables) {
    Scene scene;
    auto j = test::NewJournal();
    SceneObject& off = scene.CreateObject("off");
    off.SetActive(false);
    SceneObject& o = scene.CreateObject("o");
    test::AddProbe(o, "o", j);
    scene.Awaken();
    // Drops whatever start-up wrote, so the next check sees the reparenting alone.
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
        // Compares rotations rather than angles, since different angles can mean the same
        // rotation, such as 350 and -10 about x.
        Quat back = Quat::Euler(q.ToEuler());
        EXPECT_LT(Quat::Angle(q, back), 0.01f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    ExpectNear(Quat::Euler({0, 90, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quat::Euler({90, 0, 0}) * Vec3{0, 0, 1}, {0, -1, 0});
    ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3{0, 0, 1}, {0, 0, -1});
}

}  // namespace rb
