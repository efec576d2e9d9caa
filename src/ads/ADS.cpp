#include "ads/ADS.hpp"

#include <memory>

#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"

namespace rb {
void ADS::OnSdkInitializedEvent(const AdConfiguration& configuration) {
    Services& services = GetScene().GetServices();
    AdService& ads = services.RequireAds();
    Prefs& prefs = services.RequirePrefs();
    // The consent dialog is asked for once per installation, and only where the rules apply;
    // the service handles the player's answer.
    if (configuration.consentDialogState == ConsentDialogState::Applies && !prefs.Has("GDPR")) {
        ads.ShowConsentDialog();
        prefs.WriteInt("GDPR", 1);
    }
    ads.CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor(bannerAdUnitId, AdColor{1.0f, 1.0f, 1.0f, 1.0f});
    ads.ShowBanner(bannerAdUnitId);
}

void ADS::VisitFields(FieldVisitor& /*v*/) {}

void ADS::OnStart() {
    AdService& ads = GetScene().GetServices().RequireAds();
    ads.initialized.Subscribe(std::weak_ptr<const void>(Life()),
                              [this](const AdConfiguration& configuration) {
                                  Scene::Guard(this, "OnSdkInitializedEvent",
                                               [&] { OnSdkInitializedEvent(configuration); });
                              });
    ads.SetSdkKey(sdkKey);
    ads.Initialize();
}

void ADS::OnApplicationFocus(bool focused) {
    // Game time stands still while the application is out of focus.
    GetScene().GetClock().SetTimeScale(focused ? 1.0 : 0.0);
}

}  // namespace rb
