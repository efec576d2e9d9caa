#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "game/Bot.hpp"
#include "app/cli/Commands.hpp"
#include "fight/PartDestroy.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/WinElements.hpp"
#include "platform/ui/Text.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/services/EventLogReader.hpp"

namespace rb {
namespace {

std::string TempEventLog() {
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    return (dir / ("ragbots-events-" + std::to_string(::getpid()) + ".jsonl")).string();
}

std::size_t CountComponents(Scene& scene) {
    std::size_t n = 0;
    for (SceneObject* o : scene.AllObjects()) n += o->Components().size();
    return n;
}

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
    return game.GetPrefs().Has("LevelNumber") ? game.GetPrefs().ReadInt("LevelNumber") : 0;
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

// Plays levels with the scripted player, one row per level.
void PlayLevels(GameRuntime& game, const SimOptions& options, const std::string& eventLog) {
    Scene& scene = game.GetScene();
    Bot bot(game, options.seed);
    int hitsOnEnemy = 0, hitsOnPlayer = 0;
    game.Frame(Clock::kFixedStep);
    for (PartDestroy* s : scene.FindAllIncludingInactive<PartDestroy>())
        s->OnEnemyTakeDamage.Subscribe([&] { ++hitsOnEnemy; });
    for (PlayerDamageEvent* s : scene.FindAllIncludingInactive<PlayerDamageEvent>())
        s->OnPlayerTakeDamage.Subscribe([&] { ++hitsOnPlayer; });
    std::printf("%-5s %-7s %-15s %-15s %-7s %8s %5s %5s %6s %-22s %-9s %3s %6s\n", "level",
                "place", "player", "enemy", "result", "time", "hits", "taken", "broken",
                "end screen", "unlocked", "ads", "events");
    constexpr double kLevelCap = 300.0;
    for (int played = 0; played < options.levels; ++played) {
        const int level = ReadLevel(game);
        hitsOnEnemy = hitsOnPlayer = 0;
        const double start = scene.GetClock().Time();
        std::string place, mine, theirs;
        bool fought = false;
        std::size_t broken = 0;
        const std::vector<std::string> unlockedBefore = Unlocked(game);
        const int adsBefore = bot.AdsClosed();
        std::string endScreen = "-";
        RobotsDeath* referee = scene.Find<RobotsDeath>();
        while (scene.GetClock().Time() - start < kLevelCap) {
            bot.Step();
            game.Frame(Clock::kFixedStep);
            // Pieces broken off this fight live until the end screen destroys them.
            if (referee) broken = std::max(broken, referee->partDeactivate.size());
            if (std::getenv("RB_BOT_TRACE"))
                std::fprintf(stderr, "%.2f phase %d\n", scene.GetClock().Time(),
                             static_cast<int>(bot.Current()));
            if (bot.Current() == Bot::Phase::Fight && !fought) {
                fought = true;
                place = Location(scene);
                mine = Loadout(scene, "PlayerRobot");
                theirs = Loadout(scene, "EnemyRobot");
            }
            if (fought && bot.Current() == Bot::Phase::EndScreen) {
                endScreen = EndScreenShown(scene);
                break;
            }
        }
        const bool won = ReadLevel(game) > level;
        const char* result = !fought                                  ? "nofight"
                             : bot.Current() != Bot::Phase::EndScreen ? "timeout"
                                                                      : (won ? "win" : "lose");
        const double levelTime = scene.GetClock().Time() - start;
        // Through the end screen back to the assembly.
        for (int i = 0; i < 400 && bot.Current() != Bot::Phase::Assembly; ++i) {
            bot.Step();
            game.Frame(Clock::kFixedStep);
        }
        std::string unlocked;
        for (const std::string& key : Unlocked(game))
            if (std::find(unlockedBefore.begin(), unlockedBefore.end(), key) == unlockedBefore.end())
                unlocked += (unlocked.empty() ? "" : ",") + key;
        if (unlocked.empty()) unlocked = "-";
        std::printf("%-5d %-7s %-15s %-15s %-7s %7.1fs %5d %5d %6zu %-22s %-9s %3d %6zu\n",
                    level, place.c_str(), mine.c_str(), theirs.c_str(), result, levelTime,
                    hitsOnEnemy, hitsOnPlayer, broken, endScreen.c_str(), unlocked.c_str(),
                    bot.AdsClosed() - adsBefore, EventLogReader::ReadFile(eventLog).entries.size());
    }
}

}  // namespace

int RunSim(const SimOptions& options) {
    LogCapture log;
    RuntimeOptions ro;
    ro.scene = options.scene;
    ro.store = options.store;
    ro.fresh = options.fresh;
    ro.seed = options.seed;
    ro.settingOverrides = options.settings;
    const bool tempEvents = options.events.empty();
    ro.eventLogPath = tempEvents ? TempEventLog() : options.events;
    std::error_code ec;
    std::filesystem::remove(ro.eventLogPath, ec);

    std::string error;
    std::unique_ptr<GameRuntime> game = GameRuntime::Create(ro, &error);
    if (!game) {
        std::fprintf(stderr, "ragbots sim: cannot start\n%s\n", error.c_str());
        for (const std::string& e : log.Texts(LogLevel::Error))
            std::fprintf(stderr, "error: %s\n", e.c_str());
        return 2;
    }
    if (!options.script.empty()) {
        std::vector<std::string> errors;
        std::optional<InputScript> script = InputScript::Load(options.script, &errors);
        if (!script) {
            for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
        game->GetInput().Play(std::move(*script));
    }

    Scene& scene = game->GetScene();
    std::printf("ragbots sim: %s, seed %llu, %.2f s of game time at %.2f s steps\n",
                (options.scene.empty() ? MainScenePath().string() : options.scene).c_str(),
                static_cast<unsigned long long>(options.seed), options.seconds, Clock::kFixedStep);
    std::printf("loaded: %zu objects, %zu components\n", scene.ObjectCount(),
                CountComponents(scene));
    if (options.levels > 0) {
        PlayLevels(*game, options, ro.eventLogPath);
    } else {
        // Information lines are printed as they are written, with the game time of their frame.
        const int sink = Log::AddSink([&scene](const LogLine& line) {
            if (line.level == LogLevel::Info)
                std::printf("%8.2f s  %s\n", scene.GetClock().Time(), line.text.c_str());
        });
        game->RunFor(options.seconds);
        Log::RemoveSink(sink);
    }
    const Clock& clock = scene.GetClock();
    std::printf("ran: %llu frames, %llu physics steps, game time %.2f s\n",
                static_cast<unsigned long long>(clock.FrameCount()),
                static_cast<unsigned long long>(clock.FixedStepCount()), clock.Time());
    std::printf("scene now: %zu objects, %zu delayed calls, %zu routines\n", scene.ObjectCount(),
                scene.PendingCallCount(), scene.RoutineCount());

    std::map<std::string, int> byName;
    EventLogContents events = EventLogReader::ReadFile(ro.eventLogPath);
    for (const EventLogEntry& e : events.entries) ++byName[e.service + " " + e.name];
    std::printf("events sent: %zu\n", events.entries.size());
    for (auto& [name, count] : byName) std::printf("  %-48s %d\n", name.c_str(), count);

    std::vector<std::string> infos = log.Texts(LogLevel::Info);
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    std::printf("log: %zu information lines, %zu error lines\n", infos.size(), errors.size());
    for (const std::string& e : errors) std::printf("  error: %s\n", e.c_str());

    std::printf("store:\n");
    for (const PrefEntry& e : game->GetPrefs().Entries())
        std::printf("  %s = %s\n", e.key.c_str(),
                    e.value.IsInt() ? std::to_string(e.value.AsInt()).c_str()
                                    : ("\"" + e.value.AsString() + "\"").c_str());
    game.reset();
    if (tempEvents) std::filesystem::remove(ro.eventLogPath, ec);
    return errors.empty() ? 0 : 1;
}

}  // namespace rb
