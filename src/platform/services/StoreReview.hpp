#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/services/AsyncOp.hpp"

namespace rb {

/// Error code of a store review operation.
enum class ReviewErrorCode {
    NoError,         ///< the operation succeeded
    StoreNotFound,   ///< no store app to review in
    InvalidRequest,  ///< the launch was given review information the request flow did not issue,
                     ///< or information already used
    ErrorUnknown,    ///< any other failure
};

/// Review information handed out by a successful request flow; pass it to one launch flow.
struct ReviewInfo {
    /// Opaque handle of the store's review session.
    std::uint64_t token = 0;
    bool operator==(const ReviewInfo&) const = default;
};

/// Result of the request flow: the error code and, when it is `NoError`, the review information.
struct ReviewRequestResult {
    /// `NoError` or why the request failed.
    ReviewErrorCode error = ReviewErrorCode::NoError;
    /// Present exactly when `error` is `NoError`.
    std::optional<ReviewInfo> info;
};

/// The request flow's asynchronous operation.
using ReviewRequestOp = AsyncOp<ReviewRequestResult>;
/// The launch flow's asynchronous operation; completes with an error code.
using ReviewLaunchOp = AsyncOp<ReviewErrorCode>;

/// The store's in-app review service (the game's review manager). Both flows return at once; their
/// operations complete later on the game thread (see `AsyncOp`). Game thread only.
class StoreReview {
  public:
    virtual ~StoreReview() = default;

    /// Asks the store whether a review may be requested. Completes with `NoError` and review
    /// information, or with an error code and no information.
    virtual std::shared_ptr<ReviewRequestOp> RequestReviewFlow() = 0;

    /// Shows the store's rating dialog for `info`. Completes when the dialog has closed, or at
    /// once (with `NoError`, showing nothing) when the store's quota of dialogs is used up; the
    /// code does not say whether the player rated.
    virtual std::shared_ptr<ReviewLaunchOp> LaunchReviewFlow(const ReviewInfo& info) = 0;

    /// Frame hook: fires work that has come due (a dialog's close timeout). The frame loop calls
    /// it once per frame, before the queue is pumped. Does nothing by default.
    virtual void Tick() {}
};

}  // namespace rb
