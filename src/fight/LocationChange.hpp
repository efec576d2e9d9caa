#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class AnimationControl;
class PartDestroy;
class PlayerDamageEvent;

/// Chooses the level's location when the assembly screen opens and prepares every fifth level as a
/// tower level.
class LocationChange : public ComponentOf<LocationChange> {
  public:
    static constexpr const char* kTypeName = "LocationChange";

    /// The push button of a tower level.
    Ref<SceneObject> pushBtn;
    /// The sensor of hits on the enemy.
    Ref<PartDestroy> partDestroy;
    /// The sensor of hits on the player.
    Ref<PlayerDamageEvent> playerDamageEvent;
    /// Three locations: 0 the first, 1 the tower, 2 the second.
    std::vector<Ref<SceneObject>> locations;
    /// The two robots' health panels, indices 0 and 1.
    std::vector<Ref<SceneObject>> healthPanels;
    /// The scene's animation control (both animators), looked up when created.
    Ref<AnimationControl> animControl;
    /// True while the prepared level is a tower level (its hit sensors are disabled then).
    bool isTowerLevel = false;
    /// The walls of the fighting ground, removed on a tower level.
    Ref<SceneObject> walls;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Looks up `animControl`.
    void OnCreate() override;
    /// Prepares the next level and its location.
    void OnEnable() override;
    /// On a tower level, sets both robots pushing and shows the push button.
    void OnDisable() override;

  private:
    // "LevelNumber" as stored (0 when absent), widened so level arithmetic cannot overflow.
    std::int64_t SavedLevel() const;
    // Shows or hides list[index]; an entry the list lacks is skipped with an error line.
    void SetListed(const std::vector<Ref<SceneObject>>& list, const char* listName,
                   std::size_t index, bool active);
};

}  // namespace rb
