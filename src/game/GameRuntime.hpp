#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/Settings.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/PrefsBackend.hpp"

namespace rb {

class Input;
class ServiceOverlay;

/// How to build the running game.
struct RuntimeOptions {
    /// Scene file; empty: the shipped main scene.
    std::filesystem::path scene;
    /// Preferences store; empty: the settings' data directory, else the user's data directory.
    std::filesystem::path store;
    /// Start from an empty store. With an explicit store path an existing file is kept aside
    /// under a dated name first (never deleted); without one the run keeps its store in memory.
    bool fresh = false;
    /// Keep the store in memory only (tests, benchmarks).
    bool memoryStore = false;
    /// Opens the store in place of the SQLite file (the browser's storage); `store` is then not
    /// used, and `fresh` still keeps the session in memory. A null result keeps the session in
    /// memory (degraded).
    std::function<std::unique_ptr<PrefsBackend>()> openStore;
    /// Start from exactly these store contents, kept in memory only (replays): `store` and
    /// `fresh` are then not used and no file is touched.
    std::optional<std::vector<PrefEntry>> startingStore;
    /// The wall-clock time the device reports for today's date; unset: the system clock.
    std::optional<std::time_t> wallClock;
    /// Seed of the game's random source and of the test ad network.
    std::uint64_t seed = 1;
    /// Settings file; empty: assets/settings.json.
    std::string settingsFile;
    /// "key=value" settings overrides (command-line options).
    std::vector<std::string> settingOverrides;
    /// Read overrides from RAGBOTS_* environment variables.
    bool useEnvironment = true;
    /// Event log file; empty: no file (events are still recorded by the local services).
    std::string eventLogPath;
    /// Sees every event the local services log, as it is logged (file or not); may be empty.
    std::function<void(const EventLogEntry&)> watchEvents;
    /// Screen size in pixels given to input and layout before the scene loads.
    int screenWidth = 390;
    int screenHeight = 844;
    /// Leave the sounds (SoundBank::Shared) to the front end, which adds them when it likes:
    /// the page adds them after its first frame, so that frame does not wait for their synthesis.
    bool soundsLater = false;
};

/// The composition root: settings, the preferences store, the local services, the component
/// registry and the scene, wired together and ready to run frames. One per running game.
class GameRuntime {
  public:
    /// Builds the game. On failure returns null and puts every problem, one per line, in error.
    static std::unique_ptr<GameRuntime> Create(const RuntimeOptions& options, std::string* error);
    ~GameRuntime();

    Scene& GetScene() { return *scene_; }
    Services& GetServices() { return *services_; }
    Prefs& GetPrefs() { return *prefs_; }
    /// The scene's input; presses meet the services' own screens first (ServiceOverlay).
    Input& GetInput();
    /// The services' own screens over the game (the test ad, the dialogs, the banner): where
    /// their controls are. It is the input's cover.
    ServiceOverlay& Overlay() { return *overlay_; }
    const Settings& GetSettings() const { return settings_; }
    const ComponentRegistry& Registry() const { return registry_; }
    /// The store's contents as opened, before the scene touched it.
    const std::vector<PrefEntry>& StartingStore() const { return startingStore_; }

    /// Runs one frame of realDelta seconds.
    void Frame(double realDelta) { scene_->Frame(realDelta); }
    /// Runs frames of the fixed step until `seconds` of real time have passed.
    void RunFor(double seconds);

  private:
    GameRuntime() = default;
    Settings settings_;
    ComponentRegistry registry_;
    std::unique_ptr<Prefs> prefs_;
    std::vector<PrefEntry> startingStore_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<ServiceOverlay> overlay_;
    std::unique_ptr<Scene> scene_;
};

/// The shipped main scene.
std::filesystem::path MainScenePath();

}  // namespace rb
