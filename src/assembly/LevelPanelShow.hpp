#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Draws the strip of the current block of five levels, highlighting the current one.
class LevelPanelShow : public ComponentOf<LevelPanelShow> {
  public:
    static constexpr const char* kTypeName = "LevelPanelShow";

    /// The five slots, left to right; each has an image, a number text (child 0) and a marker
    /// (child 1).
    std::vector<Ref<SceneObject>> levels;
    /// Sprite name: the background of every slot but the current one.
    std::string completeLevel;
    /// Sprite name: the background of the current level's slot.
    std::string tempLevel;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Redraws the strip from the saved level.
    void OnEnable() override;

  private:
    /// Writes one slot: its number, background sprite and colour, and whether its marker shows.
    /// A slot index outside `levels`, a missing slot and a missing part of a slot are skipped.
    void DrawSlot(int slot, std::int64_t number, const std::string& sprite, Color color,
                  bool marked);
};

}  // namespace rb
