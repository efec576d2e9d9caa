/*
 * Counts pointer presses and stages a show from the count. Any press can reveal a platform under
 * the pointer, the fifth speeds up the fluid, and from the sixth on the bodies are released to
 * physics.
 */
#include "prototypes/PlatformShow.hpp"

#include <limits>

#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/FluidEmitter.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace rb {

void PlatformShow::VisitFields(FieldVisitor& v) {
    v.Field("rbs", rbs, FieldRule{.noNullElements = true});
    v.Field("anim", anim, FieldRule{.required = true});
    v.Field("obi", obi, FieldRule{.required = true});
}

void PlatformShow::OnFrame() {
    Scene& scene = GetScene();
    Input& input = scene.System<Input>();
    if (!input.PointerPressed()) return;
    // Counted before the raycast, so a press that hits nothing, or comes with no main camera,
    // still moves the show on.
    ++click;

    if (Camera* camera = Camera::Main(scene)) {
        Camera::Ray ray = camera->ScreenPointToRay(input.PointerPosition());
        auto hit = scene.System<PhysicsWorld>().Raycast(
            ray.origin, ray.direction, std::numeric_limits<float>::infinity(), false);
        if (hit && hit->object->CompareTag("Platform"))
            if (MeshRenderer* renderer = hit->object->GetComponent<MeshRenderer>())
                renderer->SetEnabled(true);
    }

    if (click == 5) obi->SetEmissionSpeed(3);
    if (click >= 6) {
        // Runs again on press 7, 8 and so on. The trigger is set inside the loop, once per body
        // that resolves, so an empty list never sets it.
        for (const Ref<Rigidbody>& body : rbs) {
            Rigidbody* b = body.Get();
            if (!b) continue;
            anim->SetTrigger("trig");
            b->SetKinematic(false);
            b->Owner().SetParent(nullptr, true);
        }
    }
}

void PlatformShow::OnPointerDrag(const PointerEvent& /*event*/) {
    Log::Info("Click");
}

void PlatformShow::OnPointerClick(const PointerEvent& /*event*/) {
    Log::Info("Click");
}

}  // namespace rb
