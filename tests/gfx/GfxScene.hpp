#pragma once

#include <string>

#include "gfx/FrameBuilder.hpp"
#include "gfx/MeshLibrary.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb::test {

/// A scene on a 390 x 844 screen with a camera at (0, 2, -10) looking along +z, and helpers
/// to place meshes and UI; Build runs one frame and lists what the renderer would draw.
class GfxScene {
  public:
    static constexpr float kWidth = 390, kHeight = 844;

    GfxScene() {
        scene.System<Input>().SetScreenSize(kWidth, kHeight);
        SceneObject& cam = scene.CreateObject("Main Camera");
        cam.GetTransform().SetLocalPosition({0, 2, -10});
        camera = &cam.AddComponent<Camera>();
    }

    SceneObject& Mesh(const std::string& name, const std::string& shape, Vec3 position,
                      Color color = {0.8f, 0.2f, 0.2f, 1}, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetLocalPosition(position);
        MeshRenderer& mr = o.AddComponent<MeshRenderer>();
        mr.mesh = shape;
        mr.color = color;
        return o;
    }
    SceneObject& Canvas(int sortOrder) {
        SceneObject& o = scene.CreateObject("Canvas" + std::to_string(sortOrder));
        o.AddComponent<rb::Canvas>().sortOrder = sortOrder;
        return o;
    }
    /// A UI element under parent: a RectLayout of the given size anchored at anchor, and an
    /// Image of the colour.
    SceneObject& Element(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size,
                         Color color) {
        SceneObject& o = scene.CreateObject(name, &parent);
        RectLayout& l = o.AddComponent<RectLayout>();
        l.SetAnchor(anchor);
        l.size = size;
        o.AddComponent<Image>().SetColor(color);
        return o;
    }
    RenderFrame& Build() { return Build(builder); }
    /// The same with another builder (other render settings).
    RenderFrame& Build(FrameBuilder& with) {
        if (!scene.IsAwake()) scene.Awaken();
        scene.Frame(0.02);
        with.Build(scene, {kWidth, kHeight}, nullptr, 0, frame);
        return frame;
    }

    Scene scene;
    Camera* camera = nullptr;
    MeshLibrary meshes;
    FrameBuilder builder{meshes, nullptr};
    RenderFrame frame;
};

}  // namespace rb::test
