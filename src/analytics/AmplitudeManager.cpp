#include "analytics/AmplitudeManager.hpp"

// Stand-in so the ad managers link before the analytics manager lands: empty bodies of the
// members they call, and of the hooks that make the class constructible.

namespace rb {

void AmplitudeManager::AdsEvent(const std::string& /*eventName*/, const AdInfo& /*adInfo*/,
                                const std::string& /*result*/) {}
void AmplitudeManager::AdsEventFailed(const std::string& /*eventName*/,
                                      const ParamMap& /*parameters*/) {}
void AmplitudeManager::OnCreate() {}
void AmplitudeManager::OnStart() {}
void AmplitudeManager::OnApplicationPause(bool /*paused*/) {}

}  // namespace rb
