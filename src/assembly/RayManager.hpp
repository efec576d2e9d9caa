#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class PartsFlick;

/// Fits part kinds onto the player robot's slots: by card presses, and by a pointer ray on release.
class RayManager final : public ComponentOf<RayManager> {
  public:
    static constexpr const char* kTypeName = "RayManager";

    /// The kind to fit: the last pressed card's tag; "object" means none chosen.
    std::string objectTag = "object";
    /// The scene's assembly lines, looked up at start.
    Ref<PartsFlick> partsFlick;
    /// The arm slots of the player robot.
    std::vector<Ref<SceneObject>> arms;
    /// The leg slots of the player robot.
    std::vector<Ref<SceneObject>> legs;
    /// Which group the next card press fits: true arms, false legs.
    bool isArm = true;

    /// Fits `objectTag` onto every arm slot.
    void EnableParts();
    /// Fits `objectTag` onto every leg slot.
    void EnableLegs();
    /// Fits `objectTag` onto one slot.
    void EnableObjectOnPart(SceneObject& part);

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Looks up `partsFlick`.
    void OnStart() override;
    /// In the frame the pointer is released: fits `objectTag` onto the object whose solid
    /// collider (triggers are not seen) the main camera's ray through the pointer meets first,
    /// unless it is tagged "ground" or the menu flag is down, then runs the line check. A
    /// missing reference on the way (`MissingReference`: no `PartsFlick`, no store for the
    /// tutorial) is ignored and the release goes no further; any other fault goes to the scene's
    /// log.
    void OnFrame() override;
};

}  // namespace rb
