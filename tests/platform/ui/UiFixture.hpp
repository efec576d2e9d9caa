#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/RenderRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/UiRegistry.hpp"

namespace rb::test {

/// Writes every pointer event it receives as "label.down@x,y" (down, drag, up, click).
class PointerProbe : public ComponentOf<PointerProbe> {
  public:
    static constexpr const char* kTypeName = "PointerProbe";
    std::string label;
    std::shared_ptr<std::vector<std::string>> journal;

    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("click", e); }

  private:
    void Note(const char* what, const PointerEvent& e) {
        if (!journal) return;
        journal->push_back(label + "." + what + "@" + std::to_string(int(e.position.x)) + "," +
                           std::to_string(int(e.position.y)));
    }
};

/// A target for click bindings: its operations write to a journal.
class BindingTarget : public ComponentOf<BindingTarget> {
  public:
    static constexpr const char* kTypeName = "BindingTarget";
    std::shared_ptr<std::vector<std::string>> journal =
        std::make_shared<std::vector<std::string>>();

    void Note() { journal->push_back("Note"); }
    void Hit(int n) { journal->push_back("Hit " + std::to_string(n)); }
    /// Like the game's offer buttons: reads the tag of the selected object.
    void ReadSelected() {
        SceneObject* s = GetScene().System<EventSystem>().SelectedObject();
        journal->push_back("selected " + (s ? s->Tag() : std::string("none")));
    }
    void Fail() { throw std::runtime_error("boom"); }
};

/// A scene with one canvas on a screen of the given size, a registry with the UI and render
/// classes and the binding target, and helpers to build elements and drive the pointer.
class UiScene {
  public:
    explicit UiScene(Vec2 screen = {390, 844}) {
        RegisterUiComponents(registry);
        RegisterRenderComponents(registry);
        registry.Add<BindingTarget>();
        registry.AddOperation<BindingTarget>("Note", &BindingTarget::Note);
        registry.AddOperation<BindingTarget, int>("Hit", &BindingTarget::Hit);
        registry.AddOperation<BindingTarget>("ReadSelected", &BindingTarget::ReadSelected);
        registry.AddOperation<BindingTarget>("Fail", &BindingTarget::Fail);
        scene.SetRegistry(&registry);
        input().SetScreenSize(screen.x, screen.y);
        canvasObject = &scene.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    Input& input() { return scene.System<Input>(); }
    EventSystem& events() { return scene.System<EventSystem>(); }

    /// An element with a RectLayout (anchored at anchor, pivot at its centre) and an Image.
    SceneObject& Element(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 offset,
                         Vec2 size) {
        SceneObject& o = scene.CreateObject(name, parent ? parent : canvasObject);
        RectLayout& l = o.AddComponent<RectLayout>();
        l.SetAnchor(anchor);
        l.offset = offset;
        l.size = size;
        o.AddComponent<Image>();
        return o;
    }
    /// A button element centred at offset from the canvas's centre.
    Button& ButtonAt(const std::string& name, Vec2 offset, Vec2 size = {100, 50},
                     SceneObject* parent = nullptr) {
        return Element(name, parent, {0.5f, 0.5f}, offset, size).AddComponent<Button>();
    }
    /// The centre of an object's rectangle on the screen.
    Vec2 CentreOf(SceneObject& o) { return o.GetComponent<RectLayout>()->ScreenRect().Center(); }

    void Frame() { scene.Frame(0.02); }
    void Down(Vec2 p) {
        input().PointerDown(p.x, p.y);
        Frame();
    }
    void Move(Vec2 p) {
        input().PointerMove(p.x, p.y);
        Frame();
    }
    void Up(Vec2 p) {
        input().PointerUp(p.x, p.y);
        Frame();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    void Tap(SceneObject& o) { Tap(CentreOf(o)); }

    ComponentRegistry registry;
    Scene scene;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace rb::test
