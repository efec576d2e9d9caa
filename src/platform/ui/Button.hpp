#pragma once

#include <vector>

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// A pressable control. A click (pointer down and up on the button, see EventSystem) on an
/// interactable, live button calls its click bindings in order, then raises onClick. Pointing
/// at a button that is not interactable does nothing on the button itself: no click, no
/// pressed look, no selection; it still blocks the pointer, and the other components of its
/// object still receive the pointer events (they may check IsInteractable themselves).
class Button final : public ComponentOf<Button> {
  public:
    static constexpr const char* kTypeName = "Button";

    /// What the renderer shows.
    enum class State { Normal, Pressed, Disabled };

    /// Code listeners, raised after the scene's bindings on every click.
    Callback onClick;

    /// Scene fields: "interactable", "clickBindings" (a list of bindings), "normalColor",
    /// "pressedColor", "disabledColor" (tints the renderer applies to the object's image).
    void VisitFields(FieldVisitor& v) override;
    /// Pointer handling (events from the EventSystem): an accepted press shows the pressed
    /// look until the release; a click runs Click().
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;

    /// Whether the button can be pressed (false: a locked control).
    bool IsInteractable() const { return interactable_; }
    /// Making the button non-interactable also drops a press in progress.
    void SetInteractable(bool interactable);

    /// The click bindings, in calling order.
    const std::vector<ClickBinding>& ClickBindings() const { return bindings_; }
    void AddClickBinding(ClickBinding binding) { bindings_.push_back(std::move(binding)); }

    /// Runs a click now, as the pointer would: if the button is live and interactable, every
    /// binding in order, then onClick. A binding that cannot be called (no target, unknown
    /// component or operation, wrong argument) writes an error line and the others still run;
    /// an exception thrown by one is logged the same way.
    void Click();

    /// True between an accepted pointer down and the pointer's release.
    bool IsPressed() const { return pressed_; }
    State GetState() const;
    /// The tint of the current state.
    Color Tint() const;

  private:
    void RunBinding(const ClickBinding& binding, std::size_t index);
    bool interactable_ = true;
    bool pressed_ = false;
    std::vector<ClickBinding> bindings_;
    Color normalColor_{1, 1, 1, 1};
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace rb
