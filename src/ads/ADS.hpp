#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

struct AdConfiguration;

/// Starts the advertising service, asks for consent where it applies, shows the banner and stops
/// game time while out of focus.
class ADS : public ComponentOf<ADS> {
  public:
    static constexpr const char* kTypeName = "ADS";

    /// The banner ad unit id, setting "ads.bannerAdUnitId"; given when the component is made
    /// (see RegisterAdsComponents) and not changed afterwards. Not a scene field.
    std::string bannerAdUnitId;
    /// The ad account's SDK key, setting "ads.sdkKey"; given when the component is made and
    /// handed to the service at start. A secret: never logged and never a scene field.
    std::string sdkKey;

    /// The service finished initialising: consent dialog once, then the banner.
    void OnSdkInitializedEvent(const AdConfiguration& configuration);

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Subscribes to the end of initialisation, gives the SDK key and initialises.
    void OnStart() override;
    /// Time scale 1 with focus, 0 without.
    void OnApplicationFocus(bool focused) override;
};

}  // namespace rb
