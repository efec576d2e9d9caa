/*
 * Returns an operation for each request or launch and keeps a shared reference to it, so a test
 * can finish it later; requests and launches wait in separate lists.
 */
#include "platform/services/FakeStoreReview.hpp"

namespace rb {

std::shared_ptr<ReviewRequestOp> FakeStoreReview::RequestReviewFlow() {
    ++requestCount;
    requests_.push_back(std::make_shared<ReviewRequestOp>());
    return requests_.back();
}

std::shared_ptr<ReviewLaunchOp> FakeStoreReview::LaunchReviewFlow(const ReviewInfo& info) {
    launches.push_back(info);
    launchOps_.push_back(std::make_shared<ReviewLaunchOp>());
    return launchOps_.back();
}

bool FakeStoreReview::CompleteRequest(ReviewRequestResult result) {
    if (requests_.empty()) return false;
    // This copy keeps the operation alive once it leaves the list, and removing it first lets the
    // completion start another request.
    auto op = requests_.front();
    requests_.erase(requests_.begin());
    op->Complete(std::move(result));
    return true;
}

bool FakeStoreReview::CompleteLaunch(ReviewErrorCode code) {
    if (launchOps_.empty()) return false;
    auto op = launchOps_.front();
    launchOps_.erase(launchOps_.begin());
    op->Complete(code);
    return true;
}

}  // namespace rb
