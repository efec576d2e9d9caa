#include "analytics/FirebaseInit.hpp"

#include <memory>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"

namespace rb {

void FirebaseInit::OnStart() {
    Services& services = GetScene().GetServices();
    if (!services.appServices) throw MissingReference("FirebaseInit: no app services initialiser");
    GameThreadQueue* queue = &services.queue;
    std::weak_ptr<const void> life = Life();
    // Runs on the initialiser's worker: it touches nothing but the thread-safe queue and its
    // own copies; the posted task runs only while this component still exists.
    services.appServices->CheckAndFixDependencies([queue, life, this](DependencyStatus status) {
        queue->Post(life, [this, status] { OnDependencyCheckDone(status); });
    });
}

void FirebaseInit::OnDependencyCheckDone(DependencyStatus status) {
    if (status == DependencyStatus::Available) {
        Services& services = GetScene().GetServices();
        if (services.appServices) app = &services.appServices->DefaultApp();
        return;
    }
    Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
               DependencyStatusName(status));
}

}  // namespace rb
