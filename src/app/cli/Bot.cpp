#include "app/cli/Bot.hpp"

#include <cmath>

#include "game/GameRuntime.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb {
namespace {

constexpr const char* kAssembly = "CustomizebleCanvas/Line";
constexpr const char* kHud = "JoystickCanv/Joystick";
constexpr const char* kNext = "VictoryScreen/Next";
constexpr const char* kPlayerPelvis = "PlayerRobot/Body/Balance/Pelvis";
constexpr const char* kEnemyPelvis = "EnemyRobot/Body/Balance/Pelvis";
// Frames between two presses, so each press is its own down and up.
constexpr int kPressGap = 5;
// Closer than this along the fighting line the bot stops walking and trades punches.
constexpr float kReach = 1.3f;

}  // namespace

Bot::Bot(GameRuntime& game, std::uint64_t seed) : game_(game), rng_(seed * 2654435761u + 1) {}

SceneObject* Bot::Shown(const char* path) const {
    SceneObject* o = game_.GetScene().FindObject(path);
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

void Bot::Tap(SceneObject& element) {
    RectLayout* rect = element.GetComponent<RectLayout>();
    if (!rect) return;
    const Vec2 p = rect->ScreenRect().Center();
    Input& input = game_.GetInput();
    input.PointerDown(p.x, p.y);
    input.PointerUp(p.x, p.y);
    wait_ = kPressGap;
}

void Bot::Step() {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (Shown(kNext)) {
        phase_ = Phase::EndScreen;
        EndScreen();
    } else if (Shown(kHud)) {
        phase_ = Phase::Fight;
        Fight();
    } else if (Shown(kAssembly)) {
        phase_ = Phase::Assembly;
        Assemble();
    } else {
        phase_ = Phase::Other;
        if (held_) {
            game_.GetInput().PointerUp(0, 0);
            held_ = false;
        }
    }
}

void Bot::Assemble() {
    // A random card of those shown: an arm first, then a leg.
    SceneObject* line = Shown(kAssembly);
    std::vector<SceneObject*> cards;
    for (SceneObject* c : line->GetTransform().Children())
        if (c->ActiveInHierarchy()) cards.push_back(c);
    if (cards.empty()) return;
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    Tap(*cards[(rng_ >> 33) % cards.size()]);
}

void Bot::Fight() {
    Scene& scene = game_.GetScene();
    SceneObject* me = scene.FindObject(kPlayerPelvis);
    SceneObject* foe = scene.FindObject(kEnemyPelvis);
    SceneObject* stick = Shown(kHud);
    if (!me || !foe || !stick) return;
    RectLayout* rect = stick->GetComponent<RectLayout>();
    if (!rect) return;
    const UiRect r = rect->ScreenRect();
    const Vec2 c = r.Center();
    const float d = foe->GetTransform().Position().z - me->GetTransform().Position().z;
    Input& input = game_.GetInput();
    if (!held_) {
        input.PointerDown(c.x, c.y);
        held_ = true;
    }
    if (std::fabs(d) > kReach) {
        // The stick pushed left drives towards +z.
        const float dx = (d > 0 ? -0.5f : 0.5f) * r.width;
        input.PointerMove(c.x + dx, c.y);
    } else {
        // In reach: a short release (guard) now and then, else keep the stick centred to punch.
        rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
        if ((rng_ >> 33) % 8 == 0) {
            input.PointerUp(c.x, c.y);
            held_ = false;
            wait_ = 2;
        } else {
            input.PointerMove(c.x, c.y - 0.3f * r.height);
        }
    }
}

void Bot::EndScreen() {
    if (held_) {
        game_.GetInput().PointerUp(0, 0);
        held_ = false;
        return;
    }
    if (SceneObject* next = Shown(kNext)) Tap(*next);
}

}  // namespace rb
