#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "RobotTestRig.hpp"
#include "platform/physics/Collider.hpp"

namespace rb {
namespace {

using test::RobotHandle;
using test::RobotTestRig;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Counts what enters one hand sensor: solid colliders of the opponent carrying the opponent's
/// tag, solid colliders of the opponent without it, and anything else (the opponent's own
/// sensors, its own robot, the floor).
class SensorTally : public ComponentOf<SensorTally> {
  public:
    static constexpr const char* kTypeName = "SensorTally";
    const SceneObject* opponent = nullptr;
    std::string opponentTag;
    int* tagged = nullptr;
    int* untagged = nullptr;
    int* elsewhere = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (other.IsTrigger() || !other.Owner().GetTransform().IsBelow(opponent->GetTransform()))
            ++*elsewhere;
        else if (other.Owner().CompareTag(opponentTag))
            ++*tagged;
        else
            ++*untagged;
    }
};

/// Counts the floor entering and leaving a trigger.
class GroundTally : public ComponentOf<GroundTally> {
  public:
    static constexpr const char* kTypeName = "GroundTally";
    int enters = 0, leaves = 0;
    bool touching = false;
    void OnTriggerEnter(Collider& other) override {
        if (!other.Owner().CompareTag("ground")) return;
        ++enters;
        touching = true;
    }
    void OnTriggerLeave(Collider& other) override {
        if (!other.Owner().CompareTag("ground")) return;
        ++leaves;
        touching = false;
    }
};

/// Tags the robot the way the scene does: every object of the physical skeleton that carries a
/// solid collider (the parts, armour pieces and slots).
void TagParts(const RobotHandle& r, const std::string& tag) {
    for (Collider* c : r.At("Body").GetComponentsInChildren<Collider>(true))
        if (!c->IsTrigger()) c->Owner().SetTag(tag);
}

}  // namespace

TEST(RobotRagdoll, StaysUprightThroughThirtySecondsOfIdleWalkGuardAndEveryPunch) {
    RobotTestRig rig;
    RobotHandle& r = rig.Spawn("Player", {0, 0, 0});
    rig.Start();
    struct Phase {
        const char* name;
        std::initializer_list<const char*> set;
        double seconds;
        float speed;  // walking pace along z, turning round every second
    };
    const Phase phases[] = {
        {"idle", {}, 4, 0},
        {"walk", {"isWalk"}, 6, 8},
        {"guard", {"isDefense"}, 4, 0},
        {"punch 1", {"isFight", "isStyleOne"}, 4, 0},
        {"punch 2", {"isFight", "isStyleTwo"}, 4, 0},
        {"punch 3", {"isFight", "isStyleThree"}, 4, 0},
        {"punch 4", {"isFight", "isStyleFour"}, 4, 0},
    };
    double allError = 0, worstTilt = 0;
    long allFrames = 0;
    for (const Phase& p : phases) {
        r.Only(p.set);
        const int frames = static_cast<int>(std::lround(p.seconds / RobotTestRig::kFrame));
        double error = 0, tilt = 0, maxTilt = 0, lowest = 10;
        for (int i = 0; i < frames; ++i) {
            r.driver->speed = p.speed * ((i / 50) % 2 == 0 ? 1.0f : -1.0f);
            rig.Frame();
            ASSERT_TRUE(Finite(r.pelvis->Position())) << p.name;
            tilt += r.PelvisTiltDeg();
            maxTilt = std::max<double>(maxTilt, r.PelvisTiltDeg());
            lowest = std::min<double>(lowest, r.pelvis->Position().y);
            error += r.MeanTrackingErrorDeg();
        }
        r.driver->speed = 0;
        std::printf(
            "[ figures  ] %-8s pelvis tilt mean %.2f max %.2f deg, lowest %.2f m; "
            "tracking error mean %.2f deg\n",
            p.name, tilt / frames, maxTilt, lowest, error / frames);
        EXPECT_LT(maxTilt, 8.0) << p.name;
        EXPECT_GT(lowest, 0.75) << p.name << ": still standing on its legs";
        EXPECT_LT(error / frames, 6.0) << p.name << ": the joints keep up with the animation";
        EXPECT_LT(std::fabs(r.pelvis->Position().x), 1e-3f) << "kept on the fight line";
        allError += error;
        allFrames += frames;
        worstTilt = std::max(worstTilt, maxTilt);
    }
    std::printf("[ figures  ] 30 s: worst pelvis tilt %.2f deg, mean tracking error %.2f deg\n",
                worstTilt, allError / static_cast<double>(allFrames));
}

TEST(RobotRagdoll, TurnsToFaceWhereItsAnimatedPelvisIsTurned) {
    struct Case {
        float skeletonYaw;  // the animated skeleton's own turn in the instance
        float pelvisYaw;    // the world turn the movement code gives the animated pelvis
        float facingYaw;    // where the physical pelvis then faces
    };
    // The turned skeleton is how an instance mirrors the movement code's idea of forward.
    const Case cases[] = {{0, 180, 180}, {0, 0, 0}, {180, 180, 0}, {180, 0, 180}};
    for (const Case& c : cases) {
        RobotTestRig rig;
        RobotHandle& r = rig.Spawn("Player", {0, 0, 0});
        r.At("Skeleton").GetTransform().SetLocalRotation(Quat::Euler(0, c.skeletonYaw, 0));
        rig.Start();
        r.At("Skeleton/Pelvis").GetTransform().SetRotation(Quat::Euler(0, c.pelvisYaw, 0));
        for (int i = 0; i < 60; ++i) rig.Frame();
        EXPECT_LT(Quat::Angle(r.pelvis->Rotation(), Quat::Euler(0, c.facingYaw, 0)), 3.0f)
            << c.skeletonYaw << " " << c.pelvisYaw;
        EXPECT_LT(r.PelvisTiltDeg(), 2.0f);
        EXPECT_GT(r.pelvis->Position().y, 0.85f);
    }
}

TEST(RobotRagdoll, ASpringHopLiftsItsGroundSensorOffTheFloorAndItLandsOnItsFeet) {
    RobotTestRig rig;
    RobotHandle& r = rig.Spawn("Player", {0, 0, 0});
    auto& ground = r.At("Body/Balance/Pelvis/GroundSensor").AddComponent<GroundTally>();
    rig.Start();
    r.Only({"isDefense"});
    for (int i = 0; i < 50; ++i) rig.Frame();
    ASSERT_TRUE(ground.touching) << "standing";
    EXPECT_EQ(ground.leaves, 0) << "a standing robot keeps touching the floor";

    r.pelvis->AddForce({0, 2500, 0});  // the spring legs' hop: one step of 2500 N on the pelvis
    float highest = 0, worstTilt = 0;
    for (int i = 0; i < 100; ++i) {
        rig.Frame();
        highest = std::max(highest, r.pelvis->Position().y);
        worstTilt = std::max(worstTilt, r.PelvisTiltDeg());
    }
    std::printf("[ figures  ] hop: pelvis up to %.2f m, tilt at most %.2f deg\n", highest,
                worstTilt);
    EXPECT_GT(highest, 1.2f);
    EXPECT_EQ(ground.leaves, 1);
    EXPECT_EQ(ground.enters, 2) << "left the floor once and landed once";
    EXPECT_TRUE(ground.touching);
    EXPECT_LT(worstTilt, 8.0f);
    EXPECT_GT(r.pelvis->Position().y, 0.85f) << "back on its feet";
}

TEST(RobotRagdoll, TwoRobotsWalkingIntoEachOtherHitEachOtherWithTheirHandSensors) {
    RobotTestRig rig;
    RobotHandle& player = rig.Spawn("Player", {0, 0, 0});
    RobotHandle& enemy = rig.Spawn("Enemy", {0, 0, 3}, 180);
    TagParts(player, "PlayerPart");
    TagParts(enemy, "EnemyPart");
    struct Side {
        RobotHandle* robot;
        const RobotHandle* opponent;
        const char* opponentTag;
        int tagged = 0, untagged = 0, elsewhere = 0;
    };
    Side sides[] = {{&player, &enemy, "EnemyPart"}, {&enemy, &player, "PlayerPart"}};
    for (Side& s : sides)
        for (SceneObject* sensor : s.robot->sensors) {
            auto& tally = sensor->AddComponent<SensorTally>();
            tally.opponent = s.opponent->root;
            tally.opponentTag = s.opponentTag;
            tally.tagged = &s.tagged;
            tally.untagged = &s.untagged;
            tally.elsewhere = &s.elsewhere;
        }
    rig.Start();

    // Punching in the air, 3 m apart: nothing of the other robot is within reach.
    player.Only({"isFight", "isStyleOne"});
    enemy.Only({"isFight", "isStyleTwo"});
    for (int i = 0; i < 100; ++i) rig.Frame();
    for (const Side& s : sides) EXPECT_EQ(s.tagged + s.untagged, 0);

    // Walk into each other, then trade punches.
    player.Only({"isWalk"});
    enemy.Only({"isWalk"});
    player.driver->speed = 3;
    enemy.driver->speed = -3;
    for (int i = 0; i < 100 && enemy.pelvis->Position().z - player.pelvis->Position().z > 1.1f; ++i)
        rig.Frame();
    player.driver->speed = enemy.driver->speed = 0;
    player.Only({"isFight", "isStyleOne"});
    enemy.Only({"isFight", "isStyleTwo"});
    for (int i = 0; i < 250; ++i) rig.Frame();

    for (const Side& s : sides) {
        std::printf("[ figures  ] %s's hand sensors: %d entries of the opponent's parts in 5 s\n",
                    s.robot->holder->Name().c_str(), s.tagged);
        EXPECT_GE(s.tagged, 5) << s.robot->holder->Name();
        EXPECT_EQ(s.untagged, 0) << "every part a hand can touch is one the scene tags";
        EXPECT_LT(s.robot->PelvisTiltDeg(), 8.0f);
    }
}

TEST(RobotRagdoll, SwitchingBetweenDisplayAndLiveNeitherJoltsNorDrifts) {
    RobotTestRig rig;
    RobotHandle& r = rig.Spawn("Player", {0, 0, 0});
    rig.Start();
    const Vec3 start = r.pelvis->Position();
    SceneObject& forearm = r.At("Body/Balance/Pelvis/Spine/UpperArm.L/LowerArm.L");
    for (const char* style : {"isStyleOne", "isStyleTwo", "isStyleThree", "isStyleFour"}) {
        r.Only({"isFight", style});
        for (int i = 0; i < 100; ++i) rig.Frame();
        // Display: frozen mid-punch, whatever the animation would do.
        r.SetLive(false);
        const Vec3 frozen = forearm.GetTransform().Position();
        for (int i = 0; i < 50; ++i) rig.Frame();
        EXPECT_EQ(forearm.GetTransform().Position(), frozen) << style;
        // Live again: it picks the punch up from that pose without a jolt.
        r.SetLive(true);
        float pelvisSpeed = 0;
        for (int i = 0; i < 15; ++i) {
            rig.Frame();
            pelvisSpeed = std::max(pelvisSpeed, r.pelvis->Velocity().Length());
        }
        EXPECT_LT(pelvisSpeed, 1.0f) << style;
        for (int i = 0; i < 35; ++i) rig.Frame();
        EXPECT_LT(r.MeanTrackingErrorDeg(), 8.0f) << style;
        EXPECT_LT(r.PelvisTiltDeg(), 5.0f) << style;
    }
    Vec3 end = r.pelvis->Position();
    EXPECT_LT(std::hypot(end.x - start.x, end.z - start.z), 0.2f) << "punching in place";

    // Put back for display the way the main screen does: every body upright, the robot moved
    // by its balance body; then live again.
    r.SetLive(false);
    for (Rigidbody* b : r.bodies) b->SetRotation(Quat{});
    SceneObject& balance = r.At("Body/Balance");
    balance.GetTransform().SetPosition(balance.GetTransform().Position() + Vec3{0, 0, 2});
    for (int i = 0; i < 5; ++i) rig.Frame();  // on show for a moment at least
    r.Only({});
    r.SetLive(true);
    for (int i = 0; i < 100; ++i) rig.Frame();
    end = r.pelvis->Position();
    EXPECT_NEAR(end.z, start.z + 2, 0.2f);
    EXPECT_GT(end.y, 0.85f);
    EXPECT_LT(r.PelvisTiltDeg(), 2.0f);
    EXPECT_LT(r.FastestBody(), 1.0f) << "standing quietly";
}

}  // namespace rb
