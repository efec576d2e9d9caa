/*
 * Flattens the scene's live canvases into one list of visible elements. Build sorts the canvases
 * and gets each one's frame, then Visit walks down from it, handing every child a frame made from
 * its parent's.
 */
#include "platform/ui/UiDrawList.hpp"

#include <algorithm>

#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

void Visit(SceneObject& object, Canvas& canvas, const RectLayout::Frame& frame,
           std::vector<UiDrawItem>& out) {
    UiDrawItem item;
    item.object = &object;
    item.canvas = &canvas;
    item.image = object.GetLiveComponent<Image>();
    item.text = object.GetLiveComponent<Text>();
    item.button = object.GetLiveComponent<Button>();
    bool joystick = object.GetLiveComponent<Joystick>() != nullptr;
    // An object with none of these gets no item, but its frame still carries its position and
    // scale on to its children.
    if (item.image || item.text || item.button || joystick) {
        item.rect = frame.ScreenRect();
        item.catchesPointer = (item.image && item.image->RaycastTarget()) ||
                              (item.text && item.text->RaycastTarget()) || item.button || joystick;
        out.push_back(item);
    }
    for (SceneObject* child : object.GetTransform().Children()) {
        if (!child->ActiveInHierarchy() || child->PendingDestroy()) continue;
        // The canvas need not be enabled for this skip: Build leaves a disabled one out, so a
        // nested canvas that is switched off hides everything below it.
        if (child->GetComponent<Canvas>()) continue;  // drawn as a canvas of its own
        Visit(*child, canvas, RectLayout::ChildFrame(frame, *child), out);
    }
}

}  // namespace

std::vector<UiDrawItem> UiDrawList::Build(Scene& scene, Vec2 screen) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindAll<Canvas>())
        if (c->IsActiveAndEnabled()) canvases.push_back(c);
    // The sort must be stable, or canvases with equal sortOrder could change places and no longer
    // follow scene order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiDrawItem> out;
    for (Canvas* c : canvases) {
        RectLayout::Frame frame;
        if (!RectLayout::FrameOf(c->Owner(), screen, frame)) continue;
        Visit(c->Owner(), *c, frame, out);
    }
    return out;
}

}  // namespace rb
