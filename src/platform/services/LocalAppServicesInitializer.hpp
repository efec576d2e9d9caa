#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/AppServicesInitializer.hpp"

namespace rb {

/// The shipped initialiser: every check runs on its own std::thread and reports the configured
/// status (Available by default). The destructor joins every worker, so a completion never runs
/// after the initialiser is gone.
class LocalAppServicesInitializer : public AppServicesInitializer {
  public:
    explicit LocalAppServicesInitializer(DependencyStatus result = DependencyStatus::Available);
    ~LocalAppServicesInitializer() override;
    LocalAppServicesInitializer(const LocalAppServicesInitializer&) = delete;
    LocalAppServicesInitializer& operator=(const LocalAppServicesInitializer&) = delete;

    void CheckAndFixDependencies(Completion onCompleteOnWorker) override;
    const AppServicesApp& DefaultApp() const override { return app_; }

    /// Sets the status that later checks report. Safe from any thread.
    void SetResult(DependencyStatus result) { result_.store(result); }

    /// Blocks until every check started so far has completed (tests, orderly shutdown).
    void WaitForChecks();

  private:
    const AppServicesApp app_;
    std::atomic<DependencyStatus> result_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

}  // namespace rb
