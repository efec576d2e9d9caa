#include "app/cli/LevelTable.hpp"

#include <algorithm>
#include <cstdio>

#include "fight/PartDestroy.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/WinElements.hpp"
#include "game/GameRuntime.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/ui/Text.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

// A level without an end screen after this much game time is cut off.
constexpr double kLevelCap = 300.0;
// Frames allowed from the end screen back to the assembly screen.
constexpr int kLeavingFrames = 400;

// "Kind" names of the fitted parts under a robot's slots.
std::string Loadout(Scene& scene, const std::string& robot) {
    std::string out;
    for (const char* slot : {"/Body/Balance/Pelvis/Spine/UpperArm.R/LowerArm.R/Hand.R/ArmSlot.R",
                             "/Body/Balance/Pelvis/Thigh.R/Shin.R/LegSlot.R"}) {
        SceneObject* s = scene.FindObject(robot + slot);
        std::string kind = "-";
        if (s)
            for (SceneObject* v : s->GetTransform().Children())
                if (v->ActiveSelf()) kind = v->Tag();
        out += (out.empty() ? "" : "+") + kind;
    }
    return out;
}

std::string Location(Scene& scene) {
    for (const char* name : {"First", "Tower", "Second"}) {
        SceneObject* o = scene.FindObject(std::string("Arena/Locations/") + name);
        if (o && o->ActiveSelf()) return name;
    }
    return "?";
}

int ReadLevel(GameRuntime& game) {
    return game.GetPrefs().Has(StoreKeys::kLevelNumber)
               ? game.GetPrefs().ReadInt(StoreKeys::kLevelNumber)
               : 0;
}

// What the end screen shows: its caption, the item on offer and the buttons.
std::string EndScreenShown(Scene& scene) {
    WinElements* end = nullptr;
    for (WinElements* w : scene.FindAllIncludingInactive<WinElements>())
        if (w->Owner().ActiveInHierarchy()) end = w;
    if (!end) return "-";
    std::string shown = end->resultPanel ? end->resultPanel->GetText() : "?";
    auto addItems = [&](const std::vector<Ref<SceneObject>>& items) {
        for (const Ref<SceneObject>& item : items)
            if (item && item->ActiveSelf()) shown += ":" + item->Tag();
    };
    addItems(end->winObjects);
    addItems(end->imageObjects);
    if (end->_get && end->_get->ActiveSelf()) shown += "+get";
    if (end->_next && end->_next->ActiveSelf()) shown += "+next";
    return shown;
}

// Keys holding "true": the offers unlocked so far.
std::vector<std::string> Unlocked(GameRuntime& game) {
    std::vector<std::string> keys;
    for (const PrefEntry& e : game.GetPrefs().Entries())
        if (!e.value.IsInt() && e.value.AsString() == "true") keys.push_back(e.key);
    return keys;
}

}  // namespace

LevelTable::LevelTable(GameRuntime& game, std::function<std::size_t()> events)
    : game_(game), events_(std::move(events)) {}

void LevelTable::Begin() {
    Scene& scene = game_.GetScene();
    for (PartDestroy* s : scene.FindAllIncludingInactive<PartDestroy>())
        s->OnEnemyTakeDamage.Subscribe([this] { ++hitsOnEnemy_; });
    for (PlayerDamageEvent* s : scene.FindAllIncludingInactive<PlayerDamageEvent>())
        s->OnPlayerTakeDamage.Subscribe([this] { ++hitsOnPlayer_; });
    referee_ = scene.Find<RobotsDeath>();
    std::printf("%-5s %-7s %-15s %-15s %-7s %8s %5s %5s %6s %-22s %-9s %3s %6s\n", "level", "place",
                "player", "enemy", "result", "time", "hits", "taken", "broken", "end screen",
                "unlocked", "ads", "events");
    StartLevel();
}

void LevelTable::StartLevel() {
    level_ = ReadLevel(game_);
    start_ = game_.GetScene().GetClock().Time();
    fought_ = ended_ = timedOut_ = false;
    leaving_ = 0;
    place_ = mine_ = theirs_ = "";
    endScreen_ = "-";
    broken_ = 0;
    hitsOnEnemy_ = hitsOnPlayer_ = ads_ = 0;
    unlockedBefore_ = Unlocked(game_);
}

void LevelTable::AfterFrame() {
    Scene& scene = game_.GetScene();
    // Every test ad that comes up counts once, rewarded or interstitial.
    TestAdNetwork* ads = game_.GetServices().LocalAds();
    const bool adUp = ads && ads->ShowingAd();
    if (adUp && !adUp_) ++ads_;
    adUp_ = adUp;
    phase_ = Bot::See(game_);
    if (!ended_ && !timedOut_) {
        // Pieces broken off this fight live until the end screen destroys them.
        if (referee_) broken_ = std::max(broken_, referee_->partDeactivate.size());
        if (phase_ == Bot::Phase::Fight && !fought_) {
            fought_ = true;
            place_ = Location(scene);
            mine_ = Loadout(scene, "PlayerRobot");
            theirs_ = Loadout(scene, "EnemyRobot");
        }
        if (fought_ && phase_ == Bot::Phase::EndScreen) {
            ended_ = true;
            endScreen_ = EndScreenShown(scene);
        } else if (scene.GetClock().Time() - start_ >= kLevelCap) {
            timedOut_ = true;
        }
        if (ended_ || timedOut_) {
            time_ = scene.GetClock().Time() - start_;
            // The end screen's caption is the result the player sees; a level number stored
            // at its largest value cannot advance, so it cannot tell a victory.
            won_ = endScreen_.starts_with("Victory") ||
                   (!endScreen_.starts_with("Failed") && ReadLevel(game_) > level_);
        }
        return;
    }
    // Through the end screen back to the assembly.
    if (phase_ == Bot::Phase::Assembly || ++leaving_ >= kLeavingFrames) {
        PrintRow();
        StartLevel();
    }
}

void LevelTable::PrintRow() {
    const char* result = !fought_ ? "nofight" : !ended_ ? "timeout" : (won_ ? "win" : "lose");
    std::string unlocked;
    for (const std::string& key : Unlocked(game_))
        if (std::find(unlockedBefore_.begin(), unlockedBefore_.end(), key) == unlockedBefore_.end())
            unlocked += (unlocked.empty() ? "" : ",") + key;
    if (unlocked.empty()) unlocked = "-";
    // The level as the player sees it: "LevelNumber" counts the levels won before it.
    std::printf("%-5lld %-7s %-15s %-15s %-7s %7.1fs %5d %5d %6zu %-22s %-9s %3d %6zu\n",
                static_cast<long long>(level_ + 1), place_.c_str(), mine_.c_str(), theirs_.c_str(),
                result, time_, hitsOnEnemy_, hitsOnPlayer_, broken_, endScreen_.c_str(),
                unlocked.c_str(), ads_, events_ ? events_() : std::size_t{0});
    std::fflush(stdout);
    ++rows_;
}

}  // namespace rb
