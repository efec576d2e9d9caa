#include "ads/GetElementShow.hpp"

#include "ads/Rewarded.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"

namespace rb {
void GetElementShow::TryLoad() {
    tryLoadPending_ = false;
    if (GetScene().GetServices().RequireAds().IsRewardedAdReady(rw->adUnitId)) {
        SetPressable(true);
    } else {
        tryLoadPending_ = true;
        Invoke(&GetElementShow::TryLoad, 1.0);
        Log::Info("adadada");
    }
    rw->LoadFirstLevel();
}

void GetElementShow::OnCreate() {
    // A copy (a cloned button) starts without a polling chain of its own.
    tryLoadPending_ = false;
    rw = GetScene().Find<Rewarded>();
    if (!GetComponent<Button>())
        Log::Error("GetElementShow: '" + Owner().Path() + "' has no Button to hold back");
}

void GetElementShow::OnEnable() {
    SetPressable(false);
    Log::Info("tryLoad");
    AdService& ads = GetScene().GetServices().RequireAds();
    const std::string& adUnitId = rw->adUnitId;
    ads.LoadRewardedAd(adUnitId);
    // Delayed calls are never cancelled: a chain still polling from an earlier enabling keeps
    // doing so, and a second one would only double the load requests.
    if (!tryLoadPending_) {
        tryLoadPending_ = true;
        Invoke(&GetElementShow::TryLoad, 1.0);
    }
    if (ads.IsRewardedAdReady(adUnitId)) {
        SetPressable(true);
        Log::Info("Loaded");
    } else {
        Log::Info("notLoad");
        ads.LoadRewardedAd(adUnitId);
    }
}

void GetElementShow::SetPressable(bool pressable) {
    if (Button* button = GetComponent<Button>()) button->SetInteractable(pressable);
}

}  // namespace rb
