// The browser build runs on one thread (no pthreads), so the dependency check completes at once
// on the calling thread instead of on a worker. The completion only posts to the game thread's
// queue, so it runs later on a frame, as it would after a worker.
#include "platform/services/LocalAppServicesInitializer.hpp"

#include <exception>

#include "platform/core/Log.hpp"

namespace rb {

LocalAppServicesInitializer::LocalAppServicesInitializer(DependencyStatus result)
    : result_(result) {}

LocalAppServicesInitializer::~LocalAppServicesInitializer() = default;

void LocalAppServicesInitializer::CheckAndFixDependencies(Completion onCompleteOnWorker) {
    if (!onCompleteOnWorker) return;
    try {
        onCompleteOnWorker(result_.load());
    } catch (const std::exception& e) {
        Log::Error(std::string("app services: dependency check completion failed: ") + e.what());
    } catch (...) {
        Log::Error("app services: dependency check completion failed");
    }
}

void LocalAppServicesInitializer::WaitForChecks() {}

}  // namespace rb
