/*
 * Imitates a store review in two steps: a request issues a one-time token, and a launch spends it
 * to open a pretend rating dialog. Results are posted to the game thread queue, so an operation
 * completes at a pump and not inside the call that made it. An open dialog is simply the pending
 * launch, which ends through `Tick` or `CloseRatingDialog`.
 */
#include "platform/services/LocalStoreReview.hpp"

namespace rb {

LocalStoreReview::LocalStoreReview(GameThreadQueue& queue, GameClock clock,
                                   LocalStoreReviewSettings settings)
    : queue_(queue), clock_(std::move(clock)), settings_(settings) {}

std::shared_ptr<ReviewRequestOp> LocalStoreReview::RequestReviewFlow() {
    auto op = std::make_shared<ReviewRequestOp>();
    ReviewRequestResult result;
    result.error = settings_.requestError;
    if (result.error == ReviewErrorCode::NoError) {
        result.info = ReviewInfo{nextToken_++};
        issued_.insert(result.info->token);
    }
    queue_.Post(lifetime_, [op, result] { op->Complete(result); });
    return op;
}

std::shared_ptr<ReviewLaunchOp> LocalStoreReview::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewLaunchOp>();
    // Each request's information opens at most one launch.
    if (issued_.erase(info.token) == 0) {
        CompleteLaunch(op, ReviewErrorCode::InvalidRequest);
    } else if (dialogsShown_ >= settings_.quota || pendingLaunch_) {
        // `NoError` means only that the flow ended: past the quota, or with a dialog already open,
        // none is shown.
        CompleteLaunch(op, ReviewErrorCode::NoError);
    } else {
        ++dialogsShown_;
        dialogShownAt_ = clock_ ? clock_() : 0.0;
        pendingLaunch_ = op;
    }
    return op;
}

void LocalStoreReview::Tick() {
    // An auto-close time of zero or less keeps the dialog open until `CloseRatingDialog` is
    // called.
    if (!pendingLaunch_ || settings_.autoCloseSeconds <= 0.0) return;
    const double now = clock_ ? clock_() : 0.0;
    // A dialog shown at 10.0 with a 2.5 second limit closes at the first tick at 12.5 or later.
    if (now >= dialogShownAt_ + settings_.autoCloseSeconds) CloseRatingDialog();
}

void LocalStoreReview::CloseRatingDialog() {
    if (!pendingLaunch_) return;
    CompleteLaunch(std::move(pendingLaunch_), ReviewErrorCode::NoError);
    pendingLaunch_.reset();
}

void LocalStoreReview::CompleteLaunch(std::shared_ptr<ReviewLaunchOp> op, ReviewErrorCode code) {
    queue_.Post(lifetime_, [op = std::move(op), code] { op->Complete(code); });
}

}  // namespace rb
