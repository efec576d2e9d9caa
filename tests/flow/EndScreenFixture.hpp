#pragma once

#include <string>
#include <vector>

#include "ads/RequestManager.hpp"
#include "ads/RewardManager.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/FillImage.hpp"
#include "flow/WinElements.hpp"
#include "platform/render/Outline.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "support/GameFixture.hpp"

namespace rb::test {

/// The part kinds of the end screen's items, in list order.
inline const std::vector<std::string> kLevelItemTags = {"Jainsaw", "Sabel", "Hammer"};
inline const std::vector<std::string> kMeterItemTags = {"Turbine", "Rolic",   "Spring", "Sabel",
                                                        "Hammer",  "Jainsaw", "Rolic",  "Spring"};

/// A game scene with the end screen as the game's scene holds it: the referee that raises the
/// results, the review request, the offer tag's holder, and the screen with its caption, faces,
/// buttons, confetti, the by-level items and the meter items (each with its unlock meter: child 0
/// the full mark, child 1 the filling image). Everything the screen shows starts visible, so a
/// test sees what the screen hides.
class EndScreenScene {
  public:
    struct Layout {
        int levelItems = 2;
        int meterItems = 8;
        bool withRequestManager = true;
    };

    EndScreenScene(GameFixture& fx, Layout layout) {
        if (layout.withRequestManager) fx.Add<RequestManager>("Requests");
        reward = &fx.Add<RewardManager>("Rewards");
        // The offer tag's holder is reached class-wide; set here for the tests' scenes and
        // cleared again by the destructor.
        RewardManager::singletone = reward;
        reward->objectTag = "before";
        referee = &fx.Add<RobotsDeath>("Referee");
        joystick = &fx.CreateObject("Joystick");
        saberOutline = &fx.Add<Outline>("Saber");

        screen = &fx.CreateObject("EndScreen");
        win = &screen->AddComponent<WinElements>();
        caption = &fx.Add<Text>("Result", screen);
        winEmoji = &fx.CreateObject("WinEmoji", screen);
        looseEmoji = &fx.CreateObject("LooseEmoji", screen);
        youUnlock = &fx.CreateObject("YouUnlock", screen);
        get = &fx.CreateObject("Get", screen);
        next = &fx.CreateObject("Next", screen);
        for (int i = 0; i < 2; ++i)
            confetti.push_back(&fx.Add<ParticleSystem>("Confetti" + std::to_string(i), screen));
        for (int i = 0; i < layout.levelItems; ++i) {
            SceneObject& item = fx.CreateObject("LevelItem" + std::to_string(i), screen);
            item.SetTag(kLevelItemTags.at(i));
            levelItems.push_back(&item);
        }
        for (int i = 0; i < layout.meterItems; ++i) {
            SceneObject& item = fx.CreateObject("MeterItem" + std::to_string(i), screen);
            item.SetTag(kMeterItemTags.at(i));
            meters.push_back(&item.AddComponent<FillImage>());
            fullMarks.push_back(&fx.CreateObject("Full", &item));
            fills.push_back(&fx.Add<Image>("Fill", &item));
            // Hidden in the scene, as the screen's own enabling would leave them.
            item.SetActive(false);
            meterItems.push_back(&item);
        }

        win->resultPanel = caption;
        win->joystick = joystick;
        win->winEmoji = winEmoji;
        win->looseEmoji = looseEmoji;
        win->_youUnlock = youUnlock;
        win->_get = get;
        win->_next = next;
        win->sabers = {&saberOutline->Owner()};
        for (ParticleSystem* p : confetti) win->conf.push_back(p);
        for (SceneObject* item : levelItems) win->winObjects.push_back(item);
        for (SceneObject* item : meterItems) win->imageObjects.push_back(item);
    }
    ~EndScreenScene() {
        if (RewardManager::singletone == reward) RewardManager::singletone = nullptr;
    }
    EndScreenScene(const EndScreenScene&) = delete;
    EndScreenScene& operator=(const EndScreenScene&) = delete;

    /// Hides and shows the end screen, as the play start and the next death do.
    void ShowAgain() {
        screen->SetActive(false);
        screen->SetActive(true);
    }
    /// The by-level and meter items now shown.
    std::vector<std::string> ShownItems() const {
        std::vector<std::string> out;
        for (SceneObject* item : levelItems)
            if (item->ActiveSelf()) out.push_back(item->Name());
        for (SceneObject* item : meterItems)
            if (item->ActiveSelf()) out.push_back(item->Name());
        return out;
    }
    bool AnyConfettiPlaying() const {
        for (ParticleSystem* p : confetti)
            if (p->IsPlaying()) return true;
        return false;
    }

    RewardManager* reward = nullptr;
    RobotsDeath* referee = nullptr;
    SceneObject* joystick = nullptr;
    Outline* saberOutline = nullptr;
    SceneObject* screen = nullptr;
    WinElements* win = nullptr;
    Text* caption = nullptr;
    SceneObject* winEmoji = nullptr;
    SceneObject* looseEmoji = nullptr;
    SceneObject* youUnlock = nullptr;
    SceneObject* get = nullptr;
    SceneObject* next = nullptr;
    std::vector<ParticleSystem*> confetti;
    std::vector<SceneObject*> levelItems;
    std::vector<SceneObject*> meterItems;
    std::vector<FillImage*> meters;
    std::vector<SceneObject*> fullMarks;
    std::vector<Image*> fills;
};

}  // namespace rb::test
