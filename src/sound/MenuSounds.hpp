#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// The sounds around the fights: a tap on every press of a live button, a click when a part
/// is fitted onto a slot of the player's robot, the test ad opening and closing, and the quiet
/// music loop. At creation it applies the player's stored mute ("Muted"). It only reads the
/// game, never changes it.
class MenuSounds : public ComponentOf<MenuSounds> {
  public:
    static constexpr const char* kTypeName = "MenuSounds";

    /// Loudness of the music loop, 0..1 (0: no music).
    float musicGain = 0.22f;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Applies the stored mute and starts the music.
    void OnCreate() override;
    /// Finds the robot's slots and counts the fitted ones.
    void OnStart() override;
    /// Plays the taps, fits and ad sounds of this frame.
    void OnFrame() override;

  private:
    int FittedSlots() const;
    std::vector<Ref<SceneObject>> slots_;
    int fitted_ = 0;
    bool adShowing_ = false;
};

}  // namespace rb
