#pragma once

#include "platform/services/FakeAdService.hpp"
#include "platform/services/FakeAppServicesInitializer.hpp"
#include "platform/services/FakeAttribution.hpp"
#include "platform/services/FakeDesignAnalytics.hpp"
#include "platform/services/FakeDevice.hpp"
#include "platform/services/FakeEventAnalytics.hpp"
#include "platform/services/FakeRandom.hpp"
#include "platform/services/FakeStoreReview.hpp"
#include "platform/services/Services.hpp"

namespace rb {

/// A `Services` hub filled with recording fakes, plus typed references to each fake, for test
/// fixtures. The references live as long as this object (the hub owns the fakes); replacing a
/// slot of `hub` leaves its reference dangling, so don't.
class FakeServices {
  public:
    FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    /// The hub to hand to the code under test; every slot holds the fake referenced below.
    Services hub;
    /// Typed access to the fakes in `hub`'s slots.
    FakeAdService& ads;
    FakeEventAnalytics& eventAnalytics;
    FakeDesignAnalytics& designAnalytics;
    FakeAttribution& attribution;
    FakeAppServicesInitializer& appServices;
    FakeStoreReview& storeReview;
    FakeDevice& device;
    FakeRandom& random;
};

}  // namespace rb
