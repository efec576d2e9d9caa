#pragma once

#include <vector>

#include "platform/services/AppServicesInitializer.hpp"

namespace rb {

/// Recording fake of the initialiser for tests: keeps each check's completion until the test
/// completes it by hand, on whatever thread the test calls `Complete` from.
class FakeAppServicesInitializer : public AppServicesInitializer {
  public:
    void CheckAndFixDependencies(Completion onCompleteOnWorker) override;
    const AppServicesApp& DefaultApp() const override { return app_; }

    /// Runs every pending completion with `status` on the calling thread, oldest first.
    void Complete(DependencyStatus status);

    /// Number of checks started.
    int checkCount = 0;

  private:
    AppServicesApp app_;
    std::vector<Completion> pending_;
};

}  // namespace rb
