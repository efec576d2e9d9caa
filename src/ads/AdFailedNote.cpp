/*
 * Shows and hides the failure note by one deadline in game time. Starting hides the note and
 * subscribes to display failures; a failure shows it and sets the deadline, and the frame update
 * hides it again. A negative deadline means none is pending.
 */
#include "ads/AdFailedNote.hpp"

#include "ads/ComponentListener.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Services.hpp"

namespace rb {

void AdFailedNote::VisitFields(FieldVisitor& v) {
    v.Field("note", note, FieldRule{.required = true});
    v.Field("seconds", seconds);
}

void AdFailedNote::OnStart() {
    SetActiveIfLive(note, false);
    ComponentListener::Listen(GetScene().GetServices().RequireAds().rewarded.displayFailed, this,
                              "OnRewardedAdFailedToDisplayEvent",
                              &AdFailedNote::OnRewardedAdFailedToDisplayEvent);
}

void AdFailedNote::OnFrame() {
    if (hideAt_ >= 0 && GetScene().GetClock().Time() >= hideAt_) {
        hideAt_ = -1;
        SetActiveIfLive(note, false);
    }
}

void AdFailedNote::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                    const AdErrorInfo& /*errorInfo*/,
                                                    const AdInfo& /*adInfo*/) {
    SetActiveIfLive(note, true);
    // Replaces a running deadline: with 3 seconds, failures at 10 and 12 hide the note at 15.
    hideAt_ = GetScene().GetClock().Time() + seconds;
}

}  // namespace rb
