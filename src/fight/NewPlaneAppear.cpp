#include "fight/NewPlaneAppear.hpp"

#include <cstddef>
#include <optional>

#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"

namespace rb {
namespace {

// Whether a card can be pressed; nothing when it carries no button.
std::optional<bool> Pressable(const SceneObject& card) {
    if (const Button* button = card.GetComponent<Button>()) return button->IsInteractable();
    return std::nullopt;
}

}  // namespace

void NewPlaneAppear::VisitFields(FieldVisitor& v) {
    v.Field("_newText", _newText, FieldRule{.required = true});
}

void NewPlaneAppear::OnEnable() {
    Invoke(&NewPlaneAppear::PlanePlace, 0.01);
}

void NewPlaneAppear::PlanePlace() {
    const Transform& self = GetTransform();
    if (self.ChildCount() == 0) return;
    const Transform& row = self.Child(0).GetTransform();
    // The row is copied: moving the label under a card must not disturb the scan.
    const std::vector<SceneObject*> cards = row.Children();
    const std::size_t n = cards.size();
    for (std::size_t i = 0; i < n; ++i) {
        SceneObject& card = *cards[i];
        const std::optional<bool> here = Pressable(card);
        if (!here || !*here) continue;
        bool newest = i == n - 1;
        if (!newest) {
            const std::optional<bool> next = Pressable(*cards[i + 1]);
            if (!next) continue;  // a card without a button cannot be judged; the scan goes on
            newest = !*next;
        }
        if (!newest) continue;
        SceneObject* label = _newText.Get();
        if (!label || &card == label || card.GetTransform().IsBelow(label->GetTransform()))
            continue;
        label->GetTransform().SetPosition(card.GetTransform().Position());
        label->SetParent(&card, true);
    }
}

}  // namespace rb
