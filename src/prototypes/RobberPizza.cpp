#include "prototypes/RobberPizza.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"

namespace rb {
namespace {

Vec3 Lerp(Vec3 from, Vec3 to, float t) {
    return from + (to - from) * Clamp(t, 0.0f, 1.0f);
}

}  // namespace

void RobberPizza::VisitFields(FieldVisitor& v) {
    v.Field("pizza", pizza, FieldRule{.required = true});
    v.Field("pizza2", pizza2, FieldRule{.required = true});
    v.Field("camPlace", camPlace, FieldRule{.required = true});
    v.Field("rbs", rbs, FieldRule{.noNullElements = true});
    v.Field("anim", anim, FieldRule{.required = true});
    v.Field("robber", robber, FieldRule{.required = true});
}

void RobberPizza::OnStart() {
    for (const Ref<Rigidbody>& body : rbs)
        if (Rigidbody* b = body.Get()) b->SetKinematic(true);
    if (Camera* camera = Camera::Main(GetScene()))
        firstCamPlace = camera->GetTransform().Position();
}

void RobberPizza::OnFrame() {
    Scene& scene = GetScene();
    const float dt = static_cast<float>(scene.GetClock().DeltaTime());

    // A press sends the camera back, the next one brings it to camPlace again, and every
    // later one restarts the wait before it moves.
    if (scene.System<Input>().PointerPressed()) {
        if (isCameraSwap) {
            cameraBack = true;
            isCameraSwap = false;
            camTimer = 0;
        } else if (cameraBack) {
            camTimer = 0;
        } else {
            isCameraSwap = true;
        }
    }

    counter2 += dt;  // seconds since the robber set off

    Camera* camera = Camera::Main(scene);
    if (isWalk) {
        // Walking, and after the first second the pizza flies.
        GetTransform().SetPosition(GetTransform().Position() +
                                   GetTransform().Forward() * (dt / 2.5f));
        if (counter2 > 1) {
            Transform& flying = pizza->GetTransform();
            const Transform& goal = pizza2->GetTransform();
            flying.SetPosition(Lerp(flying.Position(), goal.Position(), counter));
            flying.SetRotation(
                Quat::Slerp(flying.Rotation(), goal.Rotation(), Clamp(counter, 0.0f, 1.0f)));
            counter += dt / 10;
        }
        if (!isCameraSwap) return;
    } else if (!isCameraSwap) {
        // Fallen: a second after the robber stopped (or after the last press), the camera
        // heads to camPlace.
        camTimer += dt;
        if (camTimer > 1) {
            if (camera)
                camera->GetTransform().SetPosition(Lerp(camera->GetTransform().Position(),
                                                        camPlace->GetTransform().Position(),
                                                        dt * 3));
            if (!isAnim) {
                robber->SetEnabled(true);
                isAnim = true;
            }
        }
        return;
    }

    // Heading back to the first place (the back trip's clock never restarts).
    counter3 += dt;
    if (counter3 > 1 && camera)
        camera->GetTransform().SetPosition(
            Lerp(camera->GetTransform().Position(), firstCamPlace, dt * 3));
}

void RobberPizza::OnTriggerEnter(Collider& other) {
    if (!other.Owner().CompareTag("Pizza")) return;
    for (const Ref<Rigidbody>& body : rbs) {
        Rigidbody* b = body.Get();
        if (!b) continue;
        b->SetKinematic(false);
        b->AddForce({-100, 0, 0}, ForceMode::Force);
    }
    anim->SetEnabled(false);
    isWalk = false;
}

}  // namespace rb
