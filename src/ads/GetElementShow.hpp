#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Rewarded;

/// Keeps a reward button unpressable until a rewarded ad is ready.
class GetElementShow : public ComponentOf<GetElementShow> {
  public:
    static constexpr const char* kTypeName = "GetElementShow";

    /// The scene's rewarded-ad manager, looked up when created.
    Ref<Rewarded> rw;

    /// Polls for a ready ad; run as a delayed call every second.
    void TryLoad();

    /// Looks up `rw`.
    void OnCreate() override;
    /// Starts loading and polling.
    void OnEnable() override;
};

}  // namespace rb
