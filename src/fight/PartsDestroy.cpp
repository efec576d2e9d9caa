/*
 * Runs two independent schedules off one timer summed from frame times, one per robot, each
 * dropping its next listed part when due. A dropped part is reparented and given a body. The first
 * enemy part also starts the barrel's two-step shrink, whose second step runs in a routine.
 */
#include "fight/PartsDestroy.hpp"

#include <cstddef>

#include "platform/animation/Tween.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Image.hpp"

namespace rb {
namespace {

// Part n falls once the timer passes n times these seconds: enemy part 3 after 6 s, player part 3
// after 12 s.
constexpr float kEnemyEvery = 2.0f;
constexpr float kPlayerEvery = 4.0f;
constexpr float kFillPerEnemyPart = 0.18f;

// Lets a part go: it leaves its robot for the main camera's object (the scene's root when
// there is no camera), keeping where it stands, and falls as a body of its own.
void Drop(Scene& scene, SceneObject* part) {
    if (!part) return;
    Camera* camera = Camera::Main(scene);
    part->SetParent(camera ? &camera->Owner() : nullptr, true);
    if (!part->GetComponent<Rigidbody>()) part->AddComponent<Rigidbody>();
}

// Testing for 1 first keeps number - 1 from turning negative and wrapping to a huge size_t.
bool Within(int number, std::size_t count) {
    return number >= 1 && static_cast<std::size_t>(number - 1) < count;
}

}  // namespace

void PartsDestroy::VisitFields(FieldVisitor& v) {
    v.Field("myBot", myBot);
    v.Field("enemy", enemy);
    v.Field("barrel", barrel, FieldRule{.required = true});
    v.Field("img", img, FieldRule{.required = true});
    v.Field("win", win, FieldRule{.required = true});
}

void PartsDestroy::OnFrame() {
    timer += static_cast<float>(GetScene().GetClock().DeltaTime());

    if (timer > kEnemyEvery * static_cast<float>(enemyN)) {
        // With five parts enemyN stops at 6, so `win` appears after 12 s; an empty list shows it
        // after 2 s.
        if (Within(enemyN, enemy.size())) {
            Drop(GetScene(), enemy[static_cast<std::size_t>(enemyN - 1)].Get());
            if (enemyN == 1) MetalBurrelUnlock();
            if (Image* image = img.Get())
                image->SetFillAmount(image->FillAmount() - kFillPerEnemyPart);
            ++enemyN;
        } else if (SceneObject* shown = win.Get()) {
            shown->SetActive(true);
        }
    }

    if (timer > kPlayerEvery * static_cast<float>(myBotN) && Within(myBotN, myBot.size())) {
        Drop(GetScene(), myBot[static_cast<std::size_t>(myBotN - 1)].Get());
        ++myBotN;
    }
}

void PartsDestroy::MetalBurrelUnlock() {
    SceneObject* b = barrel.Get();
    if (!b) return;
    Tween::ScaleTo(*b, Vec3{0.5f, 0.5f, 0.5f}, 0.5);
    StartRoutine(Br());
}

Routine PartsDestroy::Br() {
    co_await WaitSeconds(1.0);
    // The barrel is fetched again because it may be gone after the wait.
    if (SceneObject* b = barrel.Get()) Tween::ScaleTo(*b, Vec3{0.0f, 0.0f, 0.0f}, 0.5);
}

}  // namespace rb
