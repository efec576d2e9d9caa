#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "platform/services/GameClock.hpp"
#include "platform/services/GameThreadQueue.hpp"
#include "platform/services/StoreReview.hpp"

namespace rb {

/// Behaviour of the local store review.
struct LocalStoreReviewSettings {
    /// Rating dialogs shown at most (per run); launches beyond it show nothing, as stores do.
    int quota = 1;
    /// Seconds after which an open rating dialog closes by itself; 0 or less: only
    /// `CloseRatingDialog` closes it.
    double autoCloseSeconds = 3.0;
    /// Error code every request flow completes with (`NoError`: requests succeed).
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
};

/// The shipped store review: a local rating dialog. Its state is readable so a renderer can
/// draw it; a player, a script (`CloseRatingDialog`) or the timeout closes it. Operations
/// complete through the queue, at the earliest at the next pump after the call.
class LocalStoreReview : public StoreReview {
  public:
    /// `queue` must outlive this object; `clock` gives game time in seconds.
    LocalStoreReview(GameThreadQueue& queue, GameClock clock,
                     LocalStoreReviewSettings settings = {});

    std::shared_ptr<ReviewRequestOp> RequestReviewFlow() override;
    std::shared_ptr<ReviewLaunchOp> LaunchReviewFlow(const ReviewInfo& info) override;

    /// Closes the rating dialog once its auto-close time has passed.
    void Tick() override;

    /// True while the rating dialog is up.
    bool IsRatingDialogShowing() const { return pendingLaunch_ != nullptr; }

    /// Closes the rating dialog (the player's or a script's answer); its launch operation
    /// completes with `NoError` at the next pump. Does nothing when no dialog is up.
    void CloseRatingDialog();

    /// Rating dialogs shown so far.
    int DialogsShown() const { return dialogsShown_; }

    /// Sets the error code later request flows complete with.
    void SetRequestError(ReviewErrorCode error) { settings_.requestError = error; }

  private:
    void CompleteLaunch(std::shared_ptr<ReviewLaunchOp> op, ReviewErrorCode code);

    GameThreadQueue& queue_;
    GameClock clock_;
    LocalStoreReviewSettings settings_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::uint64_t nextToken_ = 1;
    std::set<std::uint64_t> issued_;
    int dialogsShown_ = 0;
    double dialogShownAt_ = 0.0;
    std::shared_ptr<ReviewLaunchOp> pendingLaunch_;
};

}  // namespace rb
