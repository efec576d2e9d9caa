#include "game/Bot.hpp"

#include <cmath>
#include <string_view>
#include <utility>

#include "game/GameRuntime.hpp"
#include "game/ScenePaths.hpp"
#include "game/ScreenSight.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb {
namespace {

using namespace scene_paths;
// The buttons that close what the services put over the game: the test ad, the consent dialog
// and the rating dialog.
constexpr const char* kDismiss[] = {"Close", "Accept", "Not now"};
// Frames a person takes to look before the next touch.
constexpr int kPressGap = 5;
// Frames of a card's drag onto the robot.
constexpr int kDragFrames = 15;
// Closer than this along the fighting line the bot stops walking and trades punches.
constexpr float kReach = 1.3f;
// The tower's rhythm: frames the stick is leaned, then frames around the tap of the push button.
constexpr int kLeanFrames = 24;
constexpr int kShoveGap = 3;
// Frames of trading punches without the enemy's bar going down after which the bot takes the
// fight for stuck (one robot riding on the other, or both locked with no fist landing), and the
// frames it then pulls the stick away for, about a step and a half back. After 3.4 s rather than
// 4 s: fewer fights stall past a minute with one robot riding on the other.
constexpr int kStuckFrames = 170;
constexpr int kStepBackFrames = 12;
const std::string kNone;

}  // namespace

Bot::Bot(GameRuntime& game, std::uint64_t seed)
    : game_(game), finger_(game.GetInput()), rng_(seed * 2654435761u + 1) {}

SceneObject* Bot::Shown(const char* path) const {
    SceneObject* o = game_.GetScene().FindObject(path);
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

void Bot::Tap(SceneObject& element) {
    const std::optional<UiRect> rect = sight::RectOf(&element);
    if (!rect) return;
    finger_.Tap(rect->Center());
    finger_.Rest(kPressGap);
}

Bot::Phase Bot::See(GameRuntime& game) {
    if (sight::CoverUp(game.GetInput())) return Phase::Other;
    Scene& scene = game.GetScene();
    auto shown = [&scene](const char* path) {
        SceneObject* o = scene.FindObject(path);
        return o && o->ActiveInHierarchy();
    };
    if (shown(kNext) || shown(kGet)) return Phase::EndScreen;
    if (shown(kStick)) return Phase::Fight;
    if (shown(kArmRow) || shown(kLegRow)) return Phase::Assembly;
    return Phase::Other;
}

std::uint32_t Bot::Draw() {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(rng_ >> 33);
}

void Bot::Step() {
    phase_ = See(game_);
    if (phase_ != Phase::EndScreen) {
        onEndScreen_ = false;
        getTries_ = 0;
    }
    // A gesture under way goes on; out of focus nobody plays: the game stands still until the
    // focus comes back.
    if (!finger_.Busy() && game_.GetInput().HasFocus()) {
        if (sight::CoverUp(game_.GetInput())) {
            Dismiss();
        } else {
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
                    finger_.Lift();
                    break;
            }
        }
    }
    finger_.Step();
}

void Bot::Dismiss() {
    // A finger resting on the stick when the ad came up is lifted first.
    if (finger_.Touching()) {
        finger_.Lift();
        return;
    }
    const Input& input = game_.GetInput();
    for (const std::string_view caption : kDismiss) {
        if (std::optional<UiRect> control = sight::CoverControl(input, caption)) {
            finger_.Tap(control->Center());
            finger_.Rest(kPressGap);
            if (caption == kDismiss[0]) ++adsClosed_;
            return;
        }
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
    finger_.Lift();
    // An unlocked card of the row shown: an arm first, then a leg.
    const bool arms = Shown(kArmRow) != nullptr;
    SceneObject* line = arms ? Shown(kArmRow) : Shown(kLegRow);
    Scene& scene = game_.GetScene();
    std::vector<SceneObject*> cards;
    for (SceneObject* c : line->GetTransform().Children())
        if (sight::Pressable(scene, c)) cards.push_back(c);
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
    // Half the time the card is dragged onto one of the robot's slots of its group and let go
    // there, as the tutorial shows; else it is tapped.
    const Vec2 from = sight::RectOf(card)->Center();
    if (Draw() % 2 == 0) {
        const std::size_t side = Draw() % 2;
        const char* slotPath = arms ? kArmSlots[side] : kLegSlots[side];
        if (SceneObject* slot = scene.FindObject(slotPath)) {
            const std::vector<Vec2> over = sight::PointsOver(scene, *slot);
            if (!over.empty()) {
                finger_.Drag(from, over.front(), kDragFrames);
                finger_.Rest(kPressGap);
                ++drags_;
                return;
            }
        }
    }
    finger_.Tap(from);
    finger_.Rest(kPressGap);
    ++taps_;
}

void Bot::Fight() {
    Scene& scene = game_.GetScene();
    SceneObject* me = scene.FindObject(kPlayerPelvis);
    SceneObject* foe = scene.FindObject(kEnemyPelvis);
    const std::optional<UiRect> stick = sight::RectOf(Shown(kStick));
    if (!me || !foe || !stick) return;
    const Vec2 c = stick->Center();
    const float d = foe->GetTransform().Position().z - me->GetTransform().Position().z;
    if (Shown(kPushButton)) {
        Push(*stick, d);
        return;
    }
    // A person watches the enemy's bar: when three and a half seconds of the fight have not moved
    // it, the thumb pulls back for a moment and leans in again, so the robots come apart and meet
    // anew.
    if (StuckStepsBack(*stick, d)) return;
    // Now and then the bot lets go for half a second: the robot guards while nobody touches it.
    if (finger_.Touching() && Draw() % 150 == 0) {
        finger_.Lift();
        finger_.Rest(24);
        return;
    }
    if (!finger_.Touching()) finger_.Press(c);
    // The stick always leans towards the enemy (left drives towards +z): a centred stick would
    // keep the guard up and no punch would count. Far away it leans fully, in reach a little.
    const float lean = std::fabs(d) > kReach ? 0.5f : 0.2f;
    finger_.SlideTo({c.x + (d > 0 ? -lean : lean) * stick->width, c.y});
}

bool Bot::StuckStepsBack(const UiRect& stick, float d) {
    SceneObject* bar = Shown(kEnemyBar);
    const Image* image = bar ? bar->GetComponent<Image>() : nullptr;
    if (!image) return false;
    const float fill = image->FillAmount();
    if (fill != enemyBar_) {
        enemyBar_ = fill;
        framesWithoutHit_ = 0;
        return false;
    }
    if (++framesWithoutHit_ <= kStuckFrames) return false;
    framesWithoutHit_ = 0;
    const Vec2 c = stick.Center();
    if (!finger_.Touching()) finger_.Press(c);
    finger_.SlideTo({c.x + (d > 0 ? 0.5f : -0.5f) * stick.width, c.y});
    finger_.Rest(kStepBackFrames);
    return true;
}

void Bot::Push(const UiRect& stick, float d) {
    // Nobody is hurt here: the only way to win is to shove the enemy into the tower's zone. One
    // thumb leans the stick towards it for half a second, lets go and taps the push button, and
    // again, as a person with one thumb plays it.
    SceneObject* button = Shown(kPushButton);
    const std::optional<UiRect> rect = sight::RectOf(button);
    const Vec2 c = stick.Center();
    if (!finger_.Touching()) finger_.Press(c);
    finger_.SlideTo({c.x + (d > 0 ? -0.5f : 0.5f) * stick.width, c.y});
    finger_.Rest(kLeanFrames);
    finger_.Lift();
    if (!rect) return;
    finger_.Rest(kShoveGap);
    finger_.Tap(rect->Center(), kShoveGap);
    finger_.Rest(kShoveGap);
}

void Bot::EndScreen() {
    if (finger_.Touching()) {
        finger_.Lift();
        return;
    }
    Scene& scene = game_.GetScene();
    if (!onEndScreen_) {
        onEndScreen_ = true;
        getTries_ = 0;
    }
    // The offered item is taken through the get button once an ad is ready. A get press that
    // brought no ad up (the display failed) is not repeated: the player declines with "no
    // thanks" as soon as it appears, as when no ad comes; else next.
    if (SceneObject* get = Shown(kGet)) {
        if (getTries_ == 0 && sight::Pressable(scene, get)) {
            ++getTries_;
            Tap(*get);
        } else if (SceneObject* noThanks = Shown(kNoThanks);
                   noThanks && sight::Pressable(scene, noThanks)) {
            Tap(*noThanks);
        }
        return;
    }
    if (SceneObject* next = Shown(kNext)) Tap(*next);
}

}  // namespace rb
