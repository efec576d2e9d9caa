#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Animator;
class RobotsDeath;
class WinElements;

/// The fight's sounds, taken from what the fight shows: a counted hit (a health bar drops)
/// sounds the hitting robot's weapon, louder the faster the weapon moved; a part breaking off,
/// the knock-out, the player's punch swings, and the victory or failure sting when the end
/// screen shows its result. It only reads the game (never changes it and draws no number from
/// the game's random source), so a run plays the same with or without it.
class FightSounds : public ComponentOf<FightSounds> {
  public:
    static constexpr const char* kTypeName = "FightSounds";

    /// Weapon speed in metres per second that plays a hit at full loudness; slower hits are
    /// quieter, down to `quietestHit`.
    float hardHitSpeed = 6.0f;
    /// Loudness (0..1) of the slowest counted hit.
    float quietestHit = 0.4f;
    /// Loudness (0..1) of a hit at `hardHitSpeed` or faster; below 1 it leaves headroom for
    /// the hits of both robots that overlap in a close fight.
    float loudestHit = 1.0f;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Finds the referee, the animators, both robots' weapons and the end screen.
    void OnStart() override;
    /// Compares what the fight shows with the last frame and plays what changed.
    void OnFrame() override;

  private:
    /// One robot's arm weapons, and where the fitted one was last frame.
    struct Weapons {
        std::vector<Ref<SceneObject>> arms;
        Vec3 last{};
        bool seen = false;
        float speed = 0.0f;
    };
    void Track(Weapons& w, double dt);
    void Hit(const Weapons& w);
    float Pitch();

    Ref<RobotsDeath> referee_;
    Ref<Animator> playerAnim_;
    Ref<WinElements> endScreen_;
    Weapons player_, enemy_;
    float enemyFill_ = -1.0f, playerFill_ = -1.0f;
    std::size_t loose_ = 0;
    bool alive_ = true;
    double swingPhase_ = 1.0;
    std::string result_;
    std::uint32_t pitchSeed_ = 0x2545f491u;
};

}  // namespace rb
