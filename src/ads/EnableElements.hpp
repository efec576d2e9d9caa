#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Lays watch-ad buttons over the locked part cards that progress makes available.
class EnableElements final : public ComponentOf<EnableElements> {
  public:
    static constexpr const char* kTypeName = "EnableElements";

    /// The part cards won by levels, in level order.
    std::vector<Ref<SceneObject>> parts;
    /// The leg-gear cards, in unlock-meter order.
    std::vector<Ref<SceneObject>> legs;
    /// Unused.
    std::vector<Ref<SceneObject>> body;
    /// Unused.
    std::vector<Ref<SceneObject>> head;
    /// Receives every entry of `legs` when created.
    std::vector<Ref<SceneObject>> newParts;
    /// The watch-ad button template.
    Ref<SceneObject> watchAdBtn;
    /// The watch-ad buttons currently shown.
    std::vector<Ref<SceneObject>> adBtns;

    /// Removes the watch-ad button of the paid offer and makes its card pressable.
    void DisableBnt();
    /// Makes an unlocked card pressable, or covers a locked one with a watch-ad button.
    void AdButtonAdd(SceneObject& card);

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Copies `legs` into `newParts`.
    void OnCreate() override;
    /// Builds the offers from the saved progress.
    void OnEnable() override;
    /// Destroys the watch-ad buttons.
    void OnDisable() override;
};

}  // namespace rb
