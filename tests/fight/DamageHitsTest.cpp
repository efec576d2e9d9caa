/*
 * Checks single hits: which ones count, when one breaks a group off the enemy, and what the broken
 * pieces turn into. A counted hit on the enemy acts on the draw that the hit before it left in
 * isPartDestroy and then stores a fresh one, while partNumber is the index of the group next in
 * line. Tests steer this by queuing draws in FakeRandom or by setting the two fields directly.
 * Broken pieces are collected in partDeactivate as separate physical objects, whose placement and
 * fall the last two tests examine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fight/FightCoreScene.hpp"
#include "fight/RobotsDeath.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/services/FakeRandom.hpp"

namespace rb {
namespace {

using test::DamageRig;
using test::GameFixture;

// A guarding player or a cleared alive flag cancels hits on both robots, not just on the one
// concerned.
TEST(DamageHits, AHitCountsOnlyWhileBothRobotsLiveAndThePlayerDoesNotGuard) {
    struct Case {
        const char* name;
        bool defense, playerAlive, enemyAlive;
        bool counts;
    };
    const Case cases[] = {
        {"armed", false, true, true, true},
        {"player guards", true, true, true, false},
        {"player guards after a death", true, false, false, false},
        {"player dead", false, false, true, false},
        {"enemy dead", false, true, false, false},
        {"both dead", false, false, false, false},
    };
    for (const Case& c : cases) {
        for (bool onEnemy : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (onEnemy ? ", hit on the enemy" : ", on the player"));
            GameFixture fx;
            DamageRig rig(fx);
            SceneObject& group = rig.Group(rig.enemy, rig.referee.enemyParts, 2);
            fx.Frame();
            rig.referee.isPartDestroy = 3;  // a counted enemy hit breaks the first group
            rig.referee.isPlayerAlive = c.playerAlive;
            rig.referee.isEnemyAlive = c.enemyAlive;
            rig.playerAnim.SetBool("isDefense", c.defense);
            auto& random = fx.Service<FakeRandom>();
            // The 5 differs from the 3 stored above, so isPartDestroy shows whether a draw was
            // taken.
            random.Push({5});

            if (onEnemy)
                rig.HitEnemy();
            else
                rig.HitPlayer();

            // One counted hit takes a full bar to 0.975 for the enemy or 0.99 for the player, and
            // the other bar must stay full.
            const float enemyBar = onEnemy && c.counts ? 0.975f : 1.0f;
            const float playerBar = !onEnemy && c.counts ? 0.99f : 1.0f;
            EXPECT_FLOAT_EQ(rig.enemyPanel.bar.FillAmount(), enemyBar);
            EXPECT_FLOAT_EQ(rig.playerPanel.bar.FillAmount(), playerBar);
            // A hit on the player takes no draw and breaks no enemy group, even with a 3 waiting.
            const bool drew = onEnemy && c.counts;
            EXPECT_EQ(random.calls.size(), drew ? 1u : 0u);
            EXPECT_EQ(rig.referee.isPartDestroy, drew ? 5 : 3);
            EXPECT_EQ(DamageRig::Broken(group), drew ? 2 : 0);
            EXPECT_EQ(rig.referee.partNumber, drew ? 1 : 0);
        }
    }
}

TEST(DamageHits, TheDrawOfOneHitDecidesWhetherTheNextBreaksAGroup) {
    struct Case {
        const char* name;
        std::vector<int> groupSizes;
        // The initial partNumber. An index outside the list, such as 7 or -2 with two groups, must
        // break nothing.
        int startPart;
        std::vector<int> draws;
        // For each hit: the index of the group that breaks, or -1.
        std::vector<int> breaks;
    };
    // In the second case the 3 drawn by hit 2 breaks group 0 on hit 3, and the 3 drawn by hit 5
    // breaks group 1 on hit 6. With sizes 2, 2, 2 and 5, groups 0 and 1 break because 2 > 0 and 2
    // > 1, but 2 > 2 fails at group 2. The counter stays there, so the group of 5 is never
    // reached.
    const Case cases[] = {
        {"the first hit never breaks", {3, 3, 3}, 0, {3, 3, 3, 3}, {-1, 0, 1, 2}},
        {"only a draw of 3 breaks", {3, 3}, 0, {0, 3, 6, 2, 3, 1}, {-1, -1, 0, -1, -1, 1}},
        {"a group breaks only with more children than its index",
         {2, 2, 2, 5},
         0,
         {3, 3, 3, 3, 3},
         {-1, 0, 1, -1, -1}},
        {"a single piece at index 1 stops the loss", {1, 1, 4}, 0, {3, 3, 3, 3}, {-1, 0, -1, -1}},
        {"an empty first group stops it at once", {0, 3}, 0, {3, 3, 3}, {-1, -1, -1}},
        {"no groups", {}, 0, {3, 3}, {-1, -1}},
        {"all groups gone", {3}, 0, {3, 3, 3}, {-1, 0, -1}},
        {"a counter past the list", {3, 3}, 7, {3, 3}, {-1, -1}},
        {"a negative counter", {3, 3}, -2, {3, 3}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture fx;
        DamageRig rig(fx);
        std::vector<SceneObject*> groups;
        for (int size : c.groupSizes)
            groups.push_back(&rig.Group(rig.enemy, rig.referee.enemyParts, size));
        fx.Frame();
        rig.referee.partNumber = c.startPart;
        auto& random = fx.Service<FakeRandom>();
        random.Push(c.draws);

        // Expected number of broken pieces per group, carried from hit to hit: a broken group
        // stays broken, and checking the others shows that no wrong one went.
        std::vector<int> broken(groups.size(), 0);
        for (std::size_t hit = 0; hit < c.breaks.size(); ++hit) {
            SCOPED_TRACE("hit " + std::to_string(hit + 1));
            rig.HitEnemy();
            if (c.breaks[hit] >= 0) broken[c.breaks[hit]] = c.groupSizes[c.breaks[hit]];
            for (std::size_t g = 0; g < groups.size(); ++g)
                EXPECT_EQ(DamageRig::Broken(*groups[g]), broken[g]) << "group " << g;
            // A hit stores its own draw whether or not it broke something.
            EXPECT_EQ(rig.referee.isPartDestroy, c.draws[hit]);
        }
        int pieces = 0;
        for (int n : broken) pieces += n;
        EXPECT_EQ(rig.referee.partDeactivate.size(), static_cast<std::size_t>(pieces));
        for (const auto& call : random.calls) EXPECT_EQ(call, (std::pair<int, int>{0, 7}));
        // One draw per hit, even when no group is left to break.
        EXPECT_EQ(random.calls.size(), c.breaks.size());
    }
}

TEST(DamageHits, TheDrawCarriesOverIntoTheNextFight) {
    GameFixture fx;
    DamageRig rig(fx);
    SceneObject& group = rig.Group(rig.enemy, rig.referee.enemyParts, 2);
    fx.Frame();
    // Forty zeros keep the fight free of breaks before the end, and the deciding 41st hit draws
    // the 3 queued after them.
    fx.Service<FakeRandom>().Push(std::vector<int>(40, 0));
    fx.Service<FakeRandom>().Push({3});
    rig.HitEnemy(41);
    ASSERT_FALSE(rig.referee.isEnemyAlive);
    // Passing the end screen sets partNumber back to 0 but leaves isPartDestroy alone, and that is
    // how the draw survives.
    fx.Run(2.1);
    EXPECT_EQ(rig.referee.isPartDestroy, 3);
    // The death has broken this group, so its pieces are shown again; otherwise the break expected
    // below could not be told from the old one.
    for (SceneObject* piece : group.GetTransform().Children()) piece->SetActive(true);
    rig.referee.EnemyCanTakeDamage();
    rig.enemyPanel.panels.HealtRestart();

    rig.HitEnemy();
    EXPECT_EQ(DamageRig::Broken(group), 2) << "the last draw of the fight before breaks now";
    EXPECT_EQ(rig.referee.partNumber, 1);
}

TEST(DamageHits, ABrokenPieceBecomesALooseCopyWhereItStood) {
    GameFixture fx;
    DamageRig rig(fx);
    // With a turned and doubled parent, a copy that took over just the piece's local values would
    // end up with the wrong place, facing and size.
    rig.enemy.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    rig.enemy.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& group = rig.Group(rig.enemy, rig.referee.enemyParts, 3);
    SceneObject& piece = group.GetTransform().Child(1);
    piece.GetTransform().SetLocalRotation(Quat::Euler(10, 0, 0));
    SceneObject& bolt = fx.CreateObject("Bolt", &piece);
    bolt.GetTransform().SetLocalPosition({0, 0.1f, 0});
    group.GetTransform().Child(2).SetActive(false);
    fx.Frame();
    // World values, taken before the hit, since the copy has to match them without a parent.
    const Vec3 where = piece.GetTransform().Position();
    const Quat facing = piece.GetTransform().Rotation();
    rig.referee.isPartDestroy = 3;
    rig.HitEnemy();

    ASSERT_EQ(rig.referee.partDeactivate.size(), 2u) << "the hidden piece is skipped";
    // Pieces come off in child order, so entry 1 is the copy of child 1.
    SceneObject& loose = *rig.referee.partDeactivate[1].Get();
    EXPECT_EQ(loose.Parent(), nullptr);
    EXPECT_EQ(loose.Name(), "Piece1");
    EXPECT_EQ(loose.Tag(), "EnemyPart");
    EXPECT_LT(Vec3::Distance(loose.GetTransform().Position(), where), 1e-5f);
    EXPECT_LT(Quat::Angle(loose.GetTransform().Rotation(), facing), 0.1f);
    // The copy has no parent to inherit from, so the enemy's scale of 2 must have moved into its
    // own.
    EXPECT_LT(Vec3::Distance(loose.GetTransform().LossyScale(), Vec3{2, 2, 2}), 1e-5f);
    ASSERT_EQ(loose.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(loose.GetTransform().Child(0).Name(), "Bolt");
    EXPECT_TRUE(loose.GetComponent<MeshRenderer>());

    const Rigidbody* body = loose.GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());
    const MeshCollider* hull = loose.GetComponent<MeshCollider>();
    ASSERT_TRUE(hull);
    EXPECT_EQ(hull->Points().size(), 8u) << "the corners of its box";

    EXPECT_FALSE(piece.ActiveSelf());
    EXPECT_TRUE(piece.GetTransform().Parent() == &group.GetTransform()) << "the piece stays";
    EXPECT_EQ(group.GetTransform().ChildCount(), 3u) << "no copy is left in the group";
}

// A loose piece needs a hull it can land on, whatever the piece is made of.
TEST(DamageHits, LoosePiecesLandOnTheFloorWithAHullOfTheirShape) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& piece, GameFixture& fx)> make;
        // Height of the piece's origin at rest, which need not be the middle of its shape.
        float restY, tolerance;
    };
    const Case cases[] = {
        {"a box renderer",
         [](SceneObject& p, GameFixture&) {
             // Half of the height 0.4 gives the rest height 0.2.
             p.AddComponent<MeshRenderer>().size = {0.6f, 0.4f, 0.6f};
         },
         0.2f, 0.02f},
        {"a sphere renderer",
         [](SceneObject& p, GameFixture&) {
             // The radius is 0.4, but a hull with flat faces can rest a little lower on one of
             // them, so anything from 0.29 to 0.41 passes.
             auto& r = p.AddComponent<MeshRenderer>();
             r.mesh = "sphere";
             r.size = {0.8f, 0.8f, 0.8f};
         },
         0.35f, 0.06f},
        {"a renderer on a child only",
         [](SceneObject& p, GameFixture& fx) {
             SceneObject& child = fx.CreateObject("Shell", &p);
             // The underside of the shell is 0.5 - 0.2 = 0.3 above the piece's origin, so the
             // origin sinks to -0.3 when the shell touches the floor.
             child.GetTransform().SetLocalPosition({0, 0.5f, 0});
             child.AddComponent<MeshRenderer>().size = {0.6f, 0.4f, 0.6f};
         },
         -0.3f, 0.02f},
        {"a collider only",
         [](SceneObject& p, GameFixture&) { p.AddComponent<SphereCollider>().SetRadius(0.25f); },
         0.25f, 0.03f},
        {"nothing at all", [](SceneObject&, GameFixture&) {}, 0.1f, 0.02f},
        {"a held body of its own",
         [](SceneObject& p, GameFixture&) {
             // The body that comes with the piece must be let go and not doubled. Left kinematic,
             // the loose piece would hang at height 2.
             p.AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
             p.AddComponent<Rigidbody>().SetKinematic(true);
         },
         0.2f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture fx;
        DamageRig rig(fx);
        SceneObject& floor = fx.CreateObject("Floor");
        // A box 1 high centred at -0.5 has its top at y = 0, so rest heights are measured from
        // zero.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        SceneObject& group = fx.CreateObject("Group", &rig.enemy);
        // Finish groups break with the enemy's death, hence the 41 hits below.
        rig.referee.enemyFinishParts.emplace_back(&group);
        SceneObject& piece = fx.CreateObject("Piece", &group);
        piece.GetTransform().SetPosition({0, 2, 5});
        c.make(piece, fx);
        fx.Frame();

        rig.HitEnemy(41);
        ASSERT_EQ(rig.referee.partDeactivate.size(), 1u);
        SceneObject& loose = *rig.referee.partDeactivate[0].Get();
        EXPECT_EQ(loose.GetComponents<Rigidbody>().size(), 1u);
        // Long enough for a fall of 2 units to come to rest, yet short of the end screen, which
        // would remove the loose piece.
        fx.Run(1.9);
        EXPECT_NEAR(loose.GetTransform().Position().y, c.restY, c.tolerance);
    }
}

}  // namespace
}  // namespace rb
