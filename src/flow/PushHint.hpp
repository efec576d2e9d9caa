#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class TowerShove;

/// The tower level's caption saying how to push. A player who has never landed a shove sees it
/// from the start of each tower level until the first shove lands; once one has (kept in the
/// store, so it holds across sessions), later tower levels show it only as a reminder for the
/// first `reminderSeconds`, or until the first shove if that comes sooner.
///
/// Sits beside the level's TowerShove; enabled at the start of every tower level.
class PushHint : public ComponentOf<PushHint> {
  public:
    static constexpr const char* kTypeName = "PushHint";

    /// The caption; set in the scene.
    Ref<SceneObject> hint;
    /// The pushing match whose shoves put the caption away; found on this object when unset.
    Ref<TowerShove> shove;
    /// Seconds the caption stays up on a tower level once the player knows how to push.
    float reminderSeconds = 3.0f;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Listens to the shoves.
    void OnCreate() override;
    /// A new tower level: shows the caption, for good or as a reminder.
    void OnEnable() override;
    /// Puts the reminder away when its time is up.
    void OnFrame() override;

  private:
    // A shove landed: the caption goes and the store remembers that the player knows.
    void Shoved();
    // Game time at which the caption goes by itself (infinite: not before the first shove).
    double until_ = 0;
};

}  // namespace rb
