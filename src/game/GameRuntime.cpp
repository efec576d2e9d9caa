/*
 * Builds a running game step by step: settings, preferences store, services, input cover,
 * component registry, then the scene file, and last the scene's Awaken. Each step uses what the
 * earlier ones made, often through bare pointers to objects the runtime owns, so both the order
 * here and the teardown order matter. A failure in the settings, the store or the scene file fills
 * the error text and returns null, and the half-built runtime is destroyed on the way out.
 */
#include "game/GameRuntime.hpp"

#include <system_error>

#include "game/GameRegistry.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/sceneio/SceneLoader.hpp"
#include "platform/services/LocalDevice.hpp"
#include "platform/services/ServiceOverlay.hpp"
#include "platform/services/ServicePump.hpp"
#include "platform/services/SettingsLoader.hpp"
#include "platform/storage/DefaultPrefsPath.hpp"
#include "platform/storage/SqlitePrefsBackend.hpp"
#include "sound/SoundBank.hpp"

namespace rb {
namespace {

/// Keeps an existing store aside so a fresh start never destroys a player's progress.
bool SetAside(const std::filesystem::path& store, std::string* error) {
    std::error_code ec;
    // With no file there is nothing to keep, which counts as success.
    if (!std::filesystem::exists(store, ec)) return true;
    std::filesystem::path aside;
    std::string why;
    if (!SqlitePrefsBackend::SetAside(store, "replaced", aside, why)) {
        *error = "cannot keep the old store " + store.string() + " aside: " + why;
        return false;
    }
    Log::Info("fresh start: the old store is kept at " + aside.string());
    return true;
}

}  // namespace

std::filesystem::path MainScenePath() {
    return std::filesystem::path(RAGBOTS_ASSET_DIR) / "scenes" / "main.json";
}

GameRuntime::~GameRuntime() {
    // The scene's components talk to the services and the store while they are torn down.
    scene_.reset();
    // The overlay was built on the services' local ads and review, and the services point at the
    // store, so each goes before what it uses. After an early failure in Create some of these are
    // still null, and resetting them does nothing.
    overlay_.reset();
    services_.reset();
    prefs_.reset();
}

Input& GameRuntime::GetInput() {
    return scene_->System<Input>();
}

void GameRuntime::RunFor(double seconds) {
    const double step = Clock::kFixedStep;
    // Adding 0.5 rounds to the nearest whole frame instead of cutting down: with a step of 0.02,
    // 0.055 seconds is 2.75 steps and runs 3 frames.
    long frames = static_cast<long>(seconds / step + 0.5);
    for (long i = 0; i < frames; ++i) Frame(step);
}

std::unique_ptr<GameRuntime> GameRuntime::Create(const RuntimeOptions& options,
                                                 std::string* error) {
    // Stands in when the caller passes no error string, so the code below can write through the
    // pointer without a check.
    std::string scratch;
    if (!error) error = &scratch;
    std::unique_ptr<GameRuntime> rt(new GameRuntime());

    SettingsSources sources;
    sources.filePath =
        options.settingsFile.empty() ? SettingsLoader::DefaultPath() : options.settingsFile;
    if (options.useEnvironment) sources.environment = SettingsLoader::ProcessEnvironment();
    sources.overrides = options.settingOverrides;
    SettingsResult settings = SettingsLoader::Load(sources);
    if (!settings.Ok()) {
        *error = settings.ErrorText();
        return nullptr;
    }
    rt->settings_ = settings.settings;

    // The first matching branch wins: given contents, then memory, then the caller's backend, then
    // a file. A fresh start without a store path ends in the memory branch, so it never gets as
    // far as setting a file aside.
    if (options.startingStore) {
        rt->prefs_ = std::make_unique<Prefs>(Prefs::InMemory());
        for (const PrefEntry& e : *options.startingStore) {
            if (e.value.IsInt())
                rt->prefs_->WriteInt(e.key, e.value.AsInt());
            else
                rt->prefs_->WriteString(e.key, e.value.AsString());
        }
    } else if (options.memoryStore || (options.fresh && options.store.empty())) {
        rt->prefs_ = std::make_unique<Prefs>(Prefs::InMemory());
    } else if (options.openStore) {
        rt->prefs_ = std::make_unique<Prefs>(options.openStore());
    } else {
        std::filesystem::path store = options.store;
        if (store.empty() && !rt->settings_.dataDirectory.empty())
            store = std::filesystem::path(rt->settings_.dataDirectory) / "prefs.db";
        if (store.empty()) store = DefaultPrefsPath();
        if (store.empty()) {
            *error =
                "no place for the preferences store: set XDG_DATA_HOME or HOME, or pass a path";
            return nullptr;
        }
        // Has to happen before Prefs::Open, which would otherwise open the old contents.
        if (options.fresh && !SetAside(store, error)) return nullptr;
        std::string refusal;
        rt->prefs_ = std::make_unique<Prefs>(Prefs::Open(store, &refusal));
        if (!refusal.empty()) {
            *error = refusal;
            return nullptr;
        }
    }

    // Copied before the scene exists. Handing these entries to another run as its startingStore
    // gives it the same contents to begin with.
    rt->startingStore_ = rt->prefs_->Entries();

    rt->scene_ = std::make_unique<Scene>();
    // The clock below keeps this bare pointer, so the scene is made before the services and the
    // clock may be read only while the scene lives.
    Scene* scene = rt->scene_.get();
    LocalServicesConfig config;
    config.settings = rt->settings_;
    // Services run on unscaled time so ads still load and close while the game is frozen.
    config.clock = [scene] { return scene->GetClock().UnscaledTime(); };
    config.seed = options.seed;
    config.eventLogPath = options.eventLogPath;
    config.watchEvents = options.watchEvents;
    rt->services_ = std::make_unique<Services>(config);
    rt->services_->prefs = rt->prefs_.get();
    if (options.wallClock) {
        // The time is captured by value, so the device reports the same moment for the whole run.
        const std::time_t now = *options.wallClock;
        rt->services_->device = std::make_unique<LocalDevice>([now] { return now; });
    }
    scene->SetServices(rt->services_.get());
    scene->System<ServicePump>();
    scene->System<Input>().SetScreenSize(options.screenWidth, options.screenHeight);
    // Sound starts on a recording; a front end with a device moves it there.
    if (!options.soundsLater) scene->System<Audio>().AddClips(SoundBank::Shared());
    // A press meets the services' own screens first, whichever front end (or scripted player)
    // sends it, so that headless runs and replays see the ad's close button as a person does.
    rt->overlay_ = std::make_unique<ServiceOverlay>(
        rt->services_->LocalAds(), rt->services_->LocalReview(), rt->settings_.ads.bannerAdUnitId);
    // The input gets a bare pointer; the runtime keeps ownership of the overlay.
    scene->System<Input>().SetCover(rt->overlay_.get());

    // Both sets of classes must be registered before the loader reads the scene file, which names
    // them.
    RegisterEngineComponents(rt->registry_);
    RegisterGameComponents(rt->registry_, rt->settings_.ads);
    SceneLoader loader(rt->registry_);
    std::filesystem::path file = options.scene.empty() ? MainScenePath() : options.scene;
    LoadResult loaded = loader.LoadFile(file, *scene, FileKind::Scene);
    if (!loaded.Ok()) {
        *error = loaded.ToString();
        return nullptr;
    }
    // Runs only after a complete load, with the services, screen size and cover already in place.
    scene->Awaken();
    return rt;
}

}  // namespace rb
