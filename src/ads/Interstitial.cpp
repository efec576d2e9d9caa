#include "ads/Interstitial.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void Interstitial::LoadInterstitial() {}
void Interstitial::ShowInterstitial() {}
void Interstitial::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Interstitial::OnInterstitialLoadFailedEvent(const std::string& /*adUnitId*/, const AdErrorInfo& /*errorInfo*/) {}
void Interstitial::OnInterstitialDisplayedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Interstitial::OnInterstitialAdFailedToDisplayEvent(const std::string& /*adUnitId*/, const AdErrorInfo& /*errorInfo*/, const AdInfo& /*adInfo*/) {}
void Interstitial::OnInterstitialClickedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Interstitial::OnInterstitialHiddenEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Interstitial::VisitFields(FieldVisitor& /*v*/) {}
void Interstitial::OnCreate() {}
void Interstitial::OnDestroy() {}
void Interstitial::OnStart() {}

}  // namespace rb
