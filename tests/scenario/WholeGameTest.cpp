// A fresh install played by the scripted player for twelve levels with a fixed seed: where each
// level is fought, what each victory unlocks and what the store holds, level after level; then a
// second launch on its store. The run is long, so one test plays it once and checks it part by
// part (the test runner starts a process per test, which would play it again for each).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fight/LocationChange.hpp"
#include "flow/TutorLogic.hpp"
#include "flow/WinElements.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

using test::ShippedGame;

constexpr const char* kRows[] = {"AssemblyScreen/AssemblyCanvas/CardLine/ArmLine/Row",
                                 "AssemblyScreen/AssemblyCanvas/CardLine/LegLine/Row"};
constexpr int kLevels = 12;
// The seed of a run that meets both tower levels within twelve levels. Every change to the robots
// or the fight clips re-rolls the fights: seed 21 now loses too many levels to reach the second
// tower.
constexpr std::uint64_t kSeed = 29;

// One stored integer, or -1 when the key is absent.
int Stored(Prefs& prefs, const char* key) {
    return prefs.Has(key) ? prefs.ReadInt(key) : -1;
}

// What one level looked like, from its fight to the assembly screen after it.
struct Level {
    int level = 0;  // "LevelNumber" when the fight began
    std::string place;
    bool tower = false, pushButton = false;
    std::string result;
    std::vector<std::string> items;  // the unlock items the end screen shows
    bool get = false, next = false;
    std::map<std::string, int> after;    // counters once the end screen is up
    std::vector<std::string> unlocked;   // offer keys once back on the assembly screen
    std::vector<std::string> pressable;  // cards that can be pressed there
    int adsClosed = 0;
};

std::string ActiveLocation(Scene& scene) {
    std::string shown;
    for (const char* name : {"First", "Tower", "Second"})
        if (SceneObject* o = scene.FindObject(std::string("Arena/Locations/") + name);
            o && o->ActiveSelf())
            shown += (shown.empty() ? "" : "+") + std::string(name);
    return shown;
}

struct PlayedRun {
    test::TempDir dir;
    std::unique_ptr<ShippedGame> game;
    std::vector<Level> levels;
    std::vector<std::string> errors;
    std::vector<std::string> winItems, meterItems;
};

RuntimeOptions StoreIn(const test::TempDir& dir) {
    RuntimeOptions options = ShippedGame::InMemory();
    options.memoryStore = false;
    options.store = dir / "prefs.db";
    options.seed = kSeed;
    return options;
}

bool Has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

void Play(PlayedRun& r) {
    ShippedGame& g = *r.game;
    Scene& scene = g.GetScene();
    WinElements* end = scene.Find<WinElements>();
    LocationChange* places = scene.Find<LocationChange>();
    ASSERT_TRUE(end && places);
    for (const auto& item : end->winObjects) r.winItems.push_back(item->Tag());
    for (const auto& item : end->imageObjects) r.meterItems.push_back(item->Tag());
    g.game->Frame(Clock::kFixedStep);
    Bot::Phase was = Bot::Phase::Other;
    const double cap = g.Time() + kLevels * 200.0;
    while (g.Time() < cap) {
        g.Step();
        const Bot::Phase now = Bot::See(*g.game);
        if (now == was) continue;
        was = now;
        if (now == Bot::Phase::Fight) {
            if (r.levels.size() == kLevels) break;
            Level& l = r.levels.emplace_back();
            l.level = std::max(0, Stored(g.GetPrefs(), "LevelNumber"));
            l.place = ActiveLocation(scene);
            l.tower = places->isTowerLevel;
            l.pushButton = g.Object("JoystickCanv/PushBtn").ActiveInHierarchy();
        } else if (now == Bot::Phase::EndScreen && !r.levels.empty() &&
                   r.levels.back().result.empty()) {
            // The end screen as it first comes up (a dialog or an ad over it may hide it for
            // a while; the ad's close reaches the game a frame later).
            Level& l = r.levels.back();
            l.result = end->resultPanel->GetText();
            for (const auto* list : {&end->winObjects, &end->imageObjects})
                for (const auto& item : *list)
                    if (item->ActiveSelf()) l.items.push_back(item->Tag());
            l.get = end->_get->ActiveSelf();
            l.next = end->_next->ActiveSelf();
            for (const char* key : {"LevelNumber", "TempObject", "FillLevel"})
                l.after[key] = Stored(g.GetPrefs(), key);
        } else if (now == Bot::Phase::Assembly && !r.levels.empty()) {
            Level& l = r.levels.back();
            l.after["rewarded"] = Stored(g.GetPrefs(), "rewarded");
            l.adsClosed = g.bot->AdsClosed();
            for (const PrefEntry& e : g.GetPrefs().Entries())
                if (!e.value.IsInt() && e.value.AsString() == "true") l.unlocked.push_back(e.key);
            for (const char* row : kRows)
                for (SceneObject* card : g.Object(row).GetTransform().Children())
                    if (card->GetComponent<Button>()->IsInteractable())
                        l.pressable.push_back(card->Tag());
        }
    }
    r.errors = g.log.Texts(LogLevel::Error);
}

void PlaysWithoutAnErrorAndAdvancesOnlyOnVictories(PlayedRun& run) {
    const std::vector<Level>& levels = run.levels;
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels));
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    int wins = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        ASSERT_TRUE(l.result == "Victory" || l.result == "Failed") << "level " << l.level;
        const int advance = l.result == "Victory" ? 1 : 0;
        wins += advance;
        // A first level lost on a fresh store leaves the key absent, which reads as 0.
        EXPECT_EQ(std::max(l.after.at("LevelNumber"), 0), l.level + advance) << "level " << l.level;
        if (i + 1 < levels.size()) {
            EXPECT_EQ(levels[i + 1].level, l.level + advance);
        }
    }
    EXPECT_EQ(run.game->GetPrefs().ReadInt("LevelNumber"), wins);
    EXPECT_EQ(run.game->GetPrefs().ReadInt("SessionCount"), 1);
}

void FirstLocationThenTowersAtFiveAndTenAndTheSecondLocation(PlayedRun& run) {
    std::vector<int> towers;
    bool first[4] = {}, second = false;
    for (const Level& l : run.levels) {
        const bool tower = (l.level + 1) % 5 == 0;
        const std::string want = tower ? "Tower" : l.level <= 3 ? "First" : "Second";
        EXPECT_EQ(l.place, want) << "level " << l.level;
        EXPECT_EQ(l.tower, tower) << "level " << l.level;
        EXPECT_EQ(l.pushButton, tower) << "level " << l.level;
        if (tower && l.result == "Victory") towers.push_back(l.level + 1);
        if (l.level <= 3) first[l.level] = true;
        if (l.level > 4 && !tower) second = true;
    }
    EXPECT_EQ(towers, (std::vector<int>{5, 10})) << "both tower levels are played and won";
    EXPECT_TRUE(first[0] && first[1] && first[2] && first[3]);
    EXPECT_TRUE(second);
}

// Victories of the first levels offer their own part; later ones fill the meter, which unlocks
// a meter item every third showing. The bot takes each offer through the get button.
void UnlocksGoByLevelThenByTheMeter(PlayedRun& run) {
    const std::vector<std::string>& byLevel = run.winItems;
    const std::vector<std::string>& meter = run.meterItems;
    ASSERT_FALSE(byLevel.empty());
    ASSERT_GE(meter.size(), 8u);
    int showings = 0, fills = 0;
    bool sawMeter = false, sawFill = false;
    for (const Level& l : run.levels) {
        if (l.result != "Victory") {
            EXPECT_TRUE(l.items.empty() && !l.get && l.next) << "level " << l.level;
            continue;
        }
        // A tower victory counts the level before the victory screen reads it.
        const int read = l.level + ((l.level + 1) % 5 == 0 ? 1 : 0);
        if (read < static_cast<int>(byLevel.size())) {
            EXPECT_EQ(l.items, std::vector<std::string>{byLevel[read]}) << "level " << l.level;
            EXPECT_TRUE(l.get && !l.next) << "level " << l.level;
            EXPECT_EQ(l.after.at("TempObject"), -1) << "no meter yet";
            EXPECT_TRUE(Has(l.unlocked, byLevel[read])) << byLevel[read];
            EXPECT_TRUE(Has(l.pressable, byLevel[read])) << "its card can be pressed next time";
            continue;
        }
        sawMeter = true;
        const bool fills_now = showings % 3 == 2;
        EXPECT_EQ(l.items, std::vector<std::string>{meter[fills]}) << "level " << l.level;
        ++showings;
        fills += fills_now ? 1 : 0;
        EXPECT_EQ(l.after.at("FillLevel"), showings) << "level " << l.level;
        EXPECT_EQ(l.after.at("TempObject"), fills) << "level " << l.level;
        EXPECT_EQ(l.get, fills_now) << "level " << l.level;
        EXPECT_EQ(l.next, !fills_now) << "level " << l.level;
        if (fills_now) {
            sawFill = true;
            EXPECT_TRUE(Has(l.unlocked, meter[fills - 1])) << meter[fills - 1];
            EXPECT_TRUE(Has(l.pressable, meter[fills - 1])) << meter[fills - 1];
        }
    }
    EXPECT_TRUE(sawMeter && sawFill) << "the run reaches a full meter";
}

void EveryClosedAdIsCounted(PlayedRun& run) {
    bool any = false;
    for (const Level& l : run.levels) {
        EXPECT_EQ(l.after.at("rewarded"), l.adsClosed > 0 ? l.adsClosed : -1)
            << "level " << l.level;
        any = any || l.adsClosed > 0;
    }
    EXPECT_TRUE(any);
}

// The same store opened again: one more session, the progress and the unlocks kept.
void ASecondLaunchOnTheSameStoreGoesOn(PlayedRun& run) {
    ASSERT_FALSE(run.levels.empty());
    const std::vector<PrefEntry> before = run.game->GetPrefs().Entries();
    const Level& last = run.levels.back();
    run.game.reset();

    ShippedGame again(StoreIn(run.dir), kSeed);
    ASSERT_TRUE(again.PlayUntil(Bot::Phase::Assembly, 5));
    Prefs& prefs = again.GetPrefs();
    EXPECT_EQ(prefs.ReadInt("SessionCount"), 2);
    for (const PrefEntry& e : before)
        if (e.key != "SessionCount") {
            EXPECT_EQ(prefs.ReadString(e.key), e.value.AsString()) << e.key;
        }
    for (TutorLogic* tutor : again.GetScene().FindAllIncludingInactive<TutorLogic>())
        EXPECT_FALSE(tutor->tutorial->ActiveInHierarchy()) << "the tutorial was done before";
    std::vector<std::string> pressable;
    for (const char* row : kRows)
        for (SceneObject* card : again.Object(row).GetTransform().Children())
            if (card->GetComponent<Button>()->IsInteractable()) pressable.push_back(card->Tag());
    EXPECT_EQ(pressable, last.pressable) << "the cards unlocked before are pressable again";
    ASSERT_TRUE(again.PlayUntil(Bot::Phase::Fight, 10));
    const int level = prefs.ReadInt("LevelNumber");
    EXPECT_EQ(ActiveLocation(again.GetScene()), (level + 1) % 5 == 0 ? "Tower" : "Second");
    EXPECT_TRUE(again.log.Texts(LogLevel::Error).empty());
}

}  // namespace

TEST(FreshInstall, TwelveLevelsThenASecondLaunch) {
    PlayedRun run;
    run.game = std::make_unique<ShippedGame>(StoreIn(run.dir), kSeed);
    Play(run);
    ASSERT_FALSE(HasFatalFailure());
    for (auto [what, check] : {
             std::pair{"counting", &PlaysWithoutAnErrorAndAdvancesOnlyOnVictories},
             std::pair{"locations", &FirstLocationThenTowersAtFiveAndTenAndTheSecondLocation},
             std::pair{"unlocks", &UnlocksGoByLevelThenByTheMeter},
             std::pair{"ads", &EveryClosedAdIsCounted},
             std::pair{"second launch", &ASecondLaunchOnTheSameStoreGoesOn},
         }) {
        SCOPED_TRACE(what);
        check(run);
    }
}

}  // namespace rb
