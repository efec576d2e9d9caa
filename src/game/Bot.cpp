#include "game/Bot.hpp"

#include <cmath>
#include <utility>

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
const std::string kNone;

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

Bot::Phase Bot::See(GameRuntime& game) {
    if (TestAdNetwork* ads = game.GetServices().LocalAds(); ads && ads->ShowingAd())
        return Phase::Other;
    Scene& scene = game.GetScene();
    auto shown = [&scene](const char* path) {
        SceneObject* o = scene.FindObject(path);
        return o && o->ActiveInHierarchy();
    };
    if (shown(kNext) || shown(kGet)) return Phase::EndScreen;
    if (shown(kHud)) return Phase::Fight;
    if (shown(kArmRow) || shown(kLegRow)) return Phase::Assembly;
    return Phase::Other;
}

std::uint32_t Bot::Draw() {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(rng_ >> 33);
}

void Bot::Step() {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // Out of focus nobody plays: the game stands still until the focus comes back.
    if (!game_.GetInput().HasFocus()) return;
    // A test ad on screen: the player watches it and closes it.
    if (TestAdNetwork* ads = game_.GetServices().LocalAds(); ads && ads->ShowingAd()) {
        phase_ = Phase::Other;
        ads->CloseTestAd();
        ++adsClosed_;
        wait_ = kPressGap;
        return;
    }
    phase_ = See(game_);
    switch (phase_) {
        case Phase::EndScreen:
            EndScreen();
            break;
        case Phase::Fight:
            // The loadout just fitted is the one the next level must differ from.
            if (!arm_.empty() || !leg_.empty()) {
                lastArm_ = std::exchange(arm_, {});
                lastLeg_ = std::exchange(leg_, {});
            }
            Fight();
            break;
        case Phase::Assembly:
            Assemble();
            break;
        case Phase::Other:
            if (held_) {
                game_.GetInput().PointerUp(0, 0);
                held_ = false;
            }
            break;
    }
}

SceneObject* Bot::Pick(const std::vector<SceneObject*>& cards, const std::string& avoid) {
    std::vector<SceneObject*> choice;
    for (SceneObject* c : cards)
        if (c->Tag() != avoid) choice.push_back(c);
    if (choice.empty()) choice = cards;
    return choice[Draw() % choice.size()];
}

void Bot::Assemble() {
    // An unlocked card of the row shown: an arm first, then a leg.
    const bool arms = Shown(kArmRow) != nullptr;
    SceneObject* line = arms ? Shown(kArmRow) : Shown(kLegRow);
    std::vector<SceneObject*> cards;
    for (SceneObject* c : line->GetTransform().Children()) {
        Button* button = c->GetComponent<Button>();
        if (c->ActiveInHierarchy() && button && button->IsInteractable()) cards.push_back(c);
    }
    if (cards.empty()) return;
    std::string& chosen = arms ? arm_ : leg_;
    SceneObject* card = nullptr;
    // A press the row has not taken yet is repeated on the same card.
    for (SceneObject* c : cards)
        if (!chosen.empty() && c->Tag() == chosen) card = c;
    if (!card) {
        // A loadout unlike the last level's: another arm when there is one, else another leg.
        const std::string& avoid = arms ? lastArm_ : (arm_ == lastArm_ ? lastLeg_ : kNone);
        card = Pick(cards, avoid);
        chosen = card->Tag();
    }
    Tap(*card);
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
    if (held_ && Draw() % 150 == 0) {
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
