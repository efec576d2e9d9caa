#include "ads/RequestManager.hpp"

#include <memory>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/StoreReview.hpp"

namespace rb {

Routine RequestManager::RateUs() {
    // The routine runs on the caller's component, so this manager may be gone by the time an
    // operation completes; it then ends without touching it.
    const std::weak_ptr<char> alive = Life();
    Services& services = GetScene().GetServices();
    if (!services.storeReview) throw MissingReference("no store review service");
    _reviewManager = services.storeReview.get();
    Log::Info("RateUs");

    const std::shared_ptr<ReviewRequestOp> request = _reviewManager->RequestReviewFlow();
    // The awaiters are named locals: temporaries holding shared state inside a co_await
    // expression are released twice by GCC 12.
    WaitAwaiter requestDone = WaitUntil([request] { return request->IsDone(); });
    co_await requestDone;
    if (alive.expired()) co_return;
    const ReviewRequestResult& requested = request->Result();
    if (requested.error != ReviewErrorCode::NoError || !requested.info) co_return;

    _playReviewInfo = std::make_shared<ReviewInfo>(*requested.info);
    const std::shared_ptr<ReviewLaunchOp> launch =
        _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    WaitAwaiter launchDone = WaitUntil([launch] { return launch->IsDone(); });
    co_await launchDone;
    if (alive.expired()) co_return;
    // Whether the player rated is not reported; the information is used up either way.
    _playReviewInfo.reset();
}

void RequestManager::OnCreate() {
    singletone = this;
}

void RequestManager::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

}  // namespace rb
