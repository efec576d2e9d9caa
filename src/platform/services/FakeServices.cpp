/*
 * Fills each slot of a service hub with a fake and keeps a reference of the fake's own type.
 */
#include "platform/services/FakeServices.hpp"

namespace rb {
namespace {

template <typename Fake, typename Slot>
Fake& Install(std::unique_ptr<Slot>& slot) {
    auto fake = std::make_unique<Fake>();
    // Taken before the move, which leaves `fake` null; the object itself stays at the same
    // address.
    Fake& ref = *fake;
    slot = std::move(fake);
    return ref;
}

}  // namespace

// `hub` is declared before the references, so its slots exist when these initialisers fill them.
FakeServices::FakeServices()
    : ads(Install<FakeAdService>(hub.ads)),
      eventAnalytics(Install<FakeEventAnalytics>(hub.eventAnalytics)),
      designAnalytics(Install<FakeDesignAnalytics>(hub.designAnalytics)),
      attribution(Install<FakeAttribution>(hub.attribution)),
      appServices(Install<FakeAppServicesInitializer>(hub.appServices)),
      storeReview(Install<FakeStoreReview>(hub.storeReview)),
      device(Install<FakeDevice>(hub.device)),
      random(Install<FakeRandom>(hub.random)) {}

}  // namespace rb
