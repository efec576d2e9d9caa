#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "assembly/EnableLegs.hpp"
#include "assembly/ObjectTranslate.hpp"
#include "assembly/PartsFlick.hpp"
#include "assembly/RayManager.hpp"
#include "assembly/RobotPartInfo.hpp"
#include "flow/InMenuEvent.hpp"
#include "flow/PlayBtnEvents.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Outline.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "support/GameFixture.hpp"

namespace rb::test {

using Kinds = std::array<const char*, 3>;
inline constexpr Kinds kArmKinds{"Jainsaw", "Sabel", "Hammer"};
inline constexpr Kinds kLegKinds{"Turbine", "Rolic", "Spring"};

/// The assembly screen over the player's robot, as the game lays it out:
///  - the robot: two arm slots above two leg slots in front of the main camera, each a
///    "PlayerPart" with a collider, a placeholder mesh, an outline, a "Limbs" marker and one
///    hidden variant per kind of its group; a torso "PlayerPart" outside the limbs, a chest whose
///    mesh the screen hides and a head the screen shows;
///  - the screen: a canvas carrying InMenuEvent, EnableLegs and PartsFlick, with the punch panel
///    and line 0 of cards (three arm cards in one row; three leg cards, hidden, in the row below);
///  - the scene's RayManager with the four slots.
/// There is no PlayBtnEvents: the line check's call to start the fight shows as PartsFlick's
/// error line (`FightStarts`).
class AssemblyScene {
  public:
    static constexpr const char* kNoPlayStart =
        "PartsFlick: no PlayBtnEvents in the scene; the fight cannot start";

    AssemblyScene() {
        EXPECT_EQ(PlayBtnEvents::singletone, nullptr) << "a stale play start leaked in";

        SceneObject& robot = fx.CreateObject("Robot");
        for (int i = 0; i < 2; ++i)
            armSlots.push_back(
                &Slot(robot, "Arm" + std::to_string(i), {-1.0f + 2 * i, 1, 0}, kArmKinds));
        for (int i = 0; i < 2; ++i)
            legSlots.push_back(
                &Slot(robot, "Leg" + std::to_string(i), {-1.0f + 2 * i, -1, 0}, kLegKinds));
        torso = &fx.CreateObject("Torso", &robot);
        torso->SetTag("PlayerPart");
        torso->AddComponent<MeshRenderer>();
        torso->AddComponent<Outline>();
        fx.CreateObject("Plate", torso);
        chest = &fx.CreateObject("Chest", &robot);
        chest->AddComponent<MeshRenderer>();
        head = &fx.CreateObject("Head", &robot);
        head->SetActive(false);

        SceneObject& eye = fx.CreateObject("MainCamera");
        eye.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();

        screen = &fx.CreateObject("AssemblyScreen");
        screen->AddComponent<Canvas>();
        menu = &screen->AddComponent<InMenuEvent>();
        swapper = &screen->AddComponent<EnableLegs>();
        punchPanel = &fx.CreateObject("PunchPanel", screen);
        line = &fx.CreateObject("Line0", screen);
        for (int i = 0; i < 3; ++i) {
            armCards.push_back(&Card(kArmKinds[i], i + 1, {0.5f, 0.85f}, (i - 1) * 120.0f));
            legCards.push_back(&Card(kLegKinds[i], i + 4, {0.5f, 0.95f}, (i - 1) * 120.0f));
            legCards.back()->SetActive(false);
            swapper->arms.push_back(armCards.back());
            swapper->legs.push_back(legCards.back());
        }
        line->SetActive(false);
        flick = &screen->AddComponent<PartsFlick>();
        flick->lines.push_back(line);
        flick->punchPanel = punchPanel;
        flick->enableParts.push_back(head);
        flick->disableBodyParts.push_back(chest);

        rays = &fx.Add<RayManager>("Rays");
        for (SceneObject* slot : armSlots) rays->arms.push_back(slot);
        for (SceneObject* slot : legSlots) rays->legs.push_back(slot);
    }

    ~AssemblyScene() {
        if (InMenuEvent::singletone == menu) InMenuEvent::singletone = nullptr;
    }
    AssemblyScene(const AssemblyScene&) = delete;
    AssemblyScene& operator=(const AssemblyScene&) = delete;

    /// Wakes the scene and runs its first frame (the screen opens, lookups are made).
    void Open() {
        fx.Frame();
        InMenuEvent::singletone = menu;
    }

    Input& GetInput() { return fx.GetScene().System<Input>(); }
    /// A touch at p, down in one frame and up in the next.
    void Tap(Vec2 p) {
        GetInput().PointerDown(p.x, p.y);
        fx.Frame();
        GetInput().PointerUp(p.x, p.y);
        fx.Frame();
    }
    void Press(SceneObject& card) { Tap(card.GetComponent<RectLayout>()->ScreenRect().Center()); }
    /// A touch that ends over the object, seen through the main camera.
    void ReleaseOver(const SceneObject& object) {
        const Vec3 p = camera->ProjectToScreen(object.GetTransform().Position());
        Tap({p.x, p.y});
    }

    /// A collider tagged tag halfway between the camera and object.
    SceneObject& InFront(const SceneObject& object, const std::string& tag) {
        SceneObject& blocker = fx.CreateObject("Blocker");
        blocker.SetTag(tag);
        const Vec3 eye = camera->GetTransform().Position();
        blocker.GetTransform().SetLocalPosition(eye +
                                                (object.GetTransform().Position() - eye) * 0.5f);
        blocker.AddComponent<BoxCollider>();
        return blocker;
    }

    /// Fits kind onto slots as the fit does, without any line check.
    void Fit(const std::vector<SceneObject*>& slots, const std::string& kind) {
        rays->objectTag = kind;
        for (SceneObject* slot : slots) rays->EnableObjectOnPart(*slot);
    }
    std::vector<SceneObject*> AllSlots() const {
        return {armSlots[0], armSlots[1], legSlots[0], legSlots[1]};
    }

    /// What a slot shows: "placeholder" while its mesh renderer is on, then the tags of its
    /// active children ("Sabel"); "nothing" when neither.
    static std::string Shown(const SceneObject& slot) {
        std::string out;
        const MeshRenderer* mesh = slot.GetComponent<MeshRenderer>();
        if (mesh && mesh->Enabled()) out = "placeholder";
        for (const SceneObject* child : slot.GetTransform().Children())
            if (child->ActiveSelf()) out += (out.empty() ? "" : "+") + child->Tag();
        return out.empty() ? "nothing" : out;
    }
    std::vector<std::string> Shown(const std::vector<SceneObject*>& slots) const {
        std::vector<std::string> out;
        for (const SceneObject* slot : slots) out.push_back(Shown(*slot));
        return out;
    }

    /// How often the line check has called for the fight to start.
    int FightStarts() const { return fx.log.Count(LogLevel::Error, kNoPlayStart); }

    std::vector<SceneObject*> Cubes() const {
        std::vector<SceneObject*> out;
        for (const Ref<SceneObject>& cube : flick->cubes) out.push_back(cube.Get());
        return out;
    }

    GameFixture fx;
    Camera* camera = nullptr;
    std::vector<SceneObject*> armSlots, legSlots, armCards, legCards;
    SceneObject* torso = nullptr;
    SceneObject* chest = nullptr;
    SceneObject* head = nullptr;
    SceneObject* screen = nullptr;
    SceneObject* punchPanel = nullptr;
    SceneObject* line = nullptr;
    InMenuEvent* menu = nullptr;
    EnableLegs* swapper = nullptr;
    PartsFlick* flick = nullptr;
    RayManager* rays = nullptr;

  private:
    SceneObject& Slot(SceneObject& robot, const std::string& name, Vec3 at, const Kinds& kinds) {
        SceneObject& slot = fx.CreateObject(name, &robot);
        slot.SetTag("PlayerPart");
        slot.GetTransform().SetLocalPosition(at);
        slot.AddComponent<BoxCollider>().SetSize({0.8f, 0.8f, 0.8f});
        slot.AddComponent<MeshRenderer>();
        slot.AddComponent<Outline>().SetEnabled(false);
        slot.AddComponent<RobotPartInfo>().part = "Limbs";
        for (const char* kind : kinds) {
            SceneObject& variant = fx.CreateObject(kind, &slot);
            variant.SetTag(kind);
            variant.SetActive(false);
        }
        return slot;
    }

    SceneObject& Card(const char* kind, int number, Vec2 anchor, float x) {
        SceneObject& card = fx.CreateObject(std::string("Card") + kind, line);
        card.SetTag(kind);
        RectLayout& layout = card.AddComponent<RectLayout>();
        layout.SetAnchor(anchor);
        layout.offset = {x, 0};
        layout.size = {100, 80};
        card.AddComponent<Image>();
        card.AddComponent<Button>();
        card.AddComponent<ObjectTranslate>().number = number;
        return card;
    }
};

}  // namespace rb::test
