/*
 * Collects the images and texts that hang under no Canvas and lays them out around the projected
 * screen point of their topmost UI ancestor. Build gathers the distinct roots, projects them,
 * sorts them far to near and gives each a frame in pixels; Visit then walks down the children,
 * deriving each child's frame from its parent's with ChildFrame. The layout lives in these frames
 * alone, so the scene's transforms are only read.
 */
#include "gfx/WorldSpaceUi.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

bool IsUiObject(const SceneObject& o) {
    return o.GetComponent<RectLayout>() || o.GetComponent<Image>() || o.GetComponent<Text>();
}

bool UnderCanvas(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// Replaces NaN and infinity, so one broken scene value cannot spread through the frames of a whole
// panel.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

/// RectLayout::ChildFrame without placing the child's transform.
RectLayout::Frame ChildFrame(const RectLayout::Frame& parent, const SceneObject& child) {
    RectLayout::Frame f;
    Vec3 ls = child.GetTransform().LocalScale();
    f.scale = {parent.scale.x * Finite(ls.x, 1), parent.scale.y * Finite(ls.y, 1)};
    const UiRect& r = parent.local;
    if (const RectLayout* l = child.GetComponent<RectLayout>()) {
        float ax0 = r.x + Finite(l->anchorMin.x, 0.5f) * r.width;
        float ax1 = r.x + Finite(l->anchorMax.x, 0.5f) * r.width;
        float ay0 = r.y + Finite(l->anchorMin.y, 0.5f) * r.height;
        float ay1 = r.y + Finite(l->anchorMax.y, 0.5f) * r.height;
        Vec2 px{Finite(l->pivot.x, 0.5f), Finite(l->pivot.y, 0.5f)};
        // The size is added to the anchored span: anchors 0 and 1 in a parent 100 wide with size
        // -20 give 80. A negative result becomes 0.
        float w = std::max(0.0f, ax1 - ax0 + Finite(l->size.x, 0));
        float h = std::max(0.0f, ay1 - ay0 + Finite(l->size.y, 0));
        Vec2 p{ax0 + px.x * (ax1 - ax0) + Finite(l->offset.x, 0),
               ay0 + px.y * (ay1 - ay0) + Finite(l->offset.y, 0)};
        f.origin = parent.ToScreen(p);
        f.local = {-px.x * w, -px.y * h, w, h};
    } else {
        Vec3 p = child.GetTransform().LocalPosition();
        f.origin = parent.ToScreen({Finite(p.x, 0), Finite(p.y, 0)});
        // Without a RectLayout the child takes over its parent's rectangle, moved to its own
        // origin.
        f.local = r;
    }
    return f;
}

void Visit(SceneObject& o, const RectLayout::Frame& frame, float depth,
           std::vector<WorldSpaceUi::Item>& out) {
    WorldSpaceUi::Item it;
    it.item.object = &o;
    it.item.image = o.GetLiveComponent<Image>();
    it.item.text = o.GetLiveComponent<Text>();
    it.item.button = o.GetLiveComponent<Button>();
    if (it.item.image || it.item.text) {
        it.item.rect = frame.ScreenRect();
        it.unitScale = std::fabs(frame.scale.y);
        it.depth = depth;
        out.push_back(it);
    }
    // Children are visited even when this object drew nothing, so plain grouping objects still
    // pass their frame on. Parents come out before children and are painted beneath them.
    for (SceneObject* child : o.GetTransform().Children()) {
        if (!child->ActiveInHierarchy() || child->PendingDestroy()) continue;
        Visit(*child, ChildFrame(frame, *child), depth, out);
    }
}

}  // namespace

float WorldSpaceUi::Scale(Vec2 screen) {
    // The smaller ratio wins, so the reference area fits: 780 x 844 gives min(2, 1) = 1. A zero or
    // broken screen size falls back to 1.
    float s = std::min(screen.x / 390.0f, screen.y / 844.0f);
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

std::vector<WorldSpaceUi::Item> WorldSpaceUi::Build(Scene& scene, const Camera& camera,
                                                    Vec2 screen) {
    std::vector<SceneObject*> roots;
    std::set<SceneObject*> seen;
    auto consider = [&](SceneObject& element) {
        if (element.PendingDestroy() || UnderCanvas(element)) return;
        SceneObject* root = &element;
        while (root->Parent() && IsUiObject(*root->Parent())) root = root->Parent();
        // The set drops repeated roots while the vector keeps the order of discovery, which later
        // settles ties in depth.
        if (seen.insert(root).second) roots.push_back(root);
    };
    for (Image* i : scene.FindAll<Image>())
        if (i->IsActiveAndEnabled()) consider(i->Owner());
    for (Text* t : scene.FindAll<Text>())
        if (t->IsActiveAndEnabled()) consider(t->Owner());

    const float s = Scale(screen);
    const float nearZ =
        std::isfinite(camera.nearClip) && camera.nearClip > 0 ? camera.nearClip : 0.01f;
    struct Panel {
        SceneObject* root;
        float depth;
        std::size_t order;
    };
    std::vector<Panel> panels;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Vec3 p = camera.ProjectToScreen(roots[i]->GetTransform().Position(), screen);
        // Written as a negated comparison so that a NaN depth is rejected too.
        if (!(p.z > nearZ) || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        panels.push_back({roots[i], p.z, i});
    }
    // Far panels come first so nearer ones paint over them; the stable sort keeps panels of equal
    // depth from swapping places between frames.
    std::stable_sort(panels.begin(), panels.end(),
                     [](const Panel& a, const Panel& b) { return a.depth > b.depth; });

    std::vector<Item> out;
    for (const Panel& panel : panels) {
        Vec3 p = camera.ProjectToScreen(panel.root->GetTransform().Position(), screen);
        // A panel whose point is above the top of the screen (a close fight camera) waits at
        // the top edge, so the bars stay in view over their robots.
        if (p.x >= 0 && p.x <= screen.x) p.y = std::max(p.y, 0.0f);
        RectLayout::Frame f;
        f.scale = {s, s};
        f.origin = {p.x, p.y};
        Vec2 size{100, 100}, pivot{0.5f, 0.5f};
        if (const RectLayout* l = panel.root->GetComponent<RectLayout>()) {
            size = {std::max(0.0f, Finite(l->size.x, 0)), std::max(0.0f, Finite(l->size.y, 0))};
            pivot = {Finite(l->pivot.x, 0.5f), Finite(l->pivot.y, 0.5f)};
            // The offset is in reference units and the projected point in pixels, hence the scale.
            f.origin = {p.x + Finite(l->offset.x, 0) * s, p.y + Finite(l->offset.y, 0) * s};
        }
        f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        // Nor does it hang over the screen's sides.
        const float left = f.origin.x + f.local.x * s, right = left + size.x * s;
        // A panel that fits needs at most one of the two shifts: with left at -30 the origin moves
        // 30 pixels right. A wider one stays where it is, since it would overhang one side anyway.
        if (size.x * s <= screen.x) {
            if (left < 0) f.origin.x -= left;
            if (right > screen.x) f.origin.x -= right - screen.x;
        }
        Visit(*panel.root, f, panel.depth, out);
    }
    return out;
}

}  // namespace rb
