#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Text;

/// The punch-style slots' own look, read from the store each time the punch-style panel shows.
/// The panel's offers (`PunchesElementsEnable`) build nothing once the assembly screen has
/// closed, so without this a style the player owns would show locked on every later screen.
/// A style whose key is stored shows unlocked, exactly as `EnablePunch` shows it; each slot's
/// note says what the player can do about a locked style on this screen: "From level N" before
/// its level, "Watch ad to get" while its watch-ad button is up, "At next launch" when the level
/// is reached but this screen makes no offer. When the offer pop-up opens, `offerName` names the
/// style it offers. It never offers anything and never writes.
/// It sits on the panel beside its `PunchesElementsEnable` (slots are the panel's children 1-3).
class PunchSlotsLook : public ComponentOf<PunchSlotsLook> {
  public:
    static constexpr const char* kTypeName = "PunchSlotsLook";

    /// The note under each slot, in slot order ("Fury", "Robot", "Zombie").
    std::vector<Ref<Text>> notes;
    /// Optional: the offer pop-up's line naming the style it offers.
    Ref<Text> offerName;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Shows the stored styles unlocked and writes every slot's note.
    void OnEnable() override;
    /// A style unlocked while the panel is up (the ad just closed) gets its note changed.
    void OnFrame() override;
};

}  // namespace rb
