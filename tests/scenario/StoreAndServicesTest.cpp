// The shipped game meeting stores that are already far along or damaged, an ad network that
// never fills and a phone that takes the focus away in the middle of a fight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/WinElements.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/EventLogReader.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

using test::ShippedGame;

PrefEntry Int(const char* key, int value) {
    return {key, PrefValue::Int(value)};
}
PrefEntry Unlocked(const char* key) {
    return {key, PrefValue::String("true")};
}

// Plays until a victory's end screen is up (a lost level is played again); false if none
// comes within the attempts.
bool PlayToAVictory(ShippedGame& g, int attempts) {
    WinElements* end = g.GetScene().Find<WinElements>();
    for (int i = 0; i < attempts; ++i) {
        if (!g.PlayUntil(Bot::Phase::Fight, 20) || !g.PlayUntil(Bot::Phase::EndScreen, 200))
            return false;
        if (end->resultPanel->GetText() == "Victory") return true;
        if (!g.PlayUntil(Bot::Phase::Assembly, 20)) return false;
    }
    return false;
}

std::vector<std::string> ItemsShown(const WinElements& end) {
    std::vector<std::string> shown;
    for (const auto* list : {&end.winObjects, &end.imageObjects})
        for (const auto& item : *list)
            if (item->ActiveSelf()) shown.push_back(item->Tag());
    return shown;
}

// Stores of a player well into the game: the meter about to fill, and everything unlocked.
TEST(SeededStore, AVictoryInTheMeterAndTheAllUnlockedPhases) {
    struct Case {
        const char* what;
        int tempObject, fillLevel;
        bool fills, allUnlocked;
    } const cases[] = {
        {"the third meter showing fills it", 3, 2, true, false},
        {"a first meter showing", 5, 15, false, false},
        {"all meter items unlocked", 8, 24, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuntimeOptions options = ShippedGame::InMemory();
        options.startingStore = {Int("LevelNumber", 6),
                                 Int("TempObject", c.tempObject),
                                 Int("FillLevel", c.fillLevel),
                                 Int("Tutor", 1),
                                 Unlocked("Hammer"),
                                 Unlocked("Spring"),
                                 Unlocked("Sabel"),
                                 Unlocked("Rolic")};
        ShippedGame g(options);
        ASSERT_TRUE(PlayToAVictory(g, 3));
        const WinElements& end = *g.GetScene().Find<WinElements>();
        Prefs& prefs = g.GetPrefs();
        EXPECT_EQ(prefs.ReadInt("LevelNumber"), 7);
        if (c.allUnlocked) {
            EXPECT_TRUE(ItemsShown(end).empty());
            EXPECT_TRUE(end.winEmoji->ActiveSelf());
            EXPECT_EQ(prefs.ReadInt("FillLevel"), c.fillLevel) << "the meter is not shown";
            EXPECT_EQ(prefs.ReadInt("TempObject"), c.tempObject);
        } else {
            const std::string item = end.imageObjects[c.tempObject]->Tag();
            EXPECT_EQ(ItemsShown(end), std::vector<std::string>{item});
            EXPECT_EQ(prefs.ReadInt("FillLevel"), c.fillLevel + 1);
            EXPECT_EQ(prefs.ReadInt("TempObject"), c.tempObject + (c.fills ? 1 : 0));
            if (c.fills) {
                ASSERT_TRUE(g.PlayUntil(Bot::Phase::Assembly, 20));
                EXPECT_EQ(prefs.ReadString(item), "true") << "the bot took " << item;
            }
        }
        EXPECT_EQ(end._get->ActiveSelf(), c.fills);
        EXPECT_EQ(end._next->ActiveSelf(), !c.fills);
        EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty()) << g.log.Texts(LogLevel::Error)[0];
    }
}

// Nothing shows ads here: the only loads are the first one and the retries, so the failures
// in the event log come at the retry delays, 2, 4, 8, ... seconds apart (loads fail at once).
TEST(NoAdFill, TheEventLogShowsTheRetriesAtTheirDelays) {
    test::TempDir dir;
    RuntimeOptions options =
        ShippedGame::InMemory({"testAdNetwork.fillRate=0", "testAdNetwork.loadLatencySeconds=0"});
    options.eventLogPath = dir.File("events.jsonl");
    ShippedGame g(options);
    g.game->RunFor(8 + 2 + 4 + 8 + 16 + 32 + 64 + 1);
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty());

    EventLogContents log = EventLogReader::ReadFile(options.eventLogPath);
    for (const char* kind : {"rewarded", "interstitial"}) {
        SCOPED_TRACE(kind);
        std::vector<double> failures;
        for (const EventLogEntry& e : log.entries) {
            if (e.service != EventLogEntry::kEventAnalytics || e.name != "video_ads_ready")
                continue;
            ASSERT_EQ(e.params.Entries().size(), 3u);
            if (std::get<std::string>(e.params.Entries()[0].second) != kind) continue;
            EXPECT_EQ(std::get<std::string>(e.params.Entries()[1].second), "fail");
            failures.push_back(e.time);
        }
        ASSERT_EQ(failures.size(), 7u);
        EXPECT_NEAR(failures[0], 8, 0.05) << "the first load";
        const double delays[] = {2, 4, 8, 16, 32, 64};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(failures[i + 1] - failures[i], delays[i], 0.05) << "retry " << i + 1;
    }
}

// The phone takes the focus away mid-fight: game time, the robots and the health bars stand
// still until it comes back; then the fight goes on to its end.
TEST(FocusLost, MidFightFreezesTheGameUntilItComesBack) {
    ShippedGame g;
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 10));
    for (int i = 0; i < 100; ++i) g.Step();
    Input& input = g.game->GetInput();
    input.SetFocus(false);
    g.Step();
    ASSERT_EQ(g.GetScene().GetClock().TimeScale(), 0.0);
    auto snapshot = [&] {
        std::vector<float> values{static_cast<float>(g.Time())};
        for (const char* pelvis :
             {"PlayerRobot/Body/Balance/Pelvis", "EnemyRobot/Body/Balance/Pelvis"}) {
            const Vec3 p = g.Object(pelvis).GetTransform().Position();
            values.insert(values.end(), {p.x, p.y, p.z});
        }
        for (const char* bar : {"PlayerHealth/Frame/Bar", "EnemyHealth/Frame/Bar"})
            values.push_back(g.Object(bar).GetComponent<Image>()->FillAmount());
        return values;
    };
    const std::vector<float> frozen = snapshot();
    for (int i = 0; i < 150; ++i) g.Step();
    EXPECT_EQ(snapshot(), frozen);
    EXPECT_FALSE(input.PointerHeld()) << "no touch stays down while away";

    input.SetFocus(true);
    g.Step();
    EXPECT_EQ(g.GetScene().GetClock().TimeScale(), 1.0);
    EXPECT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 200)) << "the fight goes on to an end";
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty());
}

// A store file that is not a store: kept aside as it was, and the game starts as a fresh
// install with one line saying where the old file went.
TEST(DamagedStore, IsKeptAsideAndTheGameStartsClean) {
    test::TempDir dir;
    const std::string garbage = "this is not a preferences store\n";
    test::WriteFileBytes(dir / "prefs.db", garbage);
    RuntimeOptions options = ShippedGame::InMemory();
    options.memoryStore = false;
    options.store = dir / "prefs.db";
    ShippedGame g(options);
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 10)) << "the game plays";

    const std::vector<std::string> errors = g.log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
    std::vector<std::filesystem::path> aside;
    for (const auto& f : std::filesystem::directory_iterator(dir.Path()))
        if (f.path().filename().string().starts_with("prefs.db.damaged-"))
            aside.push_back(f.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(errors[0].find(aside[0].filename().string()), std::string::npos) << errors[0];
    EXPECT_EQ(test::ReadFileBytes(aside[0]), garbage) << "the old file is kept as it was";
    EXPECT_EQ(g.GetPrefs().ReadInt("SessionCount"), 1);
    EXPECT_FALSE(g.GetPrefs().Has("LevelNumber"));
}

}  // namespace
}  // namespace rb
