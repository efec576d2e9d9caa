#include "assembly/RayManager.hpp"

#include <limits>
#include <optional>
#include <vector>

#include "assembly/PartsFlick.hpp"
#include "flow/InMenuEvent.hpp"
#include "flow/TutorLogic.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

// The kind that means "none chosen yet".
constexpr const char* kNoKind = "object";
// The floor: a release over it fits nothing.
constexpr const char* kGround = "ground";

// The first fit ever ends the tutorial for good.
void FinishTutorial(Scene& scene) {
    Prefs* prefs = scene.HasServices() ? scene.GetServices().prefs : nullptr;
    if (!prefs || prefs->Has(StoreKeys::kTutorDone)) return;
    if (TutorLogic* tutor = scene.Find<TutorLogic>()) tutor->TutorDeactive();
    prefs->WriteInt(StoreKeys::kTutorDone, 1);
}

}  // namespace

void RayManager::EnableParts() {
    // Indexed walk: fitting runs hooks, which must not invalidate it.
    for (std::size_t i = 0; i < arms.size(); ++i)
        if (SceneObject* slot = arms[i].Get()) EnableObjectOnPart(*slot);
}

void RayManager::EnableLegs() {
    for (std::size_t i = 0; i < legs.size(); ++i)
        if (SceneObject* slot = legs[i].Get()) EnableObjectOnPart(*slot);
}

void RayManager::EnableObjectOnPart(SceneObject& part) {
    if (objectTag == kNoKind) return;
    // A copy: deactivating a variant runs its hooks.
    const std::vector<SceneObject*> variants = part.GetTransform().Children();
    SceneObject* chosen = nullptr;
    for (SceneObject* variant : variants)
        if (variant->CompareTag(objectTag)) {
            chosen = variant;
            break;
        }
    if (!chosen) return;

    for (SceneObject* variant : variants) variant->SetActive(false);
    chosen->SetActive(true);
    if (MeshRenderer* placeholder = part.GetComponent<MeshRenderer>())
        placeholder->SetEnabled(false);
    FinishTutorial(GetScene());
}

void RayManager::VisitFields(FieldVisitor& v) {
    const FieldRule slots{.noNullElements = true};
    v.Field("objectTag", objectTag);
    v.Field("arms", arms, slots);
    v.Field("legs", legs, slots);
}

void RayManager::OnStart() {
    partsFlick = GetScene().Find<PartsFlick>();
}

void RayManager::OnFrame() {
    Scene& scene = GetScene();
    const Input* input = scene.FindSystem<Input>();
    if (!input || !input->PointerReleased()) return;
    // A scene without the assembly screen (PartsFlick) or the tutorial's store makes a release
    // fit nothing; hooks run by the fit report their own faults, so only a missing reference
    // reaches here.
    try {
        const Camera* camera = Camera::Main(scene);
        PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
        if (!camera || !world) return;
        const Camera::Ray ray = camera->ScreenPointToRay(input->PointerPosition());
        // Trigger colliders are sensors, not things on screen: the robot's pelvis sphere and
        // its hands' hit sensors enclose the slots, so a ray that saw them would never reach one.
        const std::optional<RaycastHit> hit = world->Raycast(
            ray.origin, ray.direction, std::numeric_limits<float>::infinity(), false);
        if (!hit || !hit->object || hit->object->CompareTag(kGround)) return;
        if (!InMenuEvent::singletone || !InMenuEvent::singletone->isInMenu) return;
        EnableObjectOnPart(*hit->object);
        partsFlick->SwitchLines();
    } catch (const MissingReference&) {
        // The release goes no further and nothing is said: a release in a partial
        // scene (tools, tests) is not a fault.
    }
}

}  // namespace rb
