/*
 * Parks the completion of each dependency check until `Complete` hands them all one status.
 */
#include "platform/services/FakeAppServicesInitializer.hpp"

namespace rb {

void FakeAppServicesInitializer::CheckAndFixDependencies(Completion onCompleteOnWorker) {
    ++checkCount;
    pending_.push_back(std::move(onCompleteOnWorker));
}

void FakeAppServicesInitializer::Complete(DependencyStatus status) {
    // Emptied before the loop, so a completion may start another check, which then waits for the
    // next `Complete`.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& completion : pending)
        if (completion) completion(status);
}

}  // namespace rb
