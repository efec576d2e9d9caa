#pragma once

#include <memory>
#include <vector>

#include "platform/services/StoreReview.hpp"

namespace rb {

/// Recording fake of the store review for tests: every operation stays pending until the test
/// completes it by hand (on the calling thread, at once).
class FakeStoreReview : public StoreReview {
  public:
    std::shared_ptr<ReviewRequestOp> RequestReviewFlow() override;
    std::shared_ptr<ReviewLaunchOp> LaunchReviewFlow(const ReviewInfo& info) override;

    /// Completes the oldest pending request flow. Returns false when none is pending.
    bool CompleteRequest(ReviewRequestResult result);
    /// Completes the oldest pending launch flow. Returns false when none is pending.
    bool CompleteLaunch(ReviewErrorCode code);

    /// Number of request flows started.
    int requestCount = 0;
    /// The information of every launch flow started, oldest first.
    std::vector<ReviewInfo> launches;

  private:
    std::vector<std::shared_ptr<ReviewRequestOp>> requests_;
    std::vector<std::shared_ptr<ReviewLaunchOp>> launchOps_;
};

}  // namespace rb
