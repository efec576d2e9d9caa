#include "ads/Rewarded.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void Rewarded::LoadRewardedAd() {}
void Rewarded::LoadFirstLevel() {}
void Rewarded::ShowRewardedAd() {}
void Rewarded::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Rewarded::OnRewardedAdLoadFailedEvent(const std::string& /*adUnitId*/, const AdErrorInfo& /*errorInfo*/) {}
void Rewarded::OnRewardedAdDisplayedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Rewarded::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/, const AdErrorInfo& /*errorInfo*/, const AdInfo& /*adInfo*/) {}
void Rewarded::OnRewardedAdClickedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Rewarded::OnRewardedAdHiddenEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Rewarded::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/, const AdReward& /*reward*/, const AdInfo& /*adInfo*/) {}
void Rewarded::OnRewardedAdRevenuePaidEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Rewarded::CountCompletedAd(Services& /*services*/) {}
void Rewarded::VisitFields(FieldVisitor& /*v*/) {}
void Rewarded::OnCreate() {}
void Rewarded::OnDestroy() {}
void Rewarded::OnStart() {}

}  // namespace rb
