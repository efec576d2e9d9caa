#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Offers the locked punch styles the level makes available on the punch-style panel.
class PunchesElementsEnable : public ComponentOf<PunchesElementsEnable> {
  public:
    static constexpr const char* kTypeName = "PunchesElementsEnable";

    /// The punch-style offer panel.
    Ref<SceneObject> punchGetScreen;
    /// Three locked-style buttons: "Fury", "Robot", "Zombie".
    std::vector<Ref<SceneObject>> btns;

    /// Shows slot `number` (1..3) unlocked with caption `phrase`.
    void EnablePunch(int number, const std::string& phrase);
    /// Hides every locked-style button tagged with the paid offer.
    void DisableBtn();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Builds the punch-style offers.
    void OnEnable() override;
    /// Hides every locked-style button.
    void OnDisable() override;
};

}  // namespace rb
