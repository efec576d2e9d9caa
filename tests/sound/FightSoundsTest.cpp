/*
 * Stages single hits between two robots and checks which clips the fight's sound listener plays,
 * how many times and how loudly. SoundRig adds arm weapons, a small clip bank and the listener to
 * the damage rig, and a recording audio backend keeps the plays for the tests to read. Each test
 * builds a new fixture and rig, runs a frame, queues a random value, makes the hit, then runs at
 * least one more frame before it looks at the recording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/EnemyCharackteristicks.hpp"
#include "fight/FightCoreScene.hpp"
#include "flow/PlayBtnEvents.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/services/FakeRandom.hpp"
#include "sound/FightSounds.hpp"

namespace rb {
namespace {

constexpr const char* kWeapons[] = {"Jainsaw", "Sabel", "Hammer"};

// The fight with its referee, both robots' arm weapons (tagged, one shown on each robot, or
// none) and the fight's sound listener.
struct SoundRig : test::DamageRig {
    // The members declared below are built before this body runs, so `start.arms` and
    // `enemyConfig.arms` already exist when Arm fills them.
    SoundRig(test::GameFixture& fixture, const std::string& playerWeapon,
             const std::string& enemyWeapon)
        : DamageRig(fixture) {
        Arm(player, start.arms, playerWeapon);
        Arm(enemy, enemyConfig.arms, enemyWeapon);
        fx.GetScene().System<Audio>().AddClips(SoundBank());
    }
    static std::shared_ptr<const std::vector<AudioClip>> SoundBank();

    // Hangs all three weapons on the robot and activates just the one whose tag equals `shown`. An
    // empty string matches no tag, which leaves the robot bare-handed.
    void Arm(SceneObject& robot, std::vector<Ref<SceneObject>>& arms, const std::string& shown) {
        for (const char* tag : kWeapons) {
            SceneObject& arm = fx.CreateObject(robot.Name() + tag, &robot);
            arm.SetTag(tag);
            arm.SetActive(shown == tag);
            arms.emplace_back(&arm);
        }
    }
    // Needs a robot armed with a named weapon; a bare-handed one ends in the throw.
    SceneObject& Weapon(std::vector<Ref<SceneObject>>& arms) {
        for (Ref<SceneObject>& a : arms)
            if (a->ActiveSelf()) return *a;
        throw std::runtime_error("no weapon shown");
    }
    RecordingAudioBackend& Heard() { return *fx.GetScene().System<Audio>().Recording(); }

    PlayBtnEvents& start = fx.Add<PlayBtnEvents>("PlayStart", &managers);
    EnemyCharackteristicks& enemyConfig = fx.Add<EnemyCharackteristicks>("EnemyConfig");
    FightSounds& sounds = fx.Add<FightSounds>("Sound");
};

// The tests read clip names, play counts and gains but not samples, so three samples per clip are
// enough.
std::shared_ptr<const std::vector<AudioClip>> SoundRig::SoundBank() {
    auto clips = std::make_shared<std::vector<AudioClip>>();
    for (const char* name : {"hit_chainsaw", "hit_saber", "hit_hammer", "hit_punch", "swing",
                             "part_break", "knockout", "victory", "failure"})
        clips->push_back({name, 22050, {0.0f, 0.1f, 0.0f}});
    return clips;
}

// Returns the whole list of hit clips in recorded order, so a comparison catches an extra hit
// sound as well as a wrong one.
std::vector<std::string> Hits(const RecordingAudioBackend& heard) {
    std::vector<std::string> out;
    for (const auto& e : heard.PlaysOf("hit_")) out.push_back(e.clip);
    return out;
}

// A counted hit sounds the hitting robot's weapon; a guarded one sounds nothing.
TEST(FightSounds, ACountedHitSoundsTheHittersWeaponAndAGuardedOneIsSilent) {
    const struct {
        const char* weapon;
        const char* sound;
    } weapons[] = {{"Jainsaw", "hit_chainsaw"},
                   {"Sabel", "hit_saber"},
                   {"Hammer", "hit_hammer"},
                   {"", "hit_punch"}};
    for (const auto& w : weapons) {
        for (bool onEnemy : {true, false}) {
            for (bool guard : {false, true}) {
                SCOPED_TRACE(std::string(w.weapon) +
                             (onEnemy ? " hits the enemy" : " hits the player") +
                             (guard ? ", guarded" : ""));
                test::GameFixture fx;
                // The other robot holds another weapon, so the sound names the hitter's.
                const std::string other = std::string(w.weapon) == "Hammer" ? "Sabel" : "Hammer";
                // The first weapon goes to the player, the second to the enemy. For "Hammer" with
                // `onEnemy` false, the player holds "Sabel", the enemy "Hammer", and `hit_hammer`
                // is expected.
                SoundRig rig(fx, onEnemy ? w.weapon : other, onEnemy ? other : w.weapon);
                fx.Frame();
                // The flag goes on the player's animator in both directions, so the guarded rounds
                // also expect silence when the guarding player is the one who hits.
                rig.playerAnim.SetBool("isDefense", guard);
                fx.Service<FakeRandom>().Push({5});
                if (onEnemy)
                    rig.HitEnemy();
                else
                    rig.HitPlayer();
                fx.Frame();
                EXPECT_EQ(Hits(rig.Heard()),
                          guard ? std::vector<std::string>{} : std::vector<std::string>{w.sound});
            }
        }
    }
}

// The faster the weapon moved into the hit, the louder it sounds, from the quietest level at
// rest up to full loudness at `hardHitSpeed` and beyond.
TEST(FightSounds, HitsAreLouderTheFasterTheWeaponMoved) {
    // With the limits set below, 0.06 m in 0.02 s is 3 m/s, half of 6, so the gain is 0.4 + 0.6 *
    // 0.5 = 0.7. 0.12 m gives 6 m/s and 1.0; 0.5 m gives 25 m/s and stays at 1.0.
    const struct {
        float metresPerFrame;  // frames of 0.02 s
        float gain;
    } cases[] = {{0.0f, 0.4f}, {0.06f, 0.7f}, {0.12f, 1.0f}, {0.5f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metresPerFrame);
        test::GameFixture fx;
        SoundRig rig(fx, "Hammer", "Sabel");
        rig.sounds.hardHitSpeed = 6.0f;
        rig.sounds.quietestHit = 0.4f;
        SceneObject& hammer = rig.Weapon(rig.start.arms);
        fx.Frame();
        // Equal steps keep the speed constant over the frames. The hit comes in the third, after
        // the hammer has moved and before the frame runs.
        for (int i = 1; i <= 3; ++i) {
            hammer.GetTransform().SetLocalPosition({0, 0, c.metresPerFrame * i});
            if (i == 3) {
                fx.Service<FakeRandom>().Push({5});
                rig.HitEnemy();
            }
            fx.Frame();
        }
        const auto hits = rig.Heard().PlaysOf("hit_hammer");
        // Stops here on a wrong count, because the next line reads the first element.
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].gain, c.gain, 0.01f);
    }
}

// The hit that empties the enemy's bar knocks it out: one knock-out, not a clatter of breaks.
TEST(FightSounds, TheLastHitKnocksOutOnce) {
    test::GameFixture fx;
    SoundRig rig(fx, "Sabel", "Hammer");
    rig.Group(rig.enemy, rig.referee.enemyFinishParts, 3);
    // Leaves so little in the bar that a single hit is expected to empty it.
    rig.enemyPanel.bar.SetFillAmount(0.025f);
    fx.Frame();
    fx.Service<FakeRandom>().Push({5});
    rig.HitEnemy();
    fx.Frame();
    // One more frame with the bar already empty gives a repeated knock-out the chance to show up
    // in the count.
    fx.Frame();
    const RecordingAudioBackend& heard = rig.Heard();
    EXPECT_EQ(heard.PlaysOf("knockout").size(), 1u);
    EXPECT_EQ(heard.PlaysOf("part_break").size(), 0u);
    EXPECT_EQ(heard.PlaysOf("hit_saber").size(), 1u);
}

}  // namespace
}  // namespace rb
