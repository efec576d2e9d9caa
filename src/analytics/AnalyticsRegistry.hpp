#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the analytics components (AmplitudeManager, FirebaseInit, GameAnalyticsMngr) and
/// the operations a scene may bind to them: AmplitudeManager's SendMenuEvent and SendMinutes.
void RegisterAnalyticsComponents(ComponentRegistry& registry);

}  // namespace rb
