/*
 * Checks the way from a physical contact to damage. The first test moves a tagged part into a
 * trigger and counts the events that a sensor raises. The others put a trigger on the referee's
 * enemy sensor, so that contacts travel on to the bar, the breaking groups and the end screen.
 * Contacts are picked up when a frame runs, so each move is followed by one, and the part leaves
 * before it enters again.
 */
#include <gtest/gtest.h>

#include <string>

#include "fight/FightCoreScene.hpp"
#include "fight/PartDestroy.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {
namespace {

using test::DamageRig;
using test::GameFixture;

// A trigger box at the origin, and a kinematic part that the test moves in and out of it. On a
// tower level the sensor is disabled, as LocationChange leaves it.
struct SensorScene {
    SensorScene(bool onEnemy, const std::string& tag, bool tower) {
        SceneObject& sensor = fx.CreateObject("Sensor");
        sensor.AddComponent<BoxCollider>().SetTrigger(true);
        // A pointer to the common base lets the enabling below serve both sensor types.
        Component* hits = nullptr;
        if (onEnemy) {
            auto& s = sensor.AddComponent<PartDestroy>();
            s.OnEnemyTakeDamage.Subscribe([this] { ++raised; });
            hits = &s;
        } else {
            auto& s = sensor.AddComponent<PlayerDamageEvent>();
            s.OnPlayerTakeDamage.Subscribe([this] { ++raised; });
            hits = &s;
        }
        // The trigger box stays in place on a tower level; it is the component raising the event
        // that is switched off.
        hits->SetEnabled(!tower);
        part.SetTag(tag);
        part.GetTransform().SetPosition(kAway);
        part.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        // Kinematic, so the part stays where the test puts it and does not fall.
        part.AddComponent<Rigidbody>().SetKinematic(true);
        fx.Frame();
    }
    void Enter() {
        part.GetTransform().SetPosition({0, 0, 0});
        fx.Frame();
    }
    void Leave() {
        part.GetTransform().SetPosition(kAway);
        fx.Frame();
    }

    static constexpr Vec3 kAway{5, 0, 0};
    GameFixture fx;
    // This initialiser needs fx, so the part must stay declared after it. It runs before the
    // constructor's body, which already uses the part.
    SceneObject& part = fx.CreateObject("Part");
    int raised = 0;
};

TEST(DamageSensors, EveryEntryOfTheRobotsOwnPartRaisesAHitExceptOnATowerLevel) {
    struct Case {
        const char* name;
        bool onEnemy;
        const char* tag;
        bool tower;
        int raised;  // over two entries
    };
    const Case cases[] = {
        {"enemy part on the enemy's sensor", true, "EnemyPart", false, 2},
        {"player part on the enemy's sensor", true, "PlayerPart", false, 0},
        {"untagged on the enemy's sensor", true, "Untagged", false, 0},
        {"enemy part on a tower level", true, "EnemyPart", true, 0},
        {"player part on the player's sensor", false, "PlayerPart", false, 2},
        {"enemy part on the player's sensor", false, "EnemyPart", false, 0},
        {"player part on a tower level", false, "PlayerPart", true, 0},
        {"other tag on a tower level", false, "Finish", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorScene s(c.onEnemy, c.tag, c.tower);
        s.Enter();
        s.Leave();
        s.Enter();
        EXPECT_EQ(s.raised, c.raised) << "no cool-down between entries";
    }
}

// The referee with a trigger on the enemy's sensor object, below the enemy's first group.
struct ContactScene {
    ContactScene() {
        group = &rig.Group(rig.enemy, rig.referee.enemyParts, 2);
        rig.Group(rig.enemy, rig.referee.enemyFinishParts, 1);
        auto& trigger = rig.enemySensor.Owner().AddComponent<BoxCollider>();
        trigger.SetTrigger(true);
        // Wide enough to lie in the way of pieces that drop off the enemy.
        trigger.SetSize({3, 0.5f, 3});
        // The enemy's sensor answers to this tag. Loose pieces of the enemy carry it too, so they
        // can cause hits like a fist.
        fist.SetTag("EnemyPart");
        fist.GetTransform().SetPosition(kAway);
        fist.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        fist.AddComponent<Rigidbody>().SetKinematic(true);
        fx.Frame();
    }
    // One punch makes one entry and thus one hit: a frame inside, then a frame outside to be ready
    // for the next.
    void Punch() {
        fist.GetTransform().SetPosition(rig.enemy.GetTransform().Position());
        fx.Frame();
        fist.GetTransform().SetPosition(kAway);
        fx.Frame();
    }

    static constexpr Vec3 kAway{6, 0, 5};
    GameFixture fx;
    DamageRig rig{fx};
    SceneObject& fist = fx.CreateObject("Fist");
    SceneObject* group = nullptr;
};

TEST(DamageSensors, ALoosePieceOfTheEnemyFallingIntoItsSensorCountsAsAHit) {
    ContactScene s;
    // The first hit stores this 3 and the second breaks the group because of it.
    s.fx.Service<FakeRandom>().Push({3});
    s.rig.HitEnemy(2);
    ASSERT_EQ(s.rig.referee.partDeactivate.size(), 2u) << "the second hit broke the group";
    EXPECT_FLOAT_EQ(s.rig.enemyPanel.bar.FillAmount(), 0.95f);
    s.fx.Run(1);
    // Two pieces at 0.025 each take the bar from 0.95 to 0.9.
    EXPECT_FLOAT_EQ(s.rig.enemyPanel.bar.FillAmount(), 0.9f) << "both loose pieces fell through";
}

TEST(DamageSensors, AFightToTheEndThroughContactsBreaksTheEnemyApart) {
    ContactScene s;
    // Forty punches make forty hits only as long as no group breaks on the way, since loose pieces
    // falling into the sensor would add hits of their own.
    for (int i = 0; i < 40; ++i) s.Punch();
    EXPECT_TRUE(s.rig.referee.isEnemyAlive);
    s.Punch();
    ASSERT_FALSE(s.rig.referee.isEnemyAlive);
    // Two pieces from the ordinary group and one from the finish group.
    EXPECT_EQ(s.rig.referee.partDeactivate.size(), 3u);
    // The fall is measured from here, after the frames of the last punch, so the starting height
    // itself does not matter.
    const float y = s.rig.referee.partDeactivate[0]->GetTransform().Position().y;
    s.fx.Run(1);
    EXPECT_LT(s.rig.referee.partDeactivate[0]->GetTransform().Position().y, y - 1)
        << "the pieces fall away";
    // The falling pieces carry the tag that counts, but the fight is over, so their contacts
    // change nothing.
    EXPECT_EQ(s.rig.enemyPanel.bar.FillAmount(), 0.0f);
    // Together with the second before it this makes 2.1 seconds, past the opening of the end
    // screen, where the victory is saved as level 1.
    s.fx.Run(1.1);
    EXPECT_TRUE(s.rig.endScreen.ActiveSelf());
    EXPECT_EQ(s.fx.prefs.ReadInt("LevelNumber"), 1);
}

}  // namespace
}  // namespace rb
