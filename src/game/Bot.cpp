#include "game/Bot.hpp"

#include <cmath>

#include "game/GameRuntime.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb {
namespace {

// The card rows of the assembly screen: arms first, then the legs.
constexpr const char* kArmRow = "AssemblyScreen/AssemblyCanvas/CardLine/ArmLine/Row";
constexpr const char* kLegRow = "AssemblyScreen/AssemblyCanvas/CardLine/LegLine/Row";
constexpr const char* kHud = "JoystickCanv/Joystick";
// Shown only on a tower level, where the robots push instead of punching.
constexpr const char* kPushButton = "JoystickCanv/PushBtn";
constexpr const char* kNext = "VictoryScreen/Next";
constexpr const char* kGet = "VictoryScreen/Get";
constexpr const char* kNoThanks = "VictoryScreen/NoThanks";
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
    // A test ad on screen: the player watches it and closes it.
    if (TestAdNetwork* ads = game_.GetServices().LocalAds(); ads && ads->ShowingAd()) {
        phase_ = Phase::Other;
        ads->CloseTestAd();
        ++adsClosed_;
        wait_ = kPressGap;
        return;
    }
    if (Shown(kNext) || Shown(kGet)) {
        phase_ = Phase::EndScreen;
        EndScreen();
    } else if (Shown(kHud)) {
        phase_ = Phase::Fight;
        Fight();
    } else if (Shown(kArmRow) || Shown(kLegRow)) {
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
    // A random card of those the player may pick: an arm first, then a leg.
    SceneObject* line = Shown(kArmRow);
    if (!line) line = Shown(kLegRow);
    std::vector<SceneObject*> cards;
    for (SceneObject* c : line->GetTransform().Children()) {
        Button* button = c->GetComponent<Button>();
        if (c->ActiveInHierarchy() && button && button->IsInteractable()) cards.push_back(c);
    }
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
    if (Shown(kPushButton)) {
        Push(input, r, d);
        return;
    }
    // Now and then the bot lets go for half a second: the robot guards while nobody touches it.
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    if (held_ && (rng_ >> 33) % 150 == 0) {
        input.PointerUp(c.x, c.y);
        held_ = false;
        wait_ = 25;
        return;
    }
    if (!held_) {
        input.PointerDown(c.x, c.y);
        held_ = true;
    }
    // The stick always leans towards the enemy (left drives towards +z): a centred stick would
    // keep the guard up and no punch would count. Far away it leans fully, in reach a little.
    const float lean = std::fabs(d) > kReach ? 0.5f : 0.2f;
    input.PointerMove(c.x + (d > 0 ? -lean : lean) * r.width, c.y);
}

void Bot::Push(Input& input, const UiRect& stick, float d) {
    // Nobody is hurt here: the only way to win is to shove the enemy into the tower's zone, so
    // the stick stays fully over towards it and is never let go (a released stick stops the
    // drive and the enemy's push wins).
    const Vec2 c = stick.Center();
    if (!held_) {
        input.PointerDown(c.x, c.y);
        held_ = true;
    }
    input.PointerMove(c.x + (d > 0 ? -0.5f : 0.5f) * stick.width, c.y);
}

void Bot::EndScreen() {
    if (held_) {
        game_.GetInput().PointerUp(0, 0);
        held_ = false;
        return;
    }
    // The offered item is taken through the get button once an ad is ready; when no ad comes,
    // the player declines with "no thanks" as soon as it appears; else next.
    if (SceneObject* get = Shown(kGet)) {
        Button* button = get->GetComponent<Button>();
        if (button && button->IsInteractable())
            Tap(*get);
        else if (SceneObject* noThanks = Shown(kNoThanks))
            Tap(*noThanks);
        return;
    }
    if (SceneObject* next = Shown(kNext)) Tap(*next);
}

}  // namespace rb
