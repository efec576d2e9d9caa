#pragma once

#include <string>
#include <vector>

#include "ads/PunchOfferPermission.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Runs the assembly screen: resets the robot, outlines the slots to fill, shows the cards and
/// starts the fight when all are fitted. It carries the punch offers' permission
/// (`isCanShowGetPunchPanel`, cleared when the screen closes).
class PartsFlick : public ComponentOf<PartsFlick>, public PunchOfferPermission {
  public:
    static constexpr const char* kTypeName = "PartsFlick";

    /// Objects activated whenever the screen opens.
    std::vector<Ref<SceneObject>> enableParts;
    /// Objects whose mesh renderer is switched off whenever the screen opens.
    std::vector<Ref<SceneObject>> disableBodyParts;
    /// The outlined slots of the current line, in lookup order.
    std::vector<Ref<SceneObject>> cubes;
    /// The lines of part cards; entry 0 is used (at least one entry).
    std::vector<Ref<SceneObject>> lines;
    /// Index of the current line in `lines`.
    int tempLineNumber = 0;
    /// A panel hidden whenever the screen opens or closes.
    Ref<SceneObject> punchPanel;
    /// Every active "PlayerPart" object, collected when created.
    std::vector<Ref<SceneObject>> parts;

    /// The line check: starts the fight once every outlined slot is fitted.
    void SwitchLines();
    /// Outlines every active slot of a part group and adds it to `cubes`.
    void OutlineParts(const std::string& part);

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Collects `parts`.
    void OnCreate() override;
    /// The screen opens.
    void OnEnable() override;
    /// The screen closes.
    void OnDisable() override;
};

}  // namespace rb
