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

// A headless run of a plan, in the order its steps print: open the outputs, start the game,
// play, report, then put the recording and the event log in place.
class HeadlessRun {
  public:
    explicit HeadlessRun(RunPlan& plan) : plan_(plan) {}

    int Run() {
        if (!OpenOutputs()) return 2;
        if (!StartGame()) return 2;
        PrintHeader();
        if (plan_.levels > 0)
            PlayLevels();
        else
            PlayTimed();
        PrintReport();
        int status = log_.Texts(LogLevel::Error).empty() ? 0 : 1;
        if (!plan_.record.empty() && !SaveRecording()) status = 2;
        game_.reset();
        std::string why;
        if (eventsOut_ && !eventsOut_->Commit(&why)) {
            std::fprintf(stderr, "ragbots %s: %s\n", plan_.command, why.c_str());
            status = 2;
        }
        return status;
    }

  private:
    // Paths the user named are written beside and put in place only when the run is complete.
    bool OpenOutputs() {
        for (auto [path, out] :
             {std::pair{&plan_.eventLog, &eventsOut_}, {&plan_.record, &recordOut_}}) {
            if (path->empty()) continue;
            std::string why;
            *out = OutputFile::Open(*path, &why);
            if (!*out) {
                std::fprintf(stderr, "ragbots %s: %s\n", plan_.command, why.c_str());
                return false;
            }
        }
        return true;
    }

    bool StartGame() {
        plan_.runtime.eventLogPath = eventsOut_ ? eventsOut_->WritePath() : std::string();
        // Events are counted as they are written, so nothing reads the log back.
        plan_.runtime.watchEvents = [this](const EventLogEntry& e) {
            ++eventCount_;
            ++byName_[e.service + " " + e.name];
        };
        std::string error;
        game_ = GameRuntime::Create(plan_.runtime, &error);
        if (!game_) {
            std::fprintf(stderr, "ragbots %s: cannot start\n%s\n", plan_.command, error.c_str());
            for (const std::string& e : log_.Texts(LogLevel::Error))
                std::fprintf(stderr, "error: %s\n", e.c_str());
            return false;
        }
        Input& input = game_->GetInput();
        if (plan_.script) input.Play(*plan_.script);
        if (!plan_.record.empty()) input.StartRecording(std::make_unique<InputRecorder>());
        return true;
    }

    void PrintHeader() {
        Scene& scene = game_->GetScene();
        const std::string scenePath =
            plan_.runtime.scene.empty() ? MainScenePath().string() : plan_.runtime.scene.string();
        std::printf("ragbots %s: %s, seed %llu, %.2f s of game time at %.2f s steps\n",
                    plan_.command, scenePath.c_str(),
                    static_cast<unsigned long long>(plan_.runtime.seed), plan_.seconds,
                    Clock::kFixedStep);
        std::printf("loaded: %zu objects, %zu components\n", scene.ObjectCount(),
                    CountComponents(scene));
    }

    // Frame lengths come from the recording when replaying, else the fixed step.
    void Frame() {
        const std::uint64_t next = Now().FrameCount() + 1;
        game_->Frame(plan_.replay ? plan_.replay->input.DeltaAt(next, Clock::kFixedStep)
                                  : Clock::kFixedStep);
    }
    const Clock& Now() const { return game_->GetScene().GetClock(); }
    std::uint64_t ReplayFrames() const { return plan_.replay ? plan_.replay->frames : 0; }

    // The bot plays level after level (or a recording of that is played back), a table row
    // per level.
    void PlayLevels() {
        LevelTable table(*game_, [this] { return eventCount_; });
        TestAdNetwork* ads = game_->GetServices().LocalAds();
        std::optional<Bot> bot;
        if (!plan_.replay) bot.emplace(*game_, plan_.runtime.seed);
        Frame();
        table.Begin();
        while (plan_.replay ? Now().FrameCount() < ReplayFrames() : table.Rows() < plan_.levels) {
            if (bot) {
                // A test ad the bot closes is recorded before the frame it was closed for.
                const bool adUp = ads && ads->ShowingAd();
                bot->Step();
                if (adUp && !ads->ShowingAd()) adCloses_.push_back(Now().FrameCount() + 1);
            }
            closer_.BeforeFrame(*game_);
            Frame();
            table.AfterFrame();
        }
    }

    // A timed run (or its recording) with the information lines printed as they are written,
    // with the game time of their frame.
    void PlayTimed() {
        Scene& scene = game_->GetScene();
        const int sink = Log::AddSink([&scene](const LogLine& line) {
            if (line.level == LogLevel::Info)
                std::printf("%8.2f s  %s\n", scene.GetClock().Time(), line.text.c_str());
        });
        const std::uint64_t frames =
            plan_.replay ? ReplayFrames()
                         : static_cast<std::uint64_t>(plan_.seconds / Clock::kFixedStep + 0.5);
        while (Now().FrameCount() < frames) {
            closer_.BeforeFrame(*game_);
            Frame();
        }
        Log::RemoveSink(sink);
    }

    void PrintReport() {
        Scene& scene = game_->GetScene();
        const Clock& clock = Now();
        std::printf("ran: %llu frames, %llu physics steps, game time %.2f s\n",
                    static_cast<unsigned long long>(clock.FrameCount()),
                    static_cast<unsigned long long>(clock.FixedStepCount()), clock.Time());
        std::printf("scene now: %zu objects, %zu delayed calls, %zu routines\n",
                    scene.ObjectCount(), scene.PendingCallCount(), scene.RoutineCount());

        std::printf("events sent: %zu\n", eventCount_);
        for (auto& [name, count] : byName_) std::printf("  %-48s %d\n", name.c_str(), count);

        std::vector<std::string> infos = log_.Texts(LogLevel::Info);
        std::vector<std::string> errors = log_.Texts(LogLevel::Error);
        std::printf("log: %zu information lines, %zu error lines\n", infos.size(), errors.size());
        for (const std::string& e : errors) std::printf("  error: %s\n", e.c_str());

        std::printf("store:\n");
        for (const PrefEntry& e : game_->GetPrefs().Entries())
            std::printf("  %s = %s\n", e.key.c_str(),
                        e.value.IsInt() ? std::to_string(e.value.AsInt()).c_str()
                                        : ("\"" + e.value.AsString() + "\"").c_str());
        std::fflush(stdout);
    }

    bool SaveRecording() {
        ReplayFile recording;
        recording.scene = plan_.runtime.scene.string();
        recording.assets = plan_.assets;
        recording.seed = plan_.runtime.seed;
        recording.levels = plan_.levels;
        recording.seconds = plan_.seconds;
        recording.settings = NetworkSettings(game_->GetSettings().testAdNetwork);
        recording.date = plan_.runtime.wallClock.value_or(0);
        recording.store = game_->StartingStore();
        recording.frames = Now().FrameCount();
        recording.adCloses = std::move(adCloses_);
        recording.input = game_->GetInput().Recorder()->Script();
        std::string why;
        if (!recording.Save(recordOut_->WritePath(), &why) || !recordOut_->Commit(&why)) {
            std::fprintf(stderr, "ragbots %s: %s\n", plan_.command, why.c_str());
            return false;
        }
        return true;
    }

    RunPlan& plan_;
    LogCapture log_;
    std::optional<OutputFile> eventsOut_, recordOut_;
    std::map<std::string, int> byName_;
    std::size_t eventCount_ = 0;
    std::unique_ptr<GameRuntime> game_;
    AdCloser closer_{plan_.replay ? &plan_.replay->adCloses : nullptr};
    std::vector<std::uint64_t> adCloses_;
};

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
    return HeadlessRun(plan).Run();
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
    return HeadlessRun(plan).Run();
}

}  // namespace rb
