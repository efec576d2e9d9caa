#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/EnableElements.hpp"
#include "ads/Interstitial.hpp"
#include "ads/PunchesElementsEnable.hpp"
#include "ads/RewardManager.hpp"
#include "ads/Rewarded.hpp"
#include "analytics/AmplitudeManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/FakeServices.hpp"
#include "platform/services/ServicePump.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace rb::test {

/// Unit ids the ad tests give their managers.
inline const std::string kRewardedUnit = "00000000000000a3";
inline const std::string kInterstitialUnit = "00000000000000a2";
inline const std::string kBannerUnit = "00000000000000a1";

/// The rewarded manager and the screens it switches, as a scene wires them: the assembly screen,
/// its camera and background shown; the victory screen, the punch-style panel and its offer
/// panel hidden; the part lists on an object of their own.
struct RewardedScreens {
    Rewarded* rewarded = nullptr;
    SceneObject* victoryScreen = nullptr;
    SceneObject* assembly = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* background = nullptr;
    SceneObject* punchPanel = nullptr;
    SceneObject* punchGetPanel = nullptr;
    /// The punch panel's children 1, 2 and 3: the "Fury", "Robot" and "Zombie" slots (an image and
    /// a locked button), each with the unlocked look (child 0, hidden, an image), the locked look
    /// (child 1) and the caption (child 2, a text).
    SceneObject* slots[3] = {};
    EnableElements* partLists = nullptr;
    PunchesElementsEnable* punchStyles = nullptr;
};

/// A scene wired to recording fakes of every service and to in-memory preferences, with the
/// service pump running each frame. Build objects, then `Run` frames of game time.
class AdsFixture : public ::testing::Test {
  protected:
    AdsFixture() {
        services.hub.prefs = &prefs;
        scene.SetServices(&services.hub);
        scene.System<ServicePump>();
    }
    ~AdsFixture() override {
        // The offer holder's own reference may not be cleared by it; never leave it to the
        // next test's scene.
        RewardManager::singletone = nullptr;
    }

    /// Runs frames of dt until `seconds` of real time have passed.
    void Run(double seconds, double dt = 0.02) {
        for (double t = 0; t + dt / 2 < seconds; t += dt) scene.Frame(dt);
    }

    /// The stored keys, without the launch counters the analytics manager keeps.
    std::vector<PrefEntry> AdKeys() const {
        std::vector<PrefEntry> out;
        for (const PrefEntry& e : prefs.Entries())
            if (e.key != "SessionCount" && e.key != "RegDate" && e.key != "total_playtime")
                out.push_back(e);
        return out;
    }

    /// An object carrying the scene's analytics manager.
    AmplitudeManager& AddAnalytics() {
        return scene.CreateObject("Analytics").AddComponent<AmplitudeManager>();
    }

    /// An object carrying the offer holder, already naming `tag` (empty: never set).
    RewardManager& AddRewardManager(const std::string& tag) {
        RewardManager& manager = scene.CreateObject("Rewards").AddComponent<RewardManager>();
        manager.objectTag = tag;
        RewardManager::singletone = &manager;
        return manager;
    }

    /// The rewarded manager for kRewardedUnit with its screens.
    RewardedScreens AddRewarded() {
        RewardedScreens s;
        s.victoryScreen = &scene.CreateObject("VictoryScreen");
        s.assembly = &scene.CreateObject("CustomizebleCanvas");
        s.camera = &scene.CreateObject("Camera");
        s.background = &scene.CreateObject("BackgroundCanvas");
        s.punchPanel = &scene.CreateObject("PunchPanel");
        s.punchGetPanel = &scene.CreateObject("PunchGetPanel", s.punchPanel);
        for (SceneObject*& slot : s.slots) {
            slot = &scene.CreateObject("Slot", s.punchPanel);
            slot->AddComponent<Image>();
            slot->AddComponent<Button>().SetInteractable(false);
            SceneObject& unlocked = scene.CreateObject("Unlocked", slot);
            unlocked.AddComponent<Image>();
            unlocked.SetActive(false);
            scene.CreateObject("Locked", slot);
            scene.CreateObject("Caption", slot).AddComponent<Text>();
        }
        s.punchStyles = &s.punchPanel->AddComponent<PunchesElementsEnable>();
        s.partLists = &scene.CreateObject("PartLists").AddComponent<EnableElements>();
        s.victoryScreen->SetActive(false);
        s.punchPanel->SetActive(false);
        s.punchGetPanel->SetActive(false);

        Rewarded& rewarded = scene.CreateObject("Rewarded").AddComponent<Rewarded>();
        rewarded.adUnitId = kRewardedUnit;
        rewarded.victoryScreen = s.victoryScreen;
        rewarded.CustomizebleCanvas = s.assembly;
        rewarded.camer = s.camera;
        rewarded.backgrCanvas = s.background;
        rewarded.punchPanel = s.punchPanel;
        rewarded.punchGetPanel = s.punchGetPanel;
        s.rewarded = &rewarded;
        return s;
    }

    /// The interstitial manager for kInterstitialUnit.
    Interstitial& AddInterstitial() {
        Interstitial& interstitial =
            scene.CreateObject("Interstitial").AddComponent<Interstitial>();
        interstitial.adUnitId = kInterstitialUnit;
        return interstitial;
    }

    LogCapture log;
    FakeServices services;
    Prefs prefs = Prefs::InMemory();
    // Declared last: destroyed first, while the services and the store still exist.
    Scene scene;
};

}  // namespace rb::test
