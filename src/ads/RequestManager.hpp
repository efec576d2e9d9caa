#pragma once

#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/time/Routine.hpp"

namespace rb {

struct ReviewInfo;
class StoreReview;

/// Asks the store's review service to let the player rate the game.
class RequestManager : public ComponentOf<RequestManager> {
  public:
    static constexpr const char* kTypeName = "RequestManager";

    /// The scene's one RequestManager; set when created, cleared when destroyed.
    static inline RequestManager* singletone = nullptr;

    /// The store review service, taken anew at every `RateUs` run; not owned.
    StoreReview* _reviewManager = nullptr;
    /// Review information of a successful request flow; empty once the launch flow finished.
    std::shared_ptr<ReviewInfo> _playReviewInfo;

    /// The review request, as a routine for the caller to run.
    Routine RateUs();

    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
};

}  // namespace rb
