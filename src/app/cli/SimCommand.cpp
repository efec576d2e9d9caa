#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "app/cli/Commands.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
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
    std::printf("loaded: %zu objects, %zu components\n", scene.ObjectCount(), CountComponents(scene));
    // Information lines are printed as they are written, with the game time of their frame.
    const long frames = static_cast<long>(options.seconds / Clock::kFixedStep + 0.5);
    std::size_t printed = 0;
    for (long i = 0; i < frames; ++i) {
        game->Frame(Clock::kFixedStep);
        std::vector<LogLine> lines = log.Lines();
        for (; printed < lines.size(); ++printed)
            if (lines[printed].level == LogLevel::Info)
                std::printf("%8.2f s  %s\n", scene.GetClock().Time(), lines[printed].text.c_str());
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
