#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

struct AdErrorInfo;
struct AdInfo;

/// Tells the player when a rewarded ad they asked for cannot be shown: the service's display
/// failure shows `note` for `seconds`, so a press on a reward button never does nothing
/// visible. The offer stays where it was (its button, and no-thanks where there is one).
class AdFailedNote : public ComponentOf<AdFailedNote> {
  public:
    static constexpr const char* kTypeName = "AdFailedNote";

    /// Set in the scene: the message shown (hidden while no failure is to be told).
    Ref<SceneObject> note;
    /// How long the message stays, in seconds of game time.
    float seconds = 3.0f;

    /// Scene fields: "note", "seconds".
    void VisitFields(FieldVisitor& v) override;
    /// Hides the note and listens to the ad service's rewarded display failures.
    void OnStart() override;
    /// Hides the note once its time is up.
    void OnFrame() override;
    /// A rewarded ad failed to show: the note comes up (again) for `seconds`.
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                          const AdInfo& adInfo);

  private:
    double hideAt_ = -1;
};

}  // namespace rb
