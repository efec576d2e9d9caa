#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

struct AppServicesApp;
enum class DependencyStatus;

/// Runs the app services' dependency check at start.
class FirebaseInit : public ComponentOf<FirebaseInit> {
  public:
    static constexpr const char* kTypeName = "FirebaseInit";

    /// The app services' default application, kept once the check succeeded.
    const AppServicesApp* app = nullptr;

    /// Completion of the check: keeps `app` or writes the error line.
    void OnDependencyCheckDone(DependencyStatus status);

    /// Starts the dependency check.
    void OnStart() override;
};

}  // namespace rb
