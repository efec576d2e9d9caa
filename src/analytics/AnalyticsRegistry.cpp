/*
 * Puts three component types into the caller's registry.
 */
#include "analytics/AnalyticsRegistry.hpp"

#include "analytics/AmplitudeManager.hpp"
#include "analytics/FirebaseInit.hpp"
#include "analytics/GameAnalyticsMngr.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterAnalyticsComponents(ComponentRegistry& registry) {
    registry.Add<AmplitudeManager>();
    // The name is a separate string literal, so renaming the method leaves the name a scene binds
    // to unchanged.
    registry.AddOperation("SendMenuEvent", &AmplitudeManager::SendMenuEvent);
    registry.AddOperation("SendMinutes", &AmplitudeManager::SendMinutes);
    registry.Add<FirebaseInit>();
    registry.Add<GameAnalyticsMngr>();
}

}  // namespace rb
