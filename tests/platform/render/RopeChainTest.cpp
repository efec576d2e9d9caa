/*
 * Simulates a rope as a chain of rigid links joined between an object and a load, and checks that
 * it holds, tears and can be copied. ParticleRope carries the length, the link count and the tear
 * resistance; RopeChain builds bodies and joints from them when the scene awakens. Setting the
 * resistance to zero makes the next physics step disable one joint, after which gravity shows what
 * is still attached.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsFixture.hpp"
#include "platform/render/ParticleRope.hpp"
#include "platform/render/RopeChain.hpp"

namespace rb {
using test::PhysicsScene;

namespace {

/// A 2-unit rope of 10 links hanging from (0, 3, 0) with a 1 kg crate at its end, over a floor.
struct HangingRope {
    // Has to stay the first member: the references below are initialised from it in order of
    // declaration.
    PhysicsScene s;
    SceneObject& anchor = s.scene.CreateObject("Rope");
    ParticleRope& rope = anchor.AddComponent<ParticleRope>();
    // The crate's top is at 0.75 + 0.25 = 1, exactly where the 2-unit rope from height 3 ends, so
    // the load starts without a gap or a pull.
    SceneObject& crate = s.Box("Crate", {0, 0.75f, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody& load = s.Body(crate);
    RopeChain* chain = nullptr;

    explicit HangingRope(int tearLink = -1) {
        s.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        anchor.GetTransform().SetPosition({0, 3, 0});
        rope.length = 2;
        rope.particleCount = 10;
        // The chain is filled in before it is added, and the scene awakens last, so the links are
        // built from the final settings. The object takes ownership; chain only points to it.
        auto c = std::make_unique<RopeChain>();
        c->load = &load;
        c->linkMass = 0.2f;
        c->tearLink = tearLink;
        chain = &static_cast<RopeChain&>(anchor.AddComponent(std::move(c)));
        s.scene.Awaken();
    }
    // Dereferences the link unchecked, so i must be below LinkCount().
    float LinkY(std::size_t i) { return chain->Link(i)->Position().y; }
};

}  // namespace

TEST(RopeChain, HangsItsLinksFromTheObjectAndHoldsTheLoadWhileTheRopeIsWhole) {
    HangingRope r;
    ASSERT_EQ(r.chain->LinkCount(), 10u);
    // One joint more than links: joint 0 ties link 0 to the object, joints 1 to 9 tie neighbouring
    // links, and joint 10 ties link 9 to the load.
    ASSERT_EQ(r.chain->JointCount(), 11u);
    // A link is 2 / 10 = 0.2 long and its position is its centre: 3 - 0.1 = 2.9 for the first, 3 -
    // 1.9 = 1.1 for the last.
    EXPECT_NEAR(r.LinkY(0), 2.9f, 1e-4f);
    EXPECT_NEAR(r.LinkY(9), 1.1f, 1e-4f);
    r.s.Step(100);
    const float settled = r.crate.GetTransform().Position().y;
    r.s.Step(50);
    EXPECT_FALSE(r.chain->IsTorn());
    EXPECT_EQ(r.s.World().ConstraintCount(), 11u);
    // The links give a little under the load (the solver's joints are slightly elastic), but
    // the crate hangs still, well above the floor where it would rest at 0.25.
    const float y = r.crate.GetTransform().Position().y;
    EXPECT_GT(y, 0.45f);
    EXPECT_NEAR(y, settled, 0.005f);
    EXPECT_LT(r.load.Velocity().Length(), 0.05f);
    EXPECT_LT(Vec3::Distance(r.chain->Link(0)->Position(), {0, 2.9f, 0}), 0.02f);
}

TEST(RopeChain, ATearResistanceOfZeroBreaksTheMiddleLinkAndWhatHangsBelowFalls) {
    HangingRope r;
    r.s.Step(10);
    r.rope.SetTearResistanceMultiplier(0);
    r.s.Step(1);
    EXPECT_TRUE(r.chain->IsTorn());
    // Joint 5 lies between links 4 and 5, so links 0 to 4 stay up.
    EXPECT_EQ(r.chain->TearIndex(), 5u);
    EXPECT_FALSE(r.chain->JointAt(5)->Enabled());
    EXPECT_EQ(r.s.World().ConstraintCount(), 10u);

    r.s.Step(100);
    // The crate lies on the floor; the top half still hangs from the object.
    EXPECT_NEAR(r.crate.GetTransform().Position().y, 0.25f, 0.05f);
    EXPECT_LT(Vec3::Distance(r.chain->Link(0)->Position(), {0, 2.9f, 0}), 0.05f);
    // Link 4 was built at 3 - 0.9 = 2.1; the bound leaves 0.2 for stretch and swing.
    EXPECT_GT(r.LinkY(4), 1.9f);

    // A torn rope stays torn.
    r.rope.SetTearResistanceMultiplier(1);
    r.s.Step(5);
    EXPECT_TRUE(r.chain->IsTorn());
    EXPECT_FALSE(r.chain->JointAt(5)->Enabled());
}

struct TearCase {
    const char* name;
    int tearLink;
    std::size_t torn;
    bool topStays;   // link 0 still hangs from the object
    bool lastStays;  // link 9 still hangs
};

class RopeChainTears : public ::testing::TestWithParam<TearCase> {};

TEST_P(RopeChainTears, AtTheChosenJoint) {
    const TearCase& c = GetParam();
    HangingRope r(c.tearLink);
    r.rope.SetTearResistanceMultiplier(-3);  // read as 0
    r.s.Step(100);
    EXPECT_EQ(r.chain->TearIndex(), c.torn);
    EXPECT_NEAR(r.crate.GetTransform().Position().y, 0.25f, 0.05f);
    // A link that still hangs stays near its built height, 2.9 for link 0 and 1.1 for link 9, so
    // these bounds tell hanging from fallen.
    EXPECT_EQ(r.LinkY(0) > 2.8f, c.topStays);
    EXPECT_EQ(r.LinkY(9) > 1.0f, c.lastStays);
}

// Joints are numbered 0 to 10, so 11 is out of range and, like -1, selects the middle joint 5.
// Tearing joint 10 drops the crate alone, and tearing joint 0 drops everything.
INSTANTIATE_TEST_SUITE_P(Joints, RopeChainTears,
                         ::testing::Values(TearCase{"Top", 0, 0, false, false},
                                           TearCase{"Load", 10, 10, true, true},
                                           TearCase{"PastTheEnd", 11, 5, true, false},
                                           TearCase{"Middle", -1, 5, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RopeChain, LinkCountAndLengthOutsideTheirRangeAreTakenSafely) {
    struct Case {
        int particles;
        float length;
        std::size_t links;
        float bottom;  // world y of the last link's lower end
    };
    // Counts are brought into 1 to 64, and a NaN or negative length is taken as 2: the bottom is
    // then at 3 - 2 = 1.
    for (Case c : {Case{0, 2, 1, 1}, Case{-5, 1, 1, 2}, Case{1000, 3.2f, 64, -0.2f},
                   Case{4, NAN, 4, 1}, Case{4, -1, 4, 1}}) {
        Scene scene;
        SceneObject& o = scene.CreateObject("Rope");
        o.GetTransform().SetPosition({0, 3, 0});
        auto& rope = o.AddComponent<ParticleRope>();
        rope.particleCount = c.particles;
        rope.length = c.length;
        auto& chain = o.AddComponent<RopeChain>();
        scene.Awaken();
        ASSERT_EQ(chain.LinkCount(), c.links) << c.particles;
        // The length of one link. For 1000 particles it is (3 + 0.2) / 64 = 0.05; half of it leads
        // from the last link's centre to its lower end.
        const float step = (3 - c.bottom) / static_cast<float>(c.links);
        EXPECT_NEAR(chain.Link(c.links - 1)->Position().y - 0.5f * step, c.bottom, 1e-4f)
            << c.particles;
    }
}

TEST(RopeChain, WithoutARopeItBuildsNothingAndNeverTears) {
    PhysicsScene s;
    auto& chain = s.scene.CreateObject("Bare").AddComponent<RopeChain>();
    s.scene.Awaken();
    s.Step(3);
    EXPECT_EQ(chain.LinkCount(), 0u);
    EXPECT_FALSE(chain.IsTorn());
    EXPECT_EQ(chain.Link(0), nullptr);
    EXPECT_EQ(chain.JointAt(0), nullptr);
}

TEST(RopeChain, ACopyOfTheRopeAdoptsTheCopiedLinksInsteadOfBuildingMore) {
    HangingRope r;
    r.s.Step(2);
    // The rope is torn before it is cloned, so that the copy has to carry over the torn state too.
    r.rope.SetTearResistanceMultiplier(0);
    r.s.Step(1);
    SceneObject& copy = r.s.scene.Clone(r.anchor, nullptr);
    auto* copied = copy.GetComponent<RopeChain>();
    ASSERT_NE(copied, nullptr);
    // The links are children of the rope's object, so the clone brings its ten along; building
    // again would add to this count.
    EXPECT_EQ(copy.GetTransform().ChildCount(), 10u);
    EXPECT_EQ(copied->LinkCount(), 10u);
    EXPECT_EQ(copied->JointCount(), 11u);
    EXPECT_TRUE(copied->IsTorn());
    EXPECT_NE(copied->Link(0), r.chain->Link(0));
}

}  // namespace rb
