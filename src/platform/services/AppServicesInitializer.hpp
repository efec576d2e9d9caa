#pragma once

#include <functional>
#include <string>

namespace rb {

/// Outcome of the app services' dependency check.
enum class DependencyStatus {
    Available,                  ///< every dependency is present and usable
    UnavailableDisabled,        ///< a needed service is disabled on the device
    UnavailableInvalid,         ///< a needed service is installed but invalid
    UnavailableMissing,         ///< a needed service is not installed
    UnavailablePermission,      ///< the app lacks a permission the services need
    UnavailableUpdateRequired,  ///< a needed service must be updated first
    UnavailableUpdating,        ///< a needed service is being updated
    UnavailableOther,           ///< any other failure
};

/// The status's name as written in logs: "Available", "UnavailableDisabled", ...
const char* DependencyStatusName(DependencyStatus status);

/// The app services' default application object, kept by the game once the check succeeded.
struct AppServicesApp {
    /// The application's name.
    std::string name = "[DEFAULT]";
};

/// The app services initialiser: checks (and fixes where it can) the dependencies the other
/// services need. The check completes asynchronously ON A WORKER THREAD, not on the game thread:
/// the completion callback must be thread-safe. It should only copy what it needs and hand the
/// rest to the game thread, e.g. `queue.Post(...)` on the `GameThreadQueue` (which is safe from
/// any thread), guarded by a lifetime token if the receiver may be destroyed meanwhile.
class AppServicesInitializer {
  public:
    using Completion = std::function<void(DependencyStatus)>;

    virtual ~AppServicesInitializer() = default;

    /// Starts a dependency check; returns at once. `onCompleteOnWorker` runs once, later, on a
    /// worker thread, with the status. An exception it throws is caught and logged.
    virtual void CheckAndFixDependencies(Completion onCompleteOnWorker) = 0;

    /// The default application object; valid while the initialiser lives and immutable, so it
    /// may be read from the completion callback.
    virtual const AppServicesApp& DefaultApp() const = 0;
};

}  // namespace rb
