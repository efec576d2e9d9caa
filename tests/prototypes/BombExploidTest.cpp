/*
 * Drops a tagged box through a bomb's trigger sphere and checks whether the bomb goes off.
 * BombScene builds the objects, links them to the script and wakes the scene; a test then runs one
 * second and compares the bomb, its animator, the crates and the explosion with their starting
 * state. The tag is the one thing that varies: "Cop" must change all of them, while the tags in
 * the parameterised test must change none.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "prototypes/BombExploid.hpp"
#include "support/GameFixture.hpp"

namespace rb {
using test::GameFixture;

namespace {

/// A bomb (a trigger sphere at (2, 0.5, 0)) with two crates it holds and a hidden explosion
/// waiting far away, and a box tagged `tag` dropped through it.
struct BombScene {
    GameFixture fx;
    SceneObject& bomb = fx.CreateObject("Bomb");
    Animator& anim = fx.Add<Animator>("Ticker");
    ParticleSystem& blast = fx.Add<ParticleSystem>("Explosion");
    Rigidbody* crates[2] = {};
    BombExploid* script = nullptr;

    explicit BombScene(const std::string& tag) {
        bomb.GetTransform().SetPosition({2, 0.5f, 0});
        // A trigger does not hold the box up, so one that is ignored goes on falling from y 2 to
        // below 0, which the last test uses as proof that it really passed through.
        bomb.AddComponent<SphereCollider>().SetTrigger(true);
        blast.GetTransform().SetPosition({-20, 0, 0});
        blast.Owner().SetActive(false);
        blast.burstCount = 10;
        for (int i = 0; i < 2; ++i) {
            SceneObject& c = fx.CreateObject("Crate" + std::to_string(i));
            // The crates hang at x -3 and -5, well away from the bomb at x 2 and the box above it,
            // so only gravity after their release can bring them down from height 4.
            c.GetTransform().SetPosition({-3.0f - 2 * i, 4, 0});
            c.AddComponent<BoxCollider>();
            crates[i] = &c.AddComponent<Rigidbody>();
        }
        script = &bomb.AddComponent<BombExploid>();
        script->exploid = &blast;
        script->anim = &anim;
        script->rbs = {crates[0], crates[1]};

        SceneObject& dropped = fx.CreateObject("Dropped");
        dropped.SetTag(tag);
        dropped.GetTransform().SetPosition({2, 2, 0});
        dropped.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
        dropped.AddComponent<Rigidbody>();
        // Waking comes last, once the script's fields are set. The first test runs no frame, so
        // the crates must already be kinematic when this call returns.
        fx.GetScene().Awaken();
    }
};

}  // namespace

TEST(BombExploid, HoldsItsBodiesFromTheStart) {
    BombScene s("Untagged");
    for (Rigidbody* c : s.crates) EXPECT_TRUE(c->IsKinematic());
}

TEST(BombExploid, ACopBlowsItUpWhereItStands) {
    BombScene s("Cop");
    s.fx.Run(1);
    EXPECT_FALSE(s.bomb.ActiveSelf());
    EXPECT_FALSE(s.anim.Enabled());
    for (Rigidbody* c : s.crates) {
        EXPECT_FALSE(c->IsKinematic());
        EXPECT_LT(c->Position().y, 4.0f);  // falling
    }
    EXPECT_TRUE(s.blast.Owner().ActiveSelf());
    EXPECT_LT(Vec3::Distance(s.blast.GetTransform().Position(), {2, 0.5f, 0}), 1e-5f);
    EXPECT_TRUE(s.blast.IsPlaying());
    // The burst left from the bomb, not from where the effect waited.
    ASSERT_GT(s.blast.ParticleCount(), 0);
    // The effect waited at x -20, which is 22 units from the bomb, so a particle within 3 units of
    // x 2 cannot have started there.
    EXPECT_LT(std::abs(s.blast.Particles()[0].position.x - 2), 3.0f);
}

class BombExploidIgnores : public ::testing::TestWithParam<const char*> {};

TEST_P(BombExploidIgnores, AnyOtherTag) {
    BombScene s(GetParam());
    s.fx.Run(1);
    EXPECT_TRUE(s.bomb.ActiveSelf());
    EXPECT_TRUE(s.anim.Enabled());
    for (Rigidbody* c : s.crates) {
        EXPECT_TRUE(c->IsKinematic());
        EXPECT_FLOAT_EQ(c->Position().y, 4.0f);
    }
    EXPECT_FALSE(s.blast.Owner().ActiveSelf());
    EXPECT_LT(s.fx.GetScene().FindObject("Dropped")->GetTransform().Position().y, 0.0f);
}

// "cop" and "Cop " show that the tag has to match exactly, including its case and any trailing
// space.
INSTANTIATE_TEST_SUITE_P(Tags, BombExploidIgnores,
                         ::testing::Values("Untagged", "Player", "Enemy", "cop", "Cop "));

}  // namespace rb
