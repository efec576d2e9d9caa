#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "app/cli/Commands.hpp"
#include "app/cli/LevelTable.hpp"
#include "app/cli/OutputFile.hpp"
#include "app/cli/ReplayFile.hpp"
#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/services/TestAdNetwork.hpp"

namespace rb {
namespace {

std::size_t CountComponents(Scene& scene) {
    std::size_t n = 0;
    for (SceneObject* o : scene.AllObjects()) n += o->Components().size();
    return n;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The test network's behaviour as settings, so that a replay meets the same network.
std::vector<std::string> NetworkSettings(const TestAdNetworkSettings& s) {
    return {"testAdNetwork.fillRate=" + Number(s.fillRate),
            "testAdNetwork.loadLatencySeconds=" + Number(s.loadLatencySeconds),
            "testAdNetwork.displayFailureRate=" + Number(s.displayFailureRate),
            "testAdNetwork.consentDialogState=" + std::to_string(s.consentDialogState),
            "testAdNetwork.autoCloseSeconds=" + Number(s.autoCloseSeconds)};
}

// One headless run: the bot plays (or a timed run idles), or a recording is played back.
struct RunPlan {
    const char* command = "sim";
    RuntimeOptions runtime;
    std::string eventLog;  // empty: events are counted in memory only
    double seconds = 30.0;
    int levels = 0;
    std::optional<InputScript> script;
    const ReplayFile* replay = nullptr;
    std::string record;  // write a recording here
    std::string assets;  // digest of the scene and its assets, for a recording
};

// Closes the test ad before the frames at which the recording says the player did.
class AdCloser {
  public:
    explicit AdCloser(const std::vector<std::uint64_t>* frames) : frames_(frames) {}
    void BeforeFrame(GameRuntime& game) {
        if (!frames_) return;
        const std::uint64_t frame = game.GetScene().GetClock().FrameCount() + 1;
        for (; next_ < frames_->size() && (*frames_)[next_] <= frame; ++next_)
            if (TestAdNetwork* ads = game.GetServices().LocalAds()) ads->CloseTestAd();
    }

  private:
    const std::vector<std::uint64_t>* frames_;
    std::size_t next_ = 0;
};

int Run(RunPlan& plan) {
    LogCapture log;
    // Paths the user named are written beside and put in place only when the run is complete.
    std::optional<OutputFile> eventsOut, recordOut;
    for (auto [path, out] : {std::pair{&plan.eventLog, &eventsOut}, {&plan.record, &recordOut}}) {
        if (path->empty()) continue;
        std::string why;
        *out = OutputFile::Open(*path, &why);
        if (!*out) {
            std::fprintf(stderr, "ragbots %s: %s\n", plan.command, why.c_str());
            return 2;
        }
    }
    plan.runtime.eventLogPath = eventsOut ? eventsOut->WritePath() : std::string();
    // Events are counted as they are written, so nothing reads the log back.
    std::map<std::string, int> byName;
    std::size_t eventCount = 0;
    plan.runtime.watchEvents = [&](const EventLogEntry& e) {
        ++eventCount;
        ++byName[e.service + " " + e.name];
    };

    std::string error;
    std::unique_ptr<GameRuntime> game = GameRuntime::Create(plan.runtime, &error);
    if (!game) {
        std::fprintf(stderr, "ragbots %s: cannot start\n%s\n", plan.command, error.c_str());
        for (const std::string& e : log.Texts(LogLevel::Error))
            std::fprintf(stderr, "error: %s\n", e.c_str());
        return 2;
    }
    Input& input = game->GetInput();
    if (plan.script) input.Play(*plan.script);
    if (!plan.record.empty()) input.StartRecording(std::make_unique<InputRecorder>());

    Scene& scene = game->GetScene();
    const Clock& clock = scene.GetClock();
    const std::string scenePath =
        plan.runtime.scene.empty() ? MainScenePath().string() : plan.runtime.scene.string();
    std::printf("ragbots %s: %s, seed %llu, %.2f s of game time at %.2f s steps\n", plan.command,
                scenePath.c_str(), static_cast<unsigned long long>(plan.runtime.seed), plan.seconds,
                Clock::kFixedStep);
    std::printf("loaded: %zu objects, %zu components\n", scene.ObjectCount(),
                CountComponents(scene));

    // Frame lengths come from the recording when replaying, else the fixed step.
    auto frame = [&] {
        const std::uint64_t next = clock.FrameCount() + 1;
        game->Frame(plan.replay ? plan.replay->input.DeltaAt(next, Clock::kFixedStep)
                                : Clock::kFixedStep);
    };
    AdCloser closer(plan.replay ? &plan.replay->adCloses : nullptr);
    std::vector<std::uint64_t> adCloses;
    TestAdNetwork* ads = game->GetServices().LocalAds();
    const std::uint64_t replayFrames = plan.replay ? plan.replay->frames : 0;
    if (plan.levels > 0) {
        LevelTable table(*game, [&eventCount] { return eventCount; });
        std::optional<Bot> bot;
        if (!plan.replay) bot.emplace(*game, plan.runtime.seed);
        frame();
        table.Begin();
        while (plan.replay ? clock.FrameCount() < replayFrames : table.Rows() < plan.levels) {
            if (bot) {
                // A test ad the bot closes is recorded before the frame it was closed for.
                const bool adUp = ads && ads->ShowingAd();
                bot->Step();
                if (adUp && !ads->ShowingAd()) adCloses.push_back(clock.FrameCount() + 1);
            }
            closer.BeforeFrame(*game);
            frame();
            table.AfterFrame();
        }
    } else {
        // Information lines are printed as they are written, with the game time of their frame.
        const int sink = Log::AddSink([&scene](const LogLine& line) {
            if (line.level == LogLevel::Info)
                std::printf("%8.2f s  %s\n", scene.GetClock().Time(), line.text.c_str());
        });
        const std::uint64_t frames =
            plan.replay ? replayFrames
                        : static_cast<std::uint64_t>(plan.seconds / Clock::kFixedStep + 0.5);
        while (clock.FrameCount() < frames) {
            closer.BeforeFrame(*game);
            frame();
        }
        Log::RemoveSink(sink);
    }
    std::printf("ran: %llu frames, %llu physics steps, game time %.2f s\n",
                static_cast<unsigned long long>(clock.FrameCount()),
                static_cast<unsigned long long>(clock.FixedStepCount()), clock.Time());
    std::printf("scene now: %zu objects, %zu delayed calls, %zu routines\n", scene.ObjectCount(),
                scene.PendingCallCount(), scene.RoutineCount());

    std::printf("events sent: %zu\n", eventCount);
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
    std::fflush(stdout);

    int status = errors.empty() ? 0 : 1;
    if (!plan.record.empty()) {
        ReplayFile recording;
        recording.scene = plan.runtime.scene.string();
        recording.assets = plan.assets;
        recording.seed = plan.runtime.seed;
        recording.levels = plan.levels;
        recording.seconds = plan.seconds;
        recording.settings = NetworkSettings(game->GetSettings().testAdNetwork);
        recording.date = plan.runtime.wallClock.value_or(0);
        recording.store = game->StartingStore();
        recording.frames = clock.FrameCount();
        recording.adCloses = std::move(adCloses);
        recording.input = input.Recorder()->Script();
        std::string why;
        if (!recording.Save(recordOut->WritePath(), &why) || !recordOut->Commit(&why)) {
            std::fprintf(stderr, "ragbots %s: %s\n", plan.command, why.c_str());
            status = 2;
        }
    }
    game.reset();
    std::string why;
    if (eventsOut && !eventsOut->Commit(&why)) {
        std::fprintf(stderr, "ragbots %s: %s\n", plan.command, why.c_str());
        status = 2;
    }
    return status;
}

}  // namespace

int RunSim(const SimOptions& options) {
    RunPlan plan;
    RuntimeOptions& ro = plan.runtime;
    ro.scene =
        options.scene.empty() ? std::filesystem::path() : std::filesystem::absolute(options.scene);
    ro.store = options.store;
    ro.fresh = options.fresh;
    ro.seed = options.seed;
    ro.settingOverrides = options.settings;
    // One date for the whole run, so that a recording can give the replay the same one.
    ro.wallClock = std::time(nullptr);
    plan.eventLog = options.events;
    plan.seconds = options.seconds;
    plan.levels = options.levels;
    plan.record = options.record;
    if (!plan.record.empty()) {
        std::string why;
        plan.assets = ReplayFile::AssetsDigest(ro.scene.string(), &why);
        if (plan.assets.empty()) {
            std::fprintf(stderr, "ragbots sim: cannot record: %s\n", why.c_str());
            return 2;
        }
    }
    if (!options.script.empty()) {
        std::vector<std::string> errors;
        plan.script = InputScript::Load(options.script, &errors);
        if (!plan.script) {
            for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
    }
    return Run(plan);
}

int RunReplay(const ReplayOptions& options) {
    std::vector<std::string> errors;
    std::optional<ReplayFile> recording = ReplayFile::Load(options.file, &errors);
    if (!recording) {
        std::fprintf(stderr, "ragbots replay: not a recording\n");
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    // A recording plays back only on the files it was made on; elsewhere it would show
    // another game, with no sign of it.
    std::string why;
    const std::string here = ReplayFile::AssetsDigest(recording->scene, &why);
    if (recording->assets.empty()) {
        std::fprintf(stderr,
                     "ragbots replay: warning: %s holds no digest of its scene files; it is "
                     "played without checking them\n",
                     options.file.c_str());
    } else if (here != recording->assets) {
        std::fprintf(stderr,
                     "ragbots replay: %s was recorded on other scene or asset files than these "
                     "(recorded %s, here %s); play it with the game that recorded it\n",
                     options.file.c_str(), recording->assets.c_str(),
                     here.empty() ? why.c_str() : here.c_str());
        return 2;
    }
    RunPlan plan;
    plan.command = "replay";
    RuntimeOptions& ro = plan.runtime;
    ro.scene = recording->scene;
    ro.seed = recording->seed;
    // The recorded network behaviour over the shipped settings; the environment is not read,
    // and the store lives in memory, so a replay never touches a player's store.
    ro.settingOverrides = recording->settings;
    ro.useEnvironment = false;
    ro.startingStore = recording->store;
    ro.wallClock = recording->date;
    plan.eventLog = options.events;
    plan.seconds = recording->seconds;
    plan.levels = recording->levels;
    plan.script = recording->input;
    plan.replay = &*recording;
    return Run(plan);
}

}  // namespace rb
