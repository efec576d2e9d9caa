#pragma once

#include "platform/core/Component.hpp"

namespace rb {

struct AppServicesApp;
enum class DependencyStatus;

/// Runs the app services' dependency check when it starts. The check completes on a worker
/// thread; that completion only hands the status to the game thread (the services' queue,
/// pumped at the start of each frame), where OnDependencyCheckDone keeps `app` or writes the
/// error line. So `app` is only ever touched on the game thread, and a completion that arrives
/// after this component is gone does nothing.
class FirebaseInit : public ComponentOf<FirebaseInit> {
  public:
    static constexpr const char* kTypeName = "FirebaseInit";

    /// The initialiser's default application object, kept once the check reported every
    /// dependency available; null before that and after any other result. Owned by the
    /// initialiser; nothing in the game reads it.
    const AppServicesApp* app = nullptr;

    /// Starts the dependency check.
    void OnStart() override;

    /// The check's result, on the game thread: keeps `app` when the status is Available,
    /// otherwise writes "Could not resolve all Firebase dependencies: " followed by the status
    /// name to the error log.
    void OnDependencyCheckDone(DependencyStatus status);
};

}  // namespace rb
