#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class ParticleSystem;
class Prefs;
class Text;

/// Fills the end screen: the result caption, faces, confetti and the item the victory unlocks.
class WinElements : public ComponentOf<WinElements> {
  public:
    static constexpr const char* kTypeName = "WinElements";

    /// The result caption.
    Ref<Text> resultPanel;
    /// The by-level unlock items, tagged with their part kind; item i is won at level i.
    std::vector<Ref<SceneObject>> winObjects;
    /// The unlock meter's items in unlock order, tagged with their part kind (at least 8).
    std::vector<Ref<SceneObject>> imageObjects;
    /// The joystick, hidden when the screen is shown.
    Ref<SceneObject> joystick;
    /// The happy face.
    Ref<SceneObject> winEmoji;
    /// The sad face.
    Ref<SceneObject> looseEmoji;
    /// Objects whose outline is switched off when a result is shown.
    std::vector<Ref<SceneObject>> sabers;
    /// The caption announcing an unlocked item.
    Ref<SceneObject> _youUnlock;
    /// The get button: pays for the shown item with a rewarded ad.
    Ref<SceneObject> _get;
    /// The next button.
    Ref<SceneObject> _next;
    /// Confetti.
    std::vector<Ref<ParticleSystem>> conf;

    /// Shows a victory and its unlock: at the first victory of an installation it starts the
    /// review request and stores "RateUs"; then, from "LevelNumber" and "TempObject", the item
    /// of the level with the get button, or the unlock meter, or the happy face with the next
    /// button; confetti plays. Sets the offer tag of the item it offers. A stored index outside
    /// its list shows no item and the next button.
    void VictoryText();
    /// Shows a failure: "Failed", the sad face and the next button; confetti stops.
    void FailedText();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Subscribes `VictoryText` to `OnEnemyDie`, then `FailedText` to `OnPlayerDie` of the
    /// scene's RobotsDeath (an error on the log when there is none). Results raised before the
    /// screen's first frame are not heard.
    void OnStart() override;
    /// Hides every item, the buttons, the unlock caption and the joystick.
    void OnEnable() override;

  private:
    /// The unlock meter of a victory: shows meter item "TempObject" and offers the last item
    /// unlocked. A count outside `imageObjects` shows the next button instead.
    void ShowMeter(Prefs& prefs);
    /// Switches off the outline of every object in `sabers`.
    void SwitchOutlinesOff();
};

}  // namespace rb
