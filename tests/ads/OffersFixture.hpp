#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "ads/AdsFixture.hpp"
#include "ads/EnableElements.hpp"
#include "ads/PunchesElementsEnable.hpp"
#include "ads/RewardManager.hpp"
#include "assembly/PartsFlick.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace rb::test {

/// The assembly screen's part lists as a scene lays them out: a hidden screen carrying
/// `EnableElements`, its cards (locked in the scene, each at its own world position under a
/// moved line) and a hidden watch-ad button template elsewhere.
struct PartListsScene {
    SceneObject* screen = nullptr;
    EnableElements* lists = nullptr;
    SceneObject* watchAdBtn = nullptr;
    /// `parts` then `legs`, in list order.
    std::vector<SceneObject*> cards;

    /// The watch-ad buttons now lying over card i (its children carrying its tag).
    std::vector<SceneObject*> CoversOf(std::size_t i) const {
        std::vector<SceneObject*> out;
        for (SceneObject* child : cards[i]->GetTransform().Children())
            if (child->CompareTag(cards[i]->Tag()) && !child->PendingDestroy())
                out.push_back(child);
        return out;
    }
    bool Pressable(std::size_t i) const {
        return cards[i]->GetComponent<Button>()->IsInteractable();
    }
    /// One letter per card: 'L' locked under one active watch-ad button, 'U' unlocked
    /// (pressable, uncovered), '.' untouched (still locked, uncovered); '?' anything else.
    std::string States() const {
        std::string out;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const auto covers = CoversOf(i);
            const bool covered = covers.size() == 1 && covers[0]->ActiveSelf();
            if (covered && !Pressable(i))
                out += 'L';
            else if (covers.empty())
                out += Pressable(i) ? 'U' : '.';
            else
                out += '?';
        }
        return out;
    }
};

/// The punch-style panel as a scene lays it out: a hidden panel carrying
/// `PunchesElementsEnable` whose child 0 is the offer panel (hidden) and whose children 1 to 3
/// are the "Fury", "Robot" and "Zombie" slots; the three locked-style buttons (hidden, untagged)
/// lie elsewhere. A slot has a grey image and a locked button; its children are the unlocked look
/// (hidden, an orange image), the locked look and the caption (a text reading "?").
struct PunchPanelScene {
    SceneObject* panel = nullptr;
    SceneObject* offerPanel = nullptr;
    PunchesElementsEnable* styles = nullptr;
    SceneObject* slots[3] = {};
    std::vector<SceneObject*> btns;

    static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
    static constexpr Color kOrange{1, 0.5f, 0, 1};

    /// Whether slot i (0..2) shows its unlocked state, every piece of it checked.
    bool SlotUnlocked(int i, const std::string& caption) const {
        const Transform& t = slots[i]->GetTransform();
        return t.Child(0).ActiveSelf() && !t.Child(1).ActiveSelf() &&
               t.Child(2).GetComponent<Text>()->GetText() == caption &&
               slots[i]->GetComponent<Image>()->GetColor() == kOrange &&
               slots[i]->GetComponent<Button>()->IsInteractable();
    }
    /// Whether slot i shows its locked state as the scene left it.
    bool SlotLocked(int i) const {
        const Transform& t = slots[i]->GetTransform();
        return !t.Child(0).ActiveSelf() && t.Child(1).ActiveSelf() &&
               t.Child(2).GetComponent<Text>()->GetText() == "?" &&
               slots[i]->GetComponent<Image>()->GetColor() == kGrey &&
               !slots[i]->GetComponent<Button>()->IsInteractable();
    }
    /// One letter per locked-style button: its style's initial when it is shown, '.' if hidden.
    std::string Shown() const {
        std::string out;
        for (SceneObject* b : btns) out += b->ActiveSelf() ? b->Tag().substr(0, 1) : ".";
        return out;
    }
};

/// True when two world positions agree to a thousandth of a unit.
inline bool Near(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
           std::abs(a.z - b.z) < 1e-3f;
}

/// Ad test scene plus builders for the offer screens.
class OffersFixture : public AdsFixture {
  protected:
    /// Part lists with one card per tag of `parts` and of `legs`.
    PartListsScene AddPartLists(const std::vector<std::string>& parts,
                                const std::vector<std::string>& legs) {
        PartListsScene s;
        s.screen = &scene.CreateObject("CustomizebleCanvas");
        SceneObject& line = scene.CreateObject("Line", s.screen);
        line.GetTransform().SetLocalPosition({10, -40, 0});
        s.lists = &s.screen->AddComponent<EnableElements>();
        auto card = [&](const std::string& tag, std::vector<Ref<SceneObject>>& list) {
            SceneObject& c = scene.CreateObject(tag + "Card", &line);
            c.SetTag(tag);
            c.GetTransform().SetLocalPosition({static_cast<float>(100 * s.cards.size()), 5, 0});
            c.AddComponent<Button>().SetInteractable(false);
            list.push_back(&c);
            s.cards.push_back(&c);
        };
        for (const std::string& tag : parts) card(tag, s.lists->parts);
        for (const std::string& tag : legs) card(tag, s.lists->legs);

        SceneObject& templates = scene.CreateObject("Templates");
        templates.GetTransform().SetLocalPosition({-500, 300, 0});
        s.watchAdBtn = &scene.CreateObject("WatchAdBtn", &templates);
        s.watchAdBtn->AddComponent<Button>();
        scene.CreateObject("Caption", s.watchAdBtn).AddComponent<Text>().SetText("Watch");
        s.watchAdBtn->SetActive(false);
        s.lists->watchAdBtn = s.watchAdBtn;
        s.screen->SetActive(false);
        return s;
    }

    /// The punch-style panel, and the assembly screen's PartsFlick giving (or not) its
    /// permission.
    PunchPanelScene AddPunchPanel(bool permission) {
        // Only its permission matters here; the rest is what it needs to open harmlessly.
        SceneObject& assembly = scene.CreateObject("Assembly");
        PartsFlick& flick = assembly.AddComponent<PartsFlick>();
        flick.isCanShowGetPunchPanel = permission;
        flick.lines.push_back(&scene.CreateObject("Line", &assembly));
        flick.punchPanel = &scene.CreateObject("OtherPanel", &assembly);
        partsFlick = &flick;

        PunchPanelScene s;
        s.panel = &scene.CreateObject("PunchPanel");
        s.offerPanel = &scene.CreateObject("PunchGetScreen", s.panel);
        s.offerPanel->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            SceneObject& slot = scene.CreateObject("Slot" + std::to_string(i + 1), s.panel);
            slot.GetTransform().SetLocalPosition({-120.0f + 120.0f * i, 50, 0});
            slot.AddComponent<Image>().SetColor(PunchPanelScene::kGrey);
            slot.AddComponent<Button>().SetInteractable(false);
            SceneObject& unlocked = scene.CreateObject("Unlocked", &slot);
            unlocked.AddComponent<Image>().SetColor(PunchPanelScene::kOrange);
            unlocked.SetActive(false);
            scene.CreateObject("Locked", &slot);
            scene.CreateObject("Caption", &slot).AddComponent<Text>().SetText("?");
            s.slots[i] = &slot;
        }
        s.styles = &s.panel->AddComponent<PunchesElementsEnable>();
        s.styles->punchGetScreen = s.offerPanel;
        SceneObject& buttons = scene.CreateObject("PunchButtons");
        for (int i = 0; i < 3; ++i) {
            SceneObject& b = scene.CreateObject("StyleBtn" + std::to_string(i + 1), &buttons);
            b.GetTransform().SetLocalPosition({0, -200, 0});
            b.AddComponent<Button>();
            b.SetActive(false);
            s.btns.push_back(&b);
            s.styles->btns.push_back(&b);
        }
        s.panel->SetActive(false);
        return s;
    }

    PartsFlick* partsFlick = nullptr;
};

}  // namespace rb::test
