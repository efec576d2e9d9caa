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

    /// Polls for a ready ad; run as a delayed call every second until one is ready.
    void TryLoad();

    /// Looks up `rw`.
    void OnCreate() override;
    /// Locks the button, starts loading and polling, and unlocks it at once if an ad is ready.
    void OnEnable() override;

  private:
    /// Makes the object's button pressable or not.
    void SetPressable(bool pressable);

    /// True while a delayed TryLoad is scheduled: each enabling joins the one polling chain
    /// instead of starting another.
    bool tryLoadPending_ = false;
};

}  // namespace rb
