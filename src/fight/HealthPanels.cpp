#include "fight/HealthPanels.hpp"

#include "platform/core/Scene.hpp"
#include "platform/ui/Image.hpp"

namespace rb {
namespace {

// How far above its robot a panel floats, in world units.
constexpr float kHeight = 3.0f;

// The bar: the image on the first child of the panel's first child, or nullptr.
Image* BarOf(const SceneObject& panel) {
    const Transform& t = panel.GetTransform();
    if (t.ChildCount() == 0) return nullptr;
    const Transform& holder = t.Child(0).GetTransform();
    if (holder.ChildCount() == 0) return nullptr;
    return holder.Child(0).GetComponent<Image>();
}

}  // namespace

void HealthPanels::HealtRestart() {
    // A refill asked for before the panel has started finds the bar itself; a panel without
    // one is left as it is.
    if (!health) health = BarOf(Owner());
    if (Image* bar = health.Get()) bar->SetFillAmount(1.0f);
}

void HealthPanels::VisitFields(FieldVisitor& v) {
    v.Field("obj", obj, FieldRule{.required = true});
}

void HealthPanels::OnStart() {
    health = BarOf(Owner());
}

void HealthPanels::OnFrame() {
    if (const SceneObject* target = obj.Get())
        GetTransform().SetPosition(target->GetTransform().Position() + Vec3{0, kHeight, 0});
}

}  // namespace rb
