/*
 * Builds the local services from one configuration and drives them. Each pump first ticks the ad
 * network and the store review, so work that falls due can be queued and run within the same call.
 * Slots are reached directly, through downcasts that give null for another implementation, or
 * through accessors that throw when empty.
 */
#include "platform/services/Services.hpp"

#include "platform/core/Object.hpp"
#include "platform/services/LocalAppServicesInitializer.hpp"
#include "platform/services/LocalAttribution.hpp"
#include "platform/services/LocalDesignAnalytics.hpp"
#include "platform/services/LocalDevice.hpp"
#include "platform/services/LocalEventAnalytics.hpp"
#include "platform/services/LocalStoreReview.hpp"
#include "platform/services/Random.hpp"
#include "platform/services/TestAdNetwork.hpp"

namespace rb {

Services::Services() = default;

Services::Services(const LocalServicesConfig& config) {
    // Comes first because the three analytics services below are built from `*eventLog`.
    eventLog = std::make_unique<EventLog>(config.eventLogPath, config.watchEvents);
    // XOR with a non-zero constant guarantees a seed different from the one `Random` gets below.
    ads = std::make_unique<TestAdNetwork>(queue, config.clock, config.settings.testAdNetwork,
                                          config.seed ^ 0xad5eed5eedad5eedULL);
    eventAnalytics = std::make_unique<LocalEventAnalytics>(*eventLog, config.clock);
    designAnalytics = std::make_unique<LocalDesignAnalytics>(*eventLog, config.clock);
    attribution = std::make_unique<LocalAttribution>(*eventLog, config.clock);
    appServices = std::make_unique<LocalAppServicesInitializer>();
    LocalStoreReviewSettings review;
    review.quota = config.reviewQuota;
    // The rating dialog shares the test ads' auto-close time; there is no separate setting for it.
    review.autoCloseSeconds = config.settings.testAdNetwork.autoCloseSeconds;
    storeReview = std::make_unique<LocalStoreReview>(queue, config.clock, review);
    device = std::make_unique<LocalDevice>();
    random = std::make_unique<Random>(config.seed);
}

Services::~Services() = default;

void Services::Tick() {
    if (ads) ads->Tick();
    if (storeReview) storeReview->Tick();
}

std::size_t Services::Pump() {
    Tick();
    return queue.Pump();
}

TestAdNetwork* Services::LocalAds() const {
    // A `dynamic_cast` of a null pointer gives null, so an empty slot needs no check of its own.
    return dynamic_cast<TestAdNetwork*>(ads.get());
}

LocalStoreReview* Services::LocalReview() const {
    return dynamic_cast<LocalStoreReview*>(storeReview.get());
}

LocalDevice* Services::LocalDeviceFacts() const {
    return dynamic_cast<LocalDevice*>(device.get());
}

AdService& Services::RequireAds() const {
    if (!ads) throw MissingReference("no advertising service");
    return *ads;
}

Prefs& Services::RequirePrefs() const {
    if (!prefs) throw MissingReference("no preferences store");
    return *prefs;
}

}  // namespace rb
