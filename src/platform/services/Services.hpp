#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdService.hpp"
#include "platform/services/AppServicesInitializer.hpp"
#include "platform/services/Attribution.hpp"
#include "platform/services/DesignAnalytics.hpp"
#include "platform/services/Device.hpp"
#include "platform/services/EventAnalytics.hpp"
#include "platform/services/EventLog.hpp"
#include "platform/services/GameClock.hpp"
#include "platform/services/GameThreadQueue.hpp"
#include "platform/services/RandomSource.hpp"
#include "platform/services/Settings.hpp"
#include "platform/services/StoreReview.hpp"

namespace rb {

class Prefs;
class TestAdNetwork;
class LocalStoreReview;
class LocalDevice;

/// What the shipped local services are built from.
struct LocalServicesConfig {
    /// Validated settings (see `SettingsLoader`): the ad account and the test network.
    Settings settings;
    /// Game time in seconds (see `GameClock`); required.
    GameClock clock;
    /// Seed of the game's random source; the test ad network draws from its own stream derived
    /// from it, so ad decisions never shift the game's draws.
    std::uint64_t seed = 1;
    /// File of the local event log; empty: events are not written.
    std::string eventLogPath;
    /// Sees every event the local services log, as it is logged; may be empty.
    std::function<void(const EventLogEntry&)> watchEvents;
    /// Rating dialogs the local store review shows per run.
    int reviewQuota = 1;
};

/// The game's outside services, one of each, owned here behind their interfaces. The composition
/// root builds it with the local implementations; a test fixture builds an empty one (or uses
/// `FakeServices`) and puts fakes in the slots. Game components reach the services through it.
///
/// Lifetime: members are destroyed in reverse order, so the queue and the event log outlive the
/// services that use them; the app services initialiser joins its workers when destroyed.
class Services {
  public:
    /// Every slot empty; fill the ones a test needs.
    Services();
    /// Local implementations in every slot (prefs stays null: it is owned elsewhere).
    explicit Services(const LocalServicesConfig& config);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// Delivers every service callback to the game thread.
    GameThreadQueue queue;
    /// The local event log the local analytics write to; null when built empty.
    std::unique_ptr<EventLog> eventLog;
    /// Ad mediation (local: `TestAdNetwork`).
    std::unique_ptr<AdService> ads;
    /// Event analytics (local: `LocalEventAnalytics`, writes to `eventLog`).
    std::unique_ptr<EventAnalytics> eventAnalytics;
    /// Design-event analytics (local: `LocalDesignAnalytics`, writes to `eventLog`).
    std::unique_ptr<DesignAnalytics> designAnalytics;
    /// Install attribution (local: `LocalAttribution`, writes to `eventLog`).
    std::unique_ptr<Attribution> attribution;
    /// App services initialiser (local: `LocalAppServicesInitializer`); completes on a worker.
    std::unique_ptr<AppServicesInitializer> appServices;
    /// Store review (local: `LocalStoreReview`).
    std::unique_ptr<StoreReview> storeReview;
    /// Device facts (local: `LocalDevice`).
    std::unique_ptr<Device> device;
    /// The game's random source (local: `Random` seeded with `LocalServicesConfig::seed`).
    std::unique_ptr<RandomSource> random;
    /// The preferences store; not owned, set by the composition root.
    Prefs* prefs = nullptr;

    /// Fires the services' due work (load latencies, close timeouts) into the queue. Part of
    /// `Pump()`; call it alone only to separate the two steps in a test.
    void Tick();

    /// Once per frame on the game thread: `Tick()`, then runs every task in the queue (callbacks,
    /// completed operations). Returns the number of tasks run.
    std::size_t Pump();

    /// The ad service; throws MissingReference (a scene fault the frame loop logs) when the
    /// slot is empty.
    AdService& RequireAds() const;
    /// The preferences store; throws MissingReference when none was set.
    Prefs& RequirePrefs() const;

    /// The local test ad network when it fills the ads slot, else null (renderer, bot, tests).
    TestAdNetwork* LocalAds() const;
    /// The local store review when it fills the slot, else null.
    LocalStoreReview* LocalReview() const;
    /// The local device when it fills the slot, else null.
    LocalDevice* LocalDeviceFacts() const;
};

}  // namespace rb
