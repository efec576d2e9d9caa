/*
 * Runs each dependency check on a new thread that only reports a preset status, and keeps the
 * threads in a list so they can be joined.
 */
#include "platform/services/LocalAppServicesInitializer.hpp"

#include <exception>

#include "platform/core/Log.hpp"

namespace rb {

LocalAppServicesInitializer::LocalAppServicesInitializer(DependencyStatus result)
    : result_(result) {}

LocalAppServicesInitializer::~LocalAppServicesInitializer() {
    WaitForChecks();
}

void LocalAppServicesInitializer::CheckAndFixDependencies(Completion onCompleteOnWorker) {
    // Read on the calling thread, so a later `SetResult` does not change a check already started.
    const DependencyStatus status = result_.load();
    std::lock_guard lock(mutex_);
    workers_.emplace_back([completion = std::move(onCompleteOnWorker), status] {
        if (!completion) return;
        // An exception leaving a thread's function would terminate the program, so it ends here as
        // a log line.
        try {
            completion(status);
        } catch (const std::exception& e) {
            Log::Error(std::string("app services: dependency check completion failed: ") +
                       e.what());
        } catch (...) {
            Log::Error("app services: dependency check completion failed");
        }
    });
}

void LocalAppServicesInitializer::WaitForChecks() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // Joining happens without the lock; otherwise a completion that starts another check would
        // wait for `mutex_` while this waits for it.
        workers.swap(workers_);
    }
    for (auto& worker : workers)
        if (worker.joinable()) worker.join();
}

}  // namespace rb
